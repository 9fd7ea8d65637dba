// The debug tool's keys, each with its exact effect on a frame it is down,
// and only with the debug switch (the snapshot key works in every battle).
#include "tests/battle/script/script_op_fixture.h"

#include "base/input.h"
#include "battle/action/action_state.h"
#include "battle/battle_debug.h"
#include "battle/battle_frame.h"
#include "battle/screen/battle_messages.h"
#include "battle/screen/battle_tint.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/role_reads.h"
#include "world/dialog/dlg_message.h"

namespace script_ops {
namespace {

constexpr uint8_t kCtrlLeft = 0x1D, kCtrlRight = 0x9D;

class DebugKeyPinTest : public ScriptPinTest {
protected:
    void SetUp() override {
        ScriptPinTest::SetUp();
        ResetInput();
        ResetBattleDebug();
        LoadBattleScene(1);
        gBattle.battleDebug = 1;
    }
    void TearDown() override {
        ResetInput();
        ResetBattleDebug();
        ClearBattleMessages();
        gFrameInterval = 35;
        gPanMode = 0;
        ScriptPinTest::TearDown();
    }
    // One frame with `key` (and Ctrl, left or right) down, then one with
    // every key up.
    static int Press(uint8_t key, uint8_t ctrl = kCtrlLeft) {
        ResetInput();
        if (ctrl) gInput.PressKey(ctrl);
        gInput.PressKey(key);
        const int r = BattleDebugKeys();
        ResetInput();
        BattleDebugKeys();
        return r;
    }
    static size_t Messages() {
        size_t n = 0;
        for (const BattleMessage* m = gBattleMsgs; m; m = m->next) ++n;
        return n;
    }
};

TEST_F(DebugKeyPinTest, TheTogglesFlipOnEachPress) {
    struct Toggle {
        uint8_t key;
        uint32_t* word;
    };
    const Toggle toggles[] = {{0x3E, &gBattleDebugKeys.memberPages},
                              {0x3B, &gDebugOverlay},
                              {0x2D, &gInvincible},
                              {0x43, &gDialogFastForward}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(int(t.key));
        *t.word = 0;
        EXPECT_EQ(Press(t.key), 1);
        EXPECT_EQ(*t.word, 1u);
        EXPECT_EQ(Press(t.key, kCtrlRight), 1);
        EXPECT_EQ(*t.word, 0u);
        Press(t.key, 0);  // not without Ctrl
        EXPECT_EQ(*t.word, 0u);
    }
}

TEST_F(DebugKeyPinTest, F5SlowsTheFramesAndBack) {
    gFrameInterval = 35;
    Press(0x3F);
    EXPECT_EQ(gBattleDebugKeys.slow, 1u);
    EXPECT_EQ(gFrameInterval, 100u);
    Press(0x3F);
    EXPECT_EQ(gBattleDebugKeys.slow, 0u);
    EXPECT_EQ(gFrameInterval, 35u);
}

TEST_F(DebugKeyPinTest, F2MakesCapturesSureAndBackWithAMessageEach) {
    gSureCapture = 0;
    gBattleOptions = kOptionBit40;
    Press(0x3C);
    EXPECT_EQ(gSureCapture, 1u);
    EXPECT_EQ(gBattleOptions, uint32_t(kOptionBit40 | kOptionSureCapture));
    ASSERT_EQ(Messages(), 1u);
    EXPECT_EQ(gBattleMsgs->x, 520);
    EXPECT_EQ(gBattleMsgs->y, 10);
    EXPECT_EQ(gBattleMsgs->life, 30);
    EXPECT_EQ(gBattleMsgs->flags, 2u);
    EXPECT_STREQ(gBattleMsgs->text, "\xB5\xB4\xB9\xEF\xC6\x46\xAB\xB4");
    ClearBattleMessages();
    Press(0x3C);
    EXPECT_EQ(gSureCapture, 0u);
    EXPECT_EQ(gBattleOptions, uint32_t(kOptionBit40));
    ASSERT_EQ(Messages(), 1u);
    EXPECT_STREQ(gBattleMsgs->text, "\xA5\xBF\xB1\x60\xC6\x46\xAB\xB4");
}

TEST_F(DebugKeyPinTest, KAsksForTheStrongAttack) {
    gStrongAttack = 0;
    Press(0x25);
    EXPECT_EQ(gStrongAttack, 1u);
    ASSERT_EQ(Messages(), 1u);
    EXPECT_STREQ(gBattleMsgs->text, "\xB1\x6A\xA7\xF0\xC0\xBB");
    EXPECT_EQ(gBattleMsgs->x, 520);
}

TEST_F(DebugKeyPinTest, F3SilencesTheMusic) {
    gMusic.requestedMode = 3;
    Press(0x3D);
    EXPECT_EQ(gMusic.requestedMode, 4u);
}

// D hurts every party member proper by 50, R by 500; a guard or a flagged
// role is spared; V hurts every enemy by 10.
TEST_F(DebugKeyPinTest, TheHurtKeysHurtTheirSideByTheirAmount) {
    gMemberStats[0].gauge[0] = gMemberStats[0].gaugeMax[0] = 2000;
    LoadBattleScene(1);
    gBattle.battleDebug = 1;
    Press(0x20);
    EXPECT_EQ(Life(gManRoles[0]), 1950);
    Press(0x13);
    EXPECT_EQ(Life(gManRoles[0]), 1450);
    EXPECT_EQ(Life(gMonRoles[0]), kSlimeLife);
    gManRoles[0].guard = 1;
    Press(0x20);
    Press(0x13);
    EXPECT_EQ(Life(gManRoles[0]), 1450);
    gManRoles[0].guard = 0;
    Press(0x2F);
    EXPECT_EQ(Life(gMonRoles[0]), kSlimeLife - 10);
    EXPECT_EQ(Life(gMonRoles[1]), kSlimeLife - 10);
    EXPECT_EQ(Life(gManRoles[0]), 1450);
    Press(0x2F, 0);  // not without Ctrl
    EXPECT_EQ(Life(gMonRoles[0]), kSlimeLife - 10);
}

// C cancels the running action: the turn is over and nobody acts.
TEST_F(DebugKeyPinTest, CCancelsTheRunningAction) {
    gActionFlags = 0;
    GetCom = 1;
    gCurRole.id = 20;
    Stop = mStop = 1;
    gManActing = 1;
    gMonActing = 1;
    gManRoles[0].acting = 1;
    gMonRoles[1].acting = 1;
    Press(0x2E);
    EXPECT_EQ(gActionFlags & kActionOver, uint32_t(kActionOver));
    EXPECT_EQ(GetCom, 0);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
    EXPECT_EQ(gManActing, 0);
    EXPECT_EQ(gMonActing, 0);
    EXPECT_EQ(gManRoles[0].acting, 0u);
    EXPECT_EQ(gMonRoles[1].acting, 0u);
}

// H and J move the whole field 10 pixels, with or without Ctrl; Y asks for
// the recentring.
TEST_F(DebugKeyPinTest, HAndJMoveTheFieldTenPixels) {
    const struct {
        uint8_t key, ctrl;
        int dx;
    } cases[] = {{0x23, 0, 10}, {0x24, 0, -10}, {0x23, kCtrlLeft, 10}, {0x24, kCtrlRight, -10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.key) << " " << int(c.ctrl));
        const int e0 = HomeX(gMonRoles[0]), e1 = HomeX(gMonRoles[1]), m0 = HomeX(gManRoles[0]);
        gPanStep = 0;
        ResetInput();
        if (c.ctrl) gInput.PressKey(c.ctrl);
        gInput.PressKey(c.key);
        BattleDebugKeys();
        EXPECT_EQ(gPanStep, c.dx);
        EXPECT_EQ(HomeX(gMonRoles[0]), e0 + c.dx);
        EXPECT_EQ(HomeX(gMonRoles[1]), e1 + c.dx);
        EXPECT_EQ(HomeX(gManRoles[0]), m0 + c.dx);
        BattleDebugKeys();  // held: the field goes on moving
        EXPECT_EQ(HomeX(gMonRoles[0]), e0 + 2 * c.dx);
        ResetInput();
        BattleDebugKeys();
    }
    gPanMode = 0;
    Press(0x15, 0);
    EXPECT_EQ(gPanMode, 2);
    gBattle.battleDebug = 0;
    const int e0 = HomeX(gMonRoles[0]);
    gPanMode = 0;
    Press(0x23, 0);
    Press(0x15, 0);
    EXPECT_EQ(HomeX(gMonRoles[0]), e0);
    EXPECT_EQ(gPanMode, 0);
}

// Ctrl+E ends the fight: the keys after it in the same frame do nothing,
// the snapshot key neither.
TEST_F(DebugKeyPinTest, CtrlEEndsTheFrameBeforeTheOtherKeys) {
    ResetInput();
    gInput.PressKey(kCtrlLeft);
    gInput.PressKey(0x12);
    gInput.PressKey(0x11);  // W comes after E
    gInput.PressKey(0x23);
    gInput.PressKey(0x19);
    gPanStep = 0;
    gSnapRequest = 0;
    gMusic.requestedMode = 3;
    EXPECT_EQ(BattleDebugKeys(), 0);
    EXPECT_EQ(gBattleMonCount, 0u);
    EXPECT_EQ(gPanStep, 0);
    EXPECT_EQ(gSnapRequest, 0u);
    EXPECT_EQ(gMusic.requestedMode, 4u);
    EXPECT_EQ(gTurn.enemyGoingOut, 0u);
}

// The snapshot key toggles the request on every frame it is down, with or
// without the debug switch.
TEST_F(DebugKeyPinTest, TheSnapshotKeyTogglesItsRequestWhileDown) {
    for (uint32_t debug : {1u, 0u}) {
        SCOPED_TRACE(debug);
        gBattle.battleDebug = debug;
        gSnapRequest = 0;
        ResetInput();
        gInput.PressKey(0x19);
        EXPECT_EQ(BattleDebugKeys(), 1);
        EXPECT_EQ(gSnapRequest, 1u);
        EXPECT_EQ(BattleDebugKeys(), 1);  // still down
        EXPECT_EQ(gSnapRequest, 0u);
        ResetInput();
        BattleDebugKeys();
        EXPECT_EQ(gSnapRequest, 0u);
    }
}

}  // namespace
}  // namespace script_ops

