// The party's command rows with a prompt or a set-up, step by step: the
// timed skill's countdown, its presses and its end; the chained attack's
// strikes, sounds and marks; magic's and items' first frame and their end.
#include "base/game_state.h"
#include "battle/action/command_common.h"
#include "battle/effects/effect_layers.h"
#include "battle/hud/hud_state.h"
#include "tests/battle/action/perform_rows_fixture.h"
#include "tests/support/sound_recorder.h"
#include "world/dialog/story_timer.h"
#include "world/story_flags.h"

namespace {

constexpr uint16_t kMonster = 1000;

class PromptRowsPins : public BeastHerbRowsTest {
protected:
    void TearDown() override {
        ClearFlag(74);
        ClearFlag(75);
        BeastHerbRowsTest::TearDown();
    }
    // The first member (20) with its turn begun against one enemy of
    // `enemyLife`, its command set to `code`.
    ManRole& MemberCommanded(uint16_t code, uint32_t enemyLife) {
        ManRole& m = Party(0, 0);
        Enemy(0, enemyLife);
        Turn(20);
        m.BeginRoleAction(0);
        m.SetCommand(code);
        return m;
    }
};

// The timed skill's first frame: the menus shut, the flag of its end
// cleared, a countdown of 5 seconds (150 frames) armed on that flag, the
// hit window open.
TEST_F(PromptRowsPins, TheTimedSkillsFirstFrameArmsAFiveSecondCountdown) {
    MemberCommanded(31, 1000);
    SetFlag(75);
    ClearFlag(74);
    gFlagCountdown = 0;
    fMenu = 5;
    gActionWaitWord = 1;
    EXPECT_EQ(PartyFrame(0, 0), 0);
    EXPECT_EQ(fMenu, 0);
    EXPECT_EQ(IsFlag(75), 0);
    EXPECT_EQ(IsFlag(74), 1);
    EXPECT_EQ(gFlagCountdown, 5 * kTimerFramesPerSecond);
    EXPECT_EQ(gAction.timedSkillRunning, 1u);
    EXPECT_EQ(gActionWait, 1u);
    EXPECT_EQ(gActionWaitWord & 1u, 0u);  // an earlier press does not count
    // The menus stay shut on every frame of it.
    fMenu = 5;
    EXPECT_EQ(PartyFrame(0, 0), 0);
    EXPECT_EQ(fMenu, 0);
}

// Each press strikes the target: sound 46, the resolved damage shown as
// its number and taken; a strike that does not down leaves the countdown
// running; the downing one disarms it and sets the end flag, and the next
// frame ends the command with the flag cleared.
TEST_F(PromptRowsPins, TheTimedSkillsPressesStrikeUntilOneDowns) {
    ManRole& m = MemberCommanded(31, 1000);
    MonRole& e = gMonRoles[0];
    m.skillAmount = 320;  // the prepared power: 320 a strike
    SoundRecorder sounds;
    EXPECT_EQ(PartyFrame(0, 0), 0);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        gActionWaitWord |= 1;
        EXPECT_EQ(PartyFrame(0, 0), 0);
        EXPECT_EQ(sounds.Count(46), press);
        EXPECT_EQ(e.shownCursor, press);
        EXPECT_EQ(e.shown[press - 1].Amount(), 320);
        EXPECT_EQ(e.MonLife(), uint32_t(1000 - 320 * press));
        EXPECT_EQ(IsFlag(74), 1);
        EXPECT_EQ(IsFlag(75), 0);
        // No press: no strike.
        EXPECT_EQ(PartyFrame(0, 0), 0);
        EXPECT_EQ(sounds.Count(46), press);
    }
    gActionWaitWord |= 1;
    EXPECT_EQ(PartyFrame(0, 0), 0);
    EXPECT_EQ(e.MonLife(), 0u);
    EXPECT_EQ(e.shown[3].Amount(), 320);
    EXPECT_EQ(IsFlag(74), 0);
    EXPECT_EQ(IsFlag(75), 1);
    EXPECT_EQ(gSomeoneDowned, 1u);
    EXPECT_EQ(PartyFrame(0, 0), 1);
    EXPECT_EQ(IsFlag(75), 0);
    EXPECT_EQ(m.command, 0);
    EXPECT_EQ(sounds.Count(46), 4);
    EXPECT_EQ(sounds.sounds.size(), 4u);
}

