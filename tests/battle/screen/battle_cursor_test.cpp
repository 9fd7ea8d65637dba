// The battle's pointer as the battle frame draws it: over the command panels,
// over a target while one is chosen (only while the mouse moves), the mark a
// click on the field leaves, and the pointer hidden after 300 frames
// without the mouse.
#include <gtest/gtest.h>

#include "battle/battle_frame.h"
#include "battle/battle_state.h"
#include "battle/input/battle_input.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "tests/battle/role/role_screen_fixture.h"
#include "world/walk/key_state.h"

namespace {

constexpr uint16_t kPlain = 9100, kChoosing = 9101, kPanels = 9102, kOnTarget = 9103, kNoTarget = 9107;
constexpr uint16_t kClickMark = 9120;
constexpr int kMarkFrames = 3;  // the click mark's act: three frames, once

class BattleCursorTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        ClearKeyStates();
        // The pointers (8 x 8) and the click mark's frames (16 x 16) beside
        // the fixture's system pictures; act 9120 plays the mark once,
        // centred on its point.
        std::vector<TswEntryData> pictures;
        for (uint16_t n : {kPlain, kChoosing, kPanels, kOnTarget, kNoTarget})
            pictures.push_back({uint16_t(n - 9000), 16, {}, {Solid(8, 8, uint16_t(n & 0x7FFF))}});
        std::vector<TswFrameData> mark;
        for (int f = 0; f < kMarkFrames; ++f) mark.push_back(Solid(16, 16, uint16_t(0x0400 + f)));
        pictures.push_back({uint16_t(kClickMark - 9000), 16, {}, mark});
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_sys.tsw").c_str(), BuildTswPack(pictures)));
        ResetTswPacks();
        MakePackPath(install_.Path().c_str());
        OpenTswPacks();
        ASSERT_TRUE(WriteBytesToFile(
            (install_ / "all_sys.act").c_str(),
            BuildActPack({{uint16_t(kClickMark - 9000),
                           BuildActData({ActStreamData{true, ActWords("SD 0 XY 8 8 RF 9120 PA 0 ED PA 1 ED PA 2 O2")}})}})));
        ResetActPacks();
    }
    void TearDown() override {
        ClearKeyStates();
        RoleScreenTest::TearDown();
    }

    // One frame of the pointer: the mouse at (x, y), the left button's
    // frames held, the hit test, then the pointer.
    static void Frame(int x, int y, uint32_t leftHeld = 0) {
        ClearKeyStates();
        gKeyState[kKeyMouseLeft].framesHeld = leftHeld;
        gKeyState[kKeyMouseLeft].state = leftHeld != 0 ? 1 : 0;
        gKeyInput.mouseX = x;
        gKeyInput.mouseY = y;
        BattleMouseHitTest();
        DrawBattleCursor();
    }
    // The pointers drawn (every picture from 9100 on).
    static std::vector<DrawCallInfo> Pointers(const DrawRecorder& drawn) {
        std::vector<DrawCallInfo> out;
        for (const DrawCallInfo& c : drawn.calls)
            if (c.number >= kPlain) out.push_back(c);
        return out;
    }
};

// Choosing a target: the marker 9103 while the moving mouse is over an
// enemy that may be chosen, 9107 elsewhere, and no pointer at all on a frame
// the mouse stands still.
TEST_F(BattleCursorTest, ChoosingATargetShowsTheMarkerOnlyWhileTheMouseMoves) {
    PlacedEnemy(0, 100, 300);  // its frame: (96, 260) to (116, 300)
    gBattleMonCount = 1;
    for (int menu : {kMenuTarget, kMenuSpiritTarget}) {
        SCOPED_TRACE(menu);
        fMenu = menu;
        DrawRecorder drawn;
        Frame(104, 280);
        auto p = Pointers(drawn);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].number, kOnTarget);
        EXPECT_EQ(p[0].x, 104);
        EXPECT_EQ(p[0].y, 280);
        drawn.Clear();
        Frame(104, 280);  // the mouse stands still
        EXPECT_TRUE(Pointers(drawn).empty());
        drawn.Clear();
        Frame(400, 100);
        p = Pointers(drawn);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].number, kNoTarget);
        drawn.Clear();
        Frame(400, 100);
        EXPECT_TRUE(Pointers(drawn).empty());
    }
}

