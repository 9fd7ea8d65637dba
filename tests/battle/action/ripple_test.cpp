// The ripple variant of the hit act pinned by what it does to the screen:
// the 200 x 200 area centred on the target's hit point (moved back inside
// the screen) is disturbed and drawn back displaced; nothing outside it
// changes.
#include <vector>

#include "battle/action/command_common.h"
#include "draw/draw_kernel.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/support/screen_buffer.h"

namespace {

class RipplePins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        screen_.Open();
    }
    void TearDown() override {
        command::ReleaseActionRipple();
        FreeActionRipple();
        screen_.Close();
        ActionTest::TearDown();
    }
    static uint16_t Pattern(int x, int y) { return uint16_t(((x * 7) ^ (y * 13)) & 0x7FFF); }
    static void Paint() {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) *BackPixel(x, y) = Pattern(x, y);
    }
    // The bounds of the pixels that differ from the pattern: left, top,
    // right, bottom (exclusive); all -1 when none does.
    static std::vector<int> Changed() {
        int l = -1, t = -1, r = -1, b = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (*BackPixel(x, y) == Pattern(x, y)) continue;
                if (l < 0 || x < l) l = x;
                if (t < 0) t = y;
                r = std::max(r, x + 1);
                b = y + 1;
            }
        return {l, t, r, b};
    }
    ScreenBuffer screen_;
};

TEST_F(RipplePins, TheRippleDisturbsOnlyTheAreaAroundTheHitPoint) {
    struct Case {
        int16_t x, y;
        int left, top;  // the area's corner
    };
    for (const Case& c : {Case{300, 250, 200, 150}, Case{50, 40, 0, 0}, Case{620, 470, 440, 280}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Member(0, 0);
        MonRole& e = Enemy(0);
        e.SetRolePos(c.x, c.y);
        command::CreateActionRipple();
        ASSERT_NE(gAction.ripple, nullptr);
        bool touched = false;
        for (int frame = 0; frame < 12; ++frame) {
            Paint();
            EXPECT_EQ(PlayTargetHitAct(&e, &m, 0, 0), 0);
            const std::vector<int> changed = Changed();
            if (changed[0] < 0) continue;
            touched = true;
            EXPECT_GE(changed[0], c.left) << frame;
            EXPECT_GE(changed[1], c.top) << frame;
            EXPECT_LE(changed[2], c.left + 200) << frame;
            EXPECT_LE(changed[3], c.top + 200) << frame;
        }
        EXPECT_TRUE(touched);
        command::ReleaseActionRipple();
        FreeActionRipple();
    }
}

}  // namespace

namespace {

// A drain without its amount, its taker or its giver moves nothing and
// touches nobody.
TEST_F(RipplePins, ADrainWithoutItsPartiesMovesNothing) {
    ManRole& m = Member(0, 0);
    MonRole& e = Enemy(0, 300);
    m.action.flags |= 0x100;  // a life drain
    int32_t amount = 50;
    const int32_t before = Life(m);
    TransferAmount(&amount, &m, nullptr);
    TransferAmount(&amount, nullptr, &e);
    TransferAmount(nullptr, &m, &e);
    TransferAmount(nullptr, nullptr, nullptr);
    EXPECT_EQ(amount, 50);
    EXPECT_EQ(Life(m), before);
    EXPECT_EQ(gAction.transferLife, 0);
    EXPECT_EQ(m.shownCursor, 0);
}

}  // namespace

namespace {

// The automatic attack acts only while it is on, an ally is choosing and
// the menu is not choosing an enemy; without a target (the cursor 0 or
// below) the menu asks for one.
TEST_F(RipplePins, TheAutomaticAttackAsksForATargetWhenItHasNone) {
    struct Case {
        uint32_t on;
        int sel, menu, ms;
        int menuAfter, selAfter;
    };
    const Case cases[] = {
        {1, 20, 1, 0, 3, 20}, {1, 20, 1, -1, 3, 20}, {1, 20, 1, 1, 0, 0},
        {0, 20, 1, 0, 1, 20}, {1, 0, 1, 0, 1, 0},    {1, 20, 3, 1, 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.on << " " << c.sel << " " << c.menu << " " << c.ms);
        ResetBattleServices();
        Member(0, 0);
        Enemy(0);
        gAutoAttack = c.on;
        SEL = c.sel;
        fMenu = c.menu;
        MS = c.ms;
        RunAutoAttack();
        EXPECT_EQ(fMenu, c.menuAfter);
        EXPECT_EQ(SEL, c.selAfter);
    }
    gAutoAttack = 0;
}

}  // namespace