// The chained attack: its first frame puts the chain status on and opens
// the hit window; a press on a mark strikes (sound 44, the mark taken);
// its hits add no technique points; a downing strike ends the chain at
// once: the status off and the walk back.
TEST_F(PromptRowsPins, TheChainedAttacksStrikesAndItsDowningEnd) {
    struct Case {
        const char* what;
        uint32_t life;
        int strikes;
    };
    for (const Case& c : {Case{"three strikes", 300, 3}, Case{"the first strike downs", 10, 1},
                          Case{"the second strike downs", 20, 2}}) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        gFakes = {};
        gHud = HudState{};
        ManRole& m = MemberCommanded(26, c.life);
        MonRole& e = gMonRoles[0];
        gFakes[kFakeAttack].amount = 10;
        SoundRecorder sounds;
        ASSERT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(m.status & 0x40, 0x40);
        EXPECT_EQ(gActionWait, 1u);
        const int frames = FramesUntilDone([&] {
            gActionWaitWord |= 1;
            return PartyFrame(0, 0);
        }, 400);
        EXPECT_GT(frames, 0);
        EXPECT_EQ(gFakes[kFakeAttack].calls, c.strikes);
        EXPECT_EQ(sounds.Count(44), c.strikes);
        int taken = 0;
        for (int i = 0; i < 3; ++i) taken += gHud.timingTaken[i] != 0;
        EXPECT_EQ(taken, c.strikes);
        EXPECT_EQ(e.MonLife(), c.life - 10u * uint32_t(c.strikes));
        EXPECT_EQ(m.status & 0x40, 0);
        EXPECT_EQ(m.battleRecord->techniquePoints, 0u);
        EXPECT_EQ(gFakes[kFakeWalkBack].calls, 1);
        EXPECT_EQ(m.command, 0);
    }
}