// A click on the field plays the click mark at its point, mirrored with the
// field, in place of the pointer; when the mark's act has played out its
// frame is reset and the pointer is back at the mouse.
TEST_F(BattleCursorTest, AClickLeavesItsMarkThenThePointerComesBack) {
    for (uint32_t mirrored : {0u, 1u}) {
        SCOPED_TRACE(mirrored);
        ResetBattleFrame();
        gBattleMirrored = mirrored;
        fMenu = 0;
        SEL = 0;
        DrawRecorder drawn;
        Frame(200, 150, 1);
        for (int f = 1; f < kMarkFrames; ++f) Frame(210 + f, 160, 2 + uint32_t(f));
        const auto marks = Pointers(drawn);
        ASSERT_EQ(marks.size(), size_t(kMarkFrames));
        for (int f = 0; f < kMarkFrames; ++f) {
            EXPECT_EQ(marks[size_t(f)].number, kClickMark);
            EXPECT_EQ(marks[size_t(f)].frame, f);
            EXPECT_EQ(marks[size_t(f)].x, 200 - 8) << "at the click, not the mouse";
            EXPECT_EQ(marks[size_t(f)].y, 150 - 8);
            EXPECT_EQ(marks[size_t(f)].flags & kFlagMirror, mirrored);
        }
        EXPECT_EQ(gFrame.clickWord, 0);
        drawn.Clear();
        Frame(220, 170);
        const auto back = Pointers(drawn);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].number, kPlain);
        EXPECT_EQ(back[0].x, 220);
    }
    gBattleMirrored = 0;
}

// The pointer by menu state: over the command panels 9102, while a member
// chooses 9101, else 9100.
TEST_F(BattleCursorTest, ThePointerFollowsTheMenuState) {
    const struct {
        int menu;
        uint16_t sel;
        uint16_t pointer;
    } cases[] = {{1, 20, kPanels},  {2, 20, kPanels},  {4, 20, kPanels}, {5, 20, kPanels}, {8, 20, kPanels},
                 {27, 20, kPanels}, {30, 20, kPanels}, {41, 20, kPanels}, {80, 20, kPanels}, {0, 20, kChoosing},
                 {0, 0, kPlain},    {99, 0, kPlain}};
    for (const auto& c : cases) {
        fMenu = c.menu;
        SEL = c.sel;
        DrawRecorder drawn;
        Frame(300, 200 + c.menu);
        const auto p = Pointers(drawn);
        ASSERT_EQ(p.size(), 1u) << c.menu;
        EXPECT_EQ(p[0].number, c.pointer) << c.menu;
    }
    SEL = 0;
}

// 300 frames without the mouse hide the pointer; a move shows it again, and
// so does a click, whose mark plays.
TEST_F(BattleCursorTest, ThePointerHidesAfterThreeHundredQuietFrames) {
    fMenu = 0;
    SEL = 0;
    DrawRecorder drawn;
    Frame(300, 200);
    for (int f = 1; f < 299; ++f) Frame(300, 200);
    EXPECT_EQ(Pointers(drawn).size(), 299u);
    drawn.Clear();
    Frame(300, 200);
    Frame(300, 200);
    EXPECT_TRUE(Pointers(drawn).empty());
    Frame(301, 200);
    ASSERT_EQ(Pointers(drawn).size(), 1u);
    for (int f = 0; f < 300; ++f) Frame(301, 200);
    drawn.Clear();
    Frame(301, 200, 1);
    const auto p = Pointers(drawn);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].number, kClickMark);
}

}  // namespace
