// The battle's debug tool: its overlay as drawn (the "AllHit" line and the
// action timer's panel at each enemy) and its keys (F9 the dialogs'
// fast-forward, Ctrl+Z the refill, Ctrl+W the win).
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/input.h"
#include "battle/action/action_state.h"
#include "battle/battle_debug.h"
#include "battle/role/mon_record.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_tint.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/medium_font.h"
#include "tests/battle/member_seat.h"
#include "tests/battle/screen/battle_screen_fixture.h"
#include "draw/text_font.h"
#include "world/dialog/dlg_message.h"
#include "world/party/member_stats.h"

namespace {

constexpr uint8_t kScanCtrl = 0x1D, kScanF9 = 0x43, kScanZ = 0x2C, kScanW = 0x11, kScanT = 0x14;

class DebugToolTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        ResetInput();
        ResetBattleDebug();
        ResetDlgMessage();
        ResetMemberStats();
        OpenMediumFont();
        gBattle.battleDebug = 1;
        Fill(Ground());
    }
    void TearDown() override {
        gTextDrawLog = nullptr;
        ResetInput();
        ResetBattleDebug();
        ResetDlgMessage();
        ResetMemberStats();
        BattleScreenTest::TearDown();
    }
    static uint16_t Ground() { return Rgb(4, 4, 4); }
    // Holds Ctrl and `key` for one frame of the debug keys.
    static int Press(uint8_t key, bool ctrl = true) {
        ResetInput();
        if (ctrl) gInput.PressKey(kScanCtrl);
        gInput.PressKey(key);
        const int r = BattleDebugKeys();
        ResetInput();
        BattleDebugKeys();  // the key goes up
        return r;
    }
    static MonRole& Enemy(int i, int16_t x, int16_t y) {
        MonRole& e = gMonRoles[i];
        e.side = 0;
        e.SetRolePos(x, y);
        SetMonLifeOf(e.objRecord, 100);
        e.SetMonLifeMax(100);
        if (gBattleMonCount < uint32_t(i + 1)) gBattleMonCount = uint32_t(i + 1);
        return e;
    }
    static ManRole& Member(int slot) {
        MemberStats& m = gMemberStats[slot];
        m.gaugeMax[0] = 500;
        m.gaugeMax[1] = 100;
        m.gaugeMax[2] = 80;
        m.gauge[0] = 10;
        m.gauge[1] = 0;
        m.gauge[2] = 5;
        return SeatMember(slot, slot);
    }
};

// The overlay's line "AllHit:%d " stands at (400, 30) with the count of the
// running action's finished targets.
TEST_F(DebugToolTest, TheOverlayShowsAllHitAt400And30) {
    std::vector<TextDrawn> log;
    gTextDrawLog = &log;
    gDebugOverlay = 1;
    AllHit = 3;
    DrawBattleDebugInfo();
    gTextDrawLog = nullptr;
    const TextDrawn* line = nullptr;
    for (const TextDrawn& t : log)
        if (t.text.rfind("AllHit:", 0) == 0) line = &t;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "AllHit:3 ");
    EXPECT_EQ(line->left, 400);
    EXPECT_EQ(line->top, 30);
    EXPECT_EQ(line->target, gBackPixels);
    // Its dots are on the screen at (400 + 2, 30 + 2).
    EXPECT_NE(At(402, 32), Ground());
}

// While an enemy's action timer runs the overlay draws, at its home point, a
// green panel (RGB555 (0, 24, 0)) of the timer bar's width and 3 rows.
TEST_F(DebugToolTest, TheOverlayDrawsTheActionTimerPanelAtEachEnemy) {
    MonRole& e = Enemy(0, 100, 200);
    MonRole& idle = Enemy(1, 300, 200);
    e.actionTimer = 1200;  // half: 31 pixels
    idle.actionTimer = 0;
    const int w = e.ActionTimerBarWidth();
    ASSERT_EQ(w, 31);
    gDebugOverlay = 1;
    DrawBattleDebugInfo();
    const uint16_t green = Rgb(0, 24, 0);
    for (int x = 100; x < 100 + w; ++x) EXPECT_EQ(At(x, 200), green) << x;  // the panel's first row
    for (int y = 201; y < 203; ++y) {
        EXPECT_NE(At(110, y), Ground()) << y;
        EXPECT_EQ(Red(At(110, y)), Blue(At(110, y))) << y;
        EXPECT_GT(Green(At(110, y)), Red(At(110, y))) << y;
    }
    // Nothing beside it, below it or at the enemy whose timer is still.
    EXPECT_EQ(At(100 + w, 200), Ground());
    EXPECT_EQ(At(99, 200), Ground());
    EXPECT_EQ(At(110, 203), Ground());
    EXPECT_EQ(At(110, 199), Ground());
    for (int x = 300; x < 340; ++x) EXPECT_EQ(At(x, 200), Ground()) << x;
}