// Magic's and items' first frame: the totals and the stagger delay
// cleared; on the party a one-target action on an ally who is out turns
// onto the caster (not an instant kill, not a whole-side action).
TEST_F(PromptRowsPins, AOneTargetActionOnAnOutAllyTurnsOntoTheCaster) {
    struct Case {
        const char* what;
        uint16_t code;
        bool out;
        int whole;
        bool instantKill;
        int target;  // the action's target afterwards
    };
    const Case cases[] = {
        {"magic on an out ally", 2, true, 0, false, 1},
        {"an item on an out ally", 3, true, 0, false, 1},
        {"magic on a standing ally", 2, false, 0, false, 2},
        {"magic on the whole side", 2, true, 1, false, 2},
        {"an instant kill on an out ally", 2, true, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        gFakes = {};
        Party(0, 0);
        ManRole& m = Party(1, 1);
        ManRole& ally = Party(2, 2);
        Enemy(0);
        if (c.out) ally.SetOut(1);
        Turn(21, 1, c.whole, 0, 1);
        m.BeginRoleAction(2);
        if (c.instantKill) m.action.ailment |= 0x8000;
        m.command = c.code;
        gActionLife = 5;
        gActionSpirit = 6;
        gActionStamina = 7;
        gStaggerDelay = 99;
        ApplyBattleCommand(1, 2);
        EXPECT_EQ(m.GetActionTarget(), c.target);
        EXPECT_EQ(gActionLife, 0);
        EXPECT_EQ(gActionSpirit, 0);
        EXPECT_EQ(gActionStamina, 0);
        EXPECT_EQ(gStaggerDelay, kDefaultStaggerDelay);
        EXPECT_EQ(gActionFlags & kActionRunning, uint32_t(kActionRunning));
        gActionFlags = 0;
    }
}

// The end of magic and of an item: the action's word cleared, an item
// used up, the walk back next with no parked command.
TEST_F(PromptRowsPins, TheEndOfMagicOrAnItem) {
    for (uint16_t code : {uint16_t(2), uint16_t(3)}) {
        SCOPED_TRACE(code);
        ResetBattleServices();
        ResetActionState();
        FreeItemLists();
        gFakes = {};
        ManRole& m = Party(0, 0);
        Enemy(0, 1000);
        Bag(300, 3);
        Turn(20);
        m.BeginRoleAction(0);
        if (code == 3) m.SelectBagEntry(300, true);
        m.command = code;
        m.subCommand = 9;
        gActionFlags = 0;
        gPerformers.targetHit = [](Role*, Role*, int, int) { return 0; };
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(m.command, code);
        // The action ends: the next frame hands over to the walk back.
        gActionFlags |= kActionRunning | kActionOver;
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(m.command, 300);
        EXPECT_EQ(m.subCommand, 0);
        EXPECT_EQ(gActionFlags & (kActionRunning | kActionOver), 0u);
        EXPECT_EQ(FindBagItem(300)->count, code == 3 ? 2 : 3);
        UseDefaultPerformers();
        gPerformers.walkBack = Fake<kFakeWalkBack>;
    }
}

// The group technique's first frame marks every standing enemy (bit 19),
// makes the member the display owner and darkens the field; the next frame
// hands the strike on all over once; its end takes the marks off every
// enemy and leaves no owner.
TEST_F(PromptRowsPins, TheGroupTechniquesStages) {
    Party(0, 0);
    ManRole& m = Party(1, 1);
    Enemy(0, 1000);
    Enemy(1, 1000).SetOut(1);
    Enemy(2, 1000);
    Turn(21);
    m.BeginRoleAction(0);
    m.command = 22;
    gEffects.colourTarget[0] = gEffects.colourTarget[1] = gEffects.colourTarget[2] = 0;
    gActionFlags = 0;
    EXPECT_EQ(ApplyBattleCommand(1, 0), 0);
    EXPECT_EQ(gMonRoles[0].state & kStateBit19, kStateBit19);
    EXPECT_EQ(gMonRoles[1].state & kStateBit19, 0u);
    EXPECT_EQ(gMonRoles[2].state & kStateBit19, kStateBit19);
    EXPECT_EQ(UM, 21);
    for (int32_t c : gEffects.colourTarget) EXPECT_EQ(c, -12);
    EXPECT_EQ(gAction.groupStage, 2u);
    EXPECT_EQ(gActionFlags, 0u);
    EXPECT_EQ(ApplyBattleCommand(1, 0), 0);
    EXPECT_EQ(gActionFlags, uint32_t(kActionRunning | kActionStrikeAll));
    // Running: not handed over again, whatever its stage.
    gActionFlags = kActionRunning;
    EXPECT_EQ(ApplyBattleCommand(1, 0), 0);
    EXPECT_EQ(gActionFlags, uint32_t(kActionRunning));
    gMonRoles[1].SetRoleStateBit19(1);
    gActionFlags = kActionRunning | kActionOver;
    EXPECT_EQ(ApplyBattleCommand(1, 0), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gMonRoles[i].state & kStateBit19, 0u) << i;
    EXPECT_EQ(UM, -1);
    EXPECT_EQ(gActionFlags & (kActionRunning | kActionOver | kActionStrikeAll), 0u);
    EXPECT_EQ(m.command, 0);
}

// The appear (11) and the vanish (12): the role's target flag off or on,
// its act number slot 8, no display owner.
TEST_F(PromptRowsPins, TheAppearAndTheVanishSetTheTargetFlag) {
    for (uint16_t code : {uint16_t(11), uint16_t(12)}) {
        SCOPED_TRACE(code);
        ManRole& m = FreshMemberActing();
        m.targetFlag = code == 11 ? 1 : 0;
        m.actNumberSlot = 0;
        UM = 3;
        m.command = code;
        EXPECT_EQ(ApplyBattleCommand(0, 0), 1);
        EXPECT_EQ(m.targetFlag, code == 11 ? 0u : 1u);
        EXPECT_EQ(m.actNumberSlot, 8u);
        EXPECT_EQ(UM, -1);
        EXPECT_EQ(m.command, 0);
    }
}

}  // namespace