#include "base/edition.h"
#include "draw/text_font.h"
#include "platform/plat_font.h"
#include "tests/battle/medium_font.h"

namespace script_ops {
namespace {

class DebugOverlayPinTest : public DebugKeyPinTest {
protected:
    void SetUp() override {
        DebugKeyPinTest::SetUp();
        ResetTextFonts();
        OpenMediumFont();
    }
    void TearDown() override {
        gTextDrawLog = nullptr;
        ResetTextFonts();
        PlatFontSetRasteriser(nullptr);
        DebugKeyPinTest::TearDown();
    }
    static std::vector<TextDrawn> Draw() {
        std::vector<TextDrawn> log;
        gTextDrawLog = &log;
        DrawBattleDebugInfo();
        gTextDrawLog = nullptr;
        return log;
    }
    static std::vector<std::pair<int, int>> Places(const std::vector<TextDrawn>& log) {
        std::vector<std::pair<int, int>> out;
        for (const TextDrawn& t : log) out.push_back({t.left, t.top});
        return out;
    }
};

// With two enemies and one member, every line of the overlay at its place.
TEST_F(DebugOverlayPinTest, TheOverlaysLinesStandInTheirRowsAndColumns) {
    gDebugOverlay = 1;
    gBattleDebugKeys.memberPages = 0;
    gFrameMs = 40;
    const std::vector<TextDrawn> log = Draw();
    const std::vector<std::pair<int, int>> want = {
        {10, 10},  {10, 30},                          // the enemies
        {520, 10},                                    // the member
        {10, 50},  {100, 50}, {120, 50}, {140, 50},   // the attack order
        {10, 70},  {120, 70},                         // the waiting order
        {10, 90},  {100, 90}, {120, 90}, {140, 90},   // the draw order
        {240, 70}, {240, 30}, {400, 10}, {400, 30}, {240, 10}, {240, 50}, {240, 90}, {240, 110},
        {420, 70}, {420, 90}, {420, 50}};
    EXPECT_EQ(Places(log), want);
    ASSERT_EQ(log.size(), want.size());
    EXPECT_EQ(log[17].text, "FRAME:25");
    EXPECT_EQ(log[10].text, "0");  // the draw order by depth
    EXPECT_EQ(log[11].text, "1");
    EXPECT_EQ(log[12].text, "20");
    gFrameMs = 0;
    const std::vector<TextDrawn> again = Draw();
    ASSERT_EQ(again.size(), want.size());
    EXPECT_EQ(again[17].text, "FRAME:0");
}

TEST_F(DebugOverlayPinTest, TheMemberPagesStandInFourColumns) {
    gDebugOverlay = 0;
    gBattleDebugKeys.memberPages = 1;
    gMemberBattle[2].nextTechnique = 0x80000005u;
    const std::vector<TextDrawn> log = Draw();
    std::vector<std::pair<int, int>> want;
    for (int k = 0; k < 4; ++k)
        for (int row = 0; row < 3; ++row) want.push_back({10 + 160 * k, 10 + 20 * row});
    EXPECT_EQ(Places(log), want);
    ASSERT_EQ(log.size(), 12u);
    const std::string& next = log[8].text;
    EXPECT_EQ(next.substr(next.size() - 2), ":5");
    gBattleDebugKeys.memberPages = 0;
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
}  // namespace script_ops