// F9 (with Ctrl) switches the dialogs' fast-forward on and off.
TEST_F(DebugToolTest, F9TogglesTheDialogsFastForward) {
    EXPECT_EQ(Press(kScanF9), 1);
    EXPECT_EQ(gDialogFastForward, 1u);
    Press(kScanF9);
    EXPECT_EQ(gDialogFastForward, 0u);
    gBattle.battleDebug = 0;  // only with the debug switch
    Press(kScanF9);
    EXPECT_EQ(gDialogFastForward, 0u);
}

// Ctrl+Z refills every party role's life, spirit and stamina and its charge
// gauge, and gives it attack 6500, defence 155 and speed 100.
TEST_F(DebugToolTest, CtrlZRefillsAndStrengthensTheParty) {
    ManRole& a = Member(0);
    ManRole& b = Member(1);
    Press(kScanZ);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(gMemberStats[s].gauge[0], 500);
        EXPECT_EQ(gMemberStats[s].gauge[1], 100);
        EXPECT_EQ(gMemberStats[s].gauge[2], 80);
        EXPECT_EQ(gMemberBattle[s].charge, 48u);
    }
    for (ManRole* r : {&a, &b}) {
        EXPECT_EQ(r->BattleAttack(), 6500);
        EXPECT_EQ(r->BattleDefence(), 155);
        EXPECT_EQ(r->BattleAgility(), 100);
    }
}

// T starts the follow mode of the view with or without Ctrl; with Ctrl it
// also brings every enemy's gauge to one step short of full.
TEST_F(DebugToolTest, TStartsTheFollowModeAndWithCtrlRefillsTheEnemies) {
    for (bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        MonRole& e = Enemy(0, 100, 200);
        e.gauge = 0;
        gPanMode = 0;
        EXPECT_EQ(Press(kScanT, ctrl), 1);
        EXPECT_EQ(gPanMode, 1);
        EXPECT_EQ(int(e.gauge), ctrl ? gGaugeFull - 1 : 0);
    }
}

// Ctrl+W wins at once: every enemy still in is marked for its removal and
// takes 30000; the running action counts every enemy as hit and none yet
// finished; queue, waiting list and chosen commands are emptied; nobody
// holds the turn and time stands until the removals are over.
TEST_F(DebugToolTest, CtrlWWinsAtOnce) {
    Member(0);
    MonRole& a = Enemy(0, 100, 200);
    MonRole& b = Enemy(1, 200, 200);
    MonRole& gone = Enemy(2, 300, 200);
    gone.SetOut(1);
    a.defeatEffect = 5;
    gAttackOrder[0].id = 1;
    gWaitOrder[0] = 20;
    gChosenCommand[0] = 2;
    gCurRole.id = 20;
    gCurRole.ALk = 1;
    AllHit = 2;
    SEL = 20;
    fMenu = 3;
    gLastSel = 20;
    gBattleEnding = 1;
    gManActing = 1;
    Press(kScanW);
    EXPECT_EQ(gPendingDefeat[0], 0);
    EXPECT_EQ(gPendingDefeat[1], 1);
    EXPECT_EQ(gPendingDefeat[2], -1);  // already out: left alone
    for (MonRole* e : {&a, &b}) {
        EXPECT_EQ(e->MonLife(), 0u);
        EXPECT_EQ(e->defeated, 1u);
    }
    EXPECT_EQ(gCurRole.ALk, 3);
    EXPECT_EQ(AllHit, 0);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(gAttackOrder[0].id, -1);
    EXPECT_EQ(gWaitOrder[0], 0);
    EXPECT_EQ(gChosenCommand[0], 0);
    EXPECT_EQ(gLastDowned, -1);
    EXPECT_EQ(gTurn.enemyGoingOut, 1u);
    EXPECT_EQ(gManActing, 0);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(mStop, 1);
    EXPECT_EQ(gBattleEnding, 0u);
    EXPECT_EQ(gLastSel, 0);
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(fMenu, 0);
}

}  // namespace
