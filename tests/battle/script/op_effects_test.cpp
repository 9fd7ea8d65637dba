// Each instruction that sets the fight's state, by its exact effect: one
// instruction, then "setflag 9", and the state checked once the flag is set.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_frame.h"
#include "battle/screen/battle_tint.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "tests/battle/role_reads.h"

namespace script_ops {
namespace {

// One row of the table: the instruction line loaded alone, a setup run after the load and before
// the calls, and the checks run once flag 9 is set.
struct OpCase {
    const char* line;
    void (*before)();
    void (*check)();
};

// Setup for rows whose instruction needs no prepared state.
void Nothing() {}

// Reads both life values through GetRoleLife and returns only the maximum; the current life is
// discarded.
int32_t LifeMax(const Role& r) {
    int32_t life = 0, max = 0;
    r.GetRoleLife(&life, &max);
    return max;
}

// In the lines, roles 0 and 1 are gMonRoles[0] and [1] and role 20 is gManRoles[0]. The move and
// shift rows imply homes at (120, 200) for enemy 0, (160, 260) for enemy 1 and (527, 287) for
// member 0.
const OpCase kCases[] = {
    // 15 / 18: status bits; a party role's 0x2000 counts in the downed men.
    {"setstatus 20 8192", [] { gDownedMen = 0; },
     [] {
         // 8192 is 0x2000 on member 0, so the downed count goes from 0 to 1.
         EXPECT_EQ(gManRoles[0].status & 0x2000, 0x2000);
         EXPECT_EQ(gDownedMen, 1);
     }},
    {"setstatus 20 12288", [] { gDownedMen = 2; },
     [] {
         // 12288 is 0x3000, which holds 0x2000, so the count still rises by one: 2 to 3.
         EXPECT_EQ(gManRoles[0].status & 0x3000, 0x3000);
         EXPECT_EQ(gDownedMen, 3);
     }},
    {"setstatus 20 4096", [] { gDownedMen = 0; },
     [] {
         // 4096 is 0x1000 alone and leaves the downed count at 0.
         EXPECT_EQ(gManRoles[0].status & 0x1000, 0x1000);
         EXPECT_EQ(gDownedMen, 0);
     }},
    {"setstatus 0 8192", [] { gDownedMen = 0; },
     [] {
         // On an enemy the same bit is set on that role only and is not counted in the downed men.
         EXPECT_EQ(gMonRoles[0].status & 0x2000, 0x2000);
         EXPECT_EQ(gMonRoles[1].status & 0x2000, 0);
         EXPECT_EQ(gDownedMen, 0);
     }},
    {"clearstatus 20 8192",
     [] {
         // Bit 0x0004 is set beside 0x2000 so the check shows the clear removes only the named
         // bits.
         gManRoles[0].status |= 0x2004;
         gDownedMen = 1;
     },
     [] {
         // Clearing 0x2000 from member 0 takes the downed count from 1 to 0.
         EXPECT_EQ(gManRoles[0].status & 0x2004, 0x0004);
         EXPECT_EQ(gDownedMen, 0);
     }},
    {"clearstatus 20 8192",
     [] {
         gManRoles[0].status |= 0x2000;
         gDownedMen = 0;
     },
     [] { EXPECT_EQ(gDownedMen, 0); }},  // never below 0
    {"clearstatus 20 4096",
     [] {
         // Clearing 0x1000 from 0x3000 leaves 0x2000 set, and the count stays 1 because the
         // counted bit remains.
         gManRoles[0].status |= 0x3000;
         gDownedMen = 1;
     },
     [] {
         EXPECT_EQ(gManRoles[0].status & 0x3000, 0x2000);
         EXPECT_EQ(gDownedMen, 1);
     }},
    {"clearstatus 1 8192",
     [] {
         // An enemy losing 0x2000 does not lower the downed count, which stays 1.
         gMonRoles[1].status |= 0x2000;
         gDownedMen = 1;
     },
     [] {
         EXPECT_EQ(gMonRoles[1].status & 0x2000, 0);
         EXPECT_EQ(gDownedMen, 1);
     }},
    // 20: the role faces the other way.
    {"turn 1", [] { gMonRoles[1].facing = 0; },
     [] {
         // Only the named enemy turns; enemy 0 keeps facing 0.
         EXPECT_EQ(gMonRoles[1].facing, 1u);
         EXPECT_EQ(gMonRoles[0].facing, 0u);
     }},
    {"turn 20", [] { gManRoles[0].facing = 0; }, [] { EXPECT_EQ(gManRoles[0].facing, 1u); }},
    // 22: the pan step and every home x.
    {"shiftx 7", Nothing,
     [] {
         // 7 is added to every home x: 120 + 7 = 127, 160 + 7 = 167 and 527 + 7 = 534; the home y
         // values stay 200 and 287.
         EXPECT_EQ(gPanStep, 7);
         EXPECT_EQ(HomeX(gMonRoles[0]), 127);
         EXPECT_EQ(HomeX(gMonRoles[1]), 167);
         EXPECT_EQ(HomeX(gManRoles[0]), 534);
         EXPECT_EQ(HomeY(gMonRoles[0]), 200);
         EXPECT_EQ(HomeY(gManRoles[0]), 287);
     }},
    {"shiftx -12", Nothing,
     [] {
         // A negative step subtracts: 120 - 12 = 108, 160 - 12 = 148 and 527 - 12 = 515.
         EXPECT_EQ(gPanStep, -12);
         EXPECT_EQ(HomeX(gMonRoles[0]), 108);
         EXPECT_EQ(HomeX(gMonRoles[1]), 148);
         EXPECT_EQ(HomeX(gManRoles[0]), 515);
     }},
    // 27: the scripted act.
    {"scriptact 1 5", Nothing,
     [] {
         // The act number goes to the named role only.
         EXPECT_EQ(gMonRoles[1].scriptAct, 5);
         EXPECT_EQ(gMonRoles[0].scriptAct, 0);
     }},
    {"scriptact 20 36", Nothing, [] { EXPECT_EQ(gManRoles[0].scriptAct, 36); }},
    // 28: gauges; an enemy's life and maximum both.
    {"gauges 1 77 0 0", Nothing,
     [] {
         // The life number sets both current and maximum life to 77, and enemy 0 keeps its full
         // life.
         EXPECT_EQ(Life(gMonRoles[1]), 77);
         EXPECT_EQ(LifeMax(gMonRoles[1]), 77);
         EXPECT_EQ(Life(gMonRoles[0]), kSlimeLife);
     }},
    {"gauges 20 120 30 40", Nothing,
     [] {
         // For a member the three numbers set life, spirit and stamina, each as both maximum and
         // current: 120, 30 and 40.
         EXPECT_EQ(Life(gManRoles[0]), 120);
         EXPECT_EQ(LifeMax(gManRoles[0]), 120);
         int16_t max = 0, cur = 0;
         gManRoles[0].GetRoleSpirit(&max, &cur);
         EXPECT_EQ(max, 30);
         EXPECT_EQ(cur, 30);
         gManRoles[0].GetRoleStamina(&max, &cur);
         EXPECT_EQ(max, 40);
         EXPECT_EQ(cur, 40);
     }},
    // 29: the hold; only an enemy counts in the held enemies.
    {"hold 1", [] { gHeldEnemies = 0; },
     [] {
         // The hold is set on enemy 1 alone, and the held-enemy count goes from 0 to 1.
         EXPECT_EQ(gMonRoles[1].gaugeHold, 1u);
         EXPECT_EQ(gMonRoles[0].gaugeHold, 0u);
         EXPECT_EQ(gHeldEnemies, 1);
     }},
    {"hold 20", [] { gHeldEnemies = 0; },
     [] {
         // A member is held too but is not counted.
         EXPECT_EQ(gManRoles[0].gaugeHold, 1u);
         EXPECT_EQ(gHeldEnemies, 0);
     }},
    // 49: the party leaves.
    {"partyleaves", [] { gDownedMen = 0; },
     [] {
         // The downed count becomes 255 and the member count 0, while the two enemies stay.
         EXPECT_EQ(gDownedMen, 255);
         EXPECT_EQ(gBattleManCount, 0u);
         EXPECT_EQ(gBattleMonCount, 2u);
     }},
    // 50: the held position back at home.
    {"home 1",
     [] {
         // The hold timer and saved slot are given values unlike the home, so the check shows the
         // role comes back to its home at (160, 260), not to the saved 9, 8.
         gMonRoles[1].holdTimer[0] = 5;
         gMonRoles[1].savedSlot.homeX = 9;
         gMonRoles[1].savedSlot.homeY = 8;
     },
     [] {
         int16_t x = 0, y = 0;
         gMonRoles[1].GetRolePos(&x, &y);
         EXPECT_EQ(x, 160);
         EXPECT_EQ(y, 260);
     }},
    // 51: the defeat effect, its low byte.
    {"defeatfx 1 263", Nothing,
     [] {
         // 263 is 0x107, so only the low byte 7 is stored, in both the override and the effect,
         // and enemy 0 keeps 0.
         EXPECT_EQ(gMonRoles[1].defeatOverride, 7);
         EXPECT_EQ(gMonRoles[1].defeatEffect, 7);
         EXPECT_EQ(gMonRoles[0].defeatOverride, 0);
     }},
    // 52: a member's fight stats.
    {"stats 20 40 50 60", Nothing,
     [] {
         // The three numbers go to bonus[0], bonus[1] and stat[3]; stat[3] was 30 from the test's
         // setup, so 60 shows it was overwritten.
         EXPECT_EQ(gManRoles[0].stats->bonus[0], 40);
         EXPECT_EQ(gManRoles[0].stats->bonus[1], 50);
         EXPECT_EQ(gManRoles[0].stats->stat[3], 60);
     }},
    // 70: an enemy's level; a party role is not an enemy.
    {"level 1 12", Nothing,
     [] {
         // The level is written into enemy 1's object record, and enemy 0's record does not
         // receive it.
         EXPECT_EQ(gMonRoles[1].objRecord->word88, 12);
         EXPECT_NE(gMonRoles[0].objRecord->word88, 12);
     }},
    {"level 20 12", Nothing, [] { EXPECT_NE(gMonRoles[0].objRecord->word88, 12); }},
    // Options.
    {"background1", [] { gBattleOptions = 0; }, [] { EXPECT_EQ(gBattleOptions, uint32_t(kOptionBackground1)); }},
    {"defeatends", [] { gBattleOptions = 0; }, [] { EXPECT_EQ(gBattleOptions, uint32_t(kOptionDefeatEnds)); }},
    {"option40", [] { gBattleOptions = 0; }, [] { EXPECT_EQ(gBattleOptions, uint32_t(kOptionBit40)); }},
    {"option200", [] { gBattleOptions = 0; }, [] { EXPECT_EQ(gBattleOptions, uint32_t(kOptionBit200)); }},
    {"option800", [] { gBattleOptions = 0; }, [] { EXPECT_EQ(gBattleOptions, uint32_t(kOptionBit800)); }},
    {"option800", [] { gBattleOptions = kOptionBit40; },
     [] { EXPECT_EQ(gBattleOptions, uint32_t(kOptionBit40 | kOptionBit800)); }},
    // 71: the forced defeat.
    {"forcelose",
     [] {
         // Options and the downed count are cleared first so the checks see exactly what the
         // instruction adds.
         gBattleOptions = 0;
         gDownedMen = 0;
     },
     [] {
         // The forced defeat counts one downed man, sets only the party-down option and puts fMenu
         // at 103.
         EXPECT_EQ(gDownedMen, 1);
         EXPECT_EQ(gBattleOptions, uint32_t(kOptionPartyDown));
         EXPECT_EQ(fMenu, 103);
     }},
    // 82: the shake.
    {"shake 1", [] { gBattleOptions = 0; },
     [] {
         // Shake 1 sets the continuous-shake option and a shake limit of 2.
         EXPECT_EQ(gBattleOptions, uint32_t(kOptionContinuousShake));
         EXPECT_EQ(gFrame.shakeLimit, 2);
     }},
    {"shake 0",
     [] {
         // Bit 40 is set beside the shake so the check shows that shake 0 clears only its own
         // option and zeroes the limit.
         gBattleOptions = kOptionContinuousShake | kOptionBit40;
         gFrame.shakeLimit = 2;
     },
     [] {
         EXPECT_EQ(gBattleOptions, uint32_t(kOptionBit40));
         EXPECT_EQ(gFrame.shakeLimit, 0);
     }},
    {"shake 2",
     [] {
         // A value of 2 clears the shake the same way 0 does.
         gBattleOptions = kOptionContinuousShake;
         gFrame.shakeLimit = 2;
     },
     [] {
         EXPECT_EQ(gBattleOptions, 0u);
         EXPECT_EQ(gFrame.shakeLimit, 0);
     }},
    // 84: the repeat limit.
    {"repeat 7", Nothing, [] { EXPECT_EQ(gSceneRepeat, 7); }},
    // 5 and 13: moves of the home.
    {"movehome 1 5 -3", Nothing,
     [] {
         // The offsets add to the home: 160 + 5 = 165 and 260 - 3 = 257; enemy 0's home stays at x
         // 120.
         EXPECT_EQ(HomeX(gMonRoles[1]), 165);
         EXPECT_EQ(HomeY(gMonRoles[1]), 257);
         EXPECT_EQ(HomeX(gMonRoles[0]), 120);
     }},
    {"movehome 20 -27 13", Nothing,
     [] {
         // Member 0's home moves from (527, 287) by (-27, 13) to (500, 300).
         EXPECT_EQ(HomeX(gManRoles[0]), 500);
         EXPECT_EQ(HomeY(gManRoles[0]), 300);
     }},
    {"movey 1 -7", Nothing,
     [] {
         // movey changes only y: 260 - 7 = 253, with x kept at 160.
         EXPECT_EQ(HomeX(gMonRoles[1]), 160);
         EXPECT_EQ(HomeY(gMonRoles[1]), 253);
     }},
    // 68: a place.
    {"place 1 300 250", Nothing,
     [] {
         // place sets the role's current position, read by GetRolePos, and leaves enemy 0's home
         // alone.
         int16_t x = 0, y = 0;
         gMonRoles[1].GetRolePos(&x, &y);
         EXPECT_EQ(x, 300);
         EXPECT_EQ(y, 250);
         EXPECT_EQ(HomeX(gMonRoles[0]), 120);
     }},
    // 79: an enemy's number heals (its sign turned); a member's hurts and shows.
    {"damage 1 30 0 0", [] { gMonRoles[1].SetMonLife(50); }, [] { EXPECT_EQ(Life(gMonRoles[1]), 80); }},
    {"damage 1 500 0 0", [] { gMonRoles[1].SetMonLife(50); }, [] { EXPECT_EQ(Life(gMonRoles[1]), kSlimeLife); }},
    {"damage 1 -30 0 0", [] { gMonRoles[1].SetMonLife(50); },
     [] {
         // An enemy's number has its sign turned, so -30 takes 50 down to 20, while 30 raises it
         // to 80 and 500 stops at the full life; enemy 0 is untouched.
         EXPECT_EQ(Life(gMonRoles[1]), 20);
         EXPECT_EQ(Life(gMonRoles[0]), kSlimeLife);
     }},
    {"damage 20 50 0 0", Nothing,
     [] {
         // A member's number hurts with no turn of sign, 200 - 50 = 150, and marks the member as
         // hurt.
         EXPECT_EQ(Life(gManRoles[0]), 150);
         EXPECT_EQ(gManRoles[0].IsHurtMarked(), 1u);
     }},
    // 76: a restore to the whole life.
    {"restore 1", [] { gMonRoles[1].SetMonLife(3); },
     [] {
         // A restore from 3 brings the enemy back to full life and leaves it not out.
         EXPECT_EQ(Life(gMonRoles[1]), kSlimeLife);
         EXPECT_EQ(gMonRoles[1].IsOut(), 0u);
     }},
    {"restore 20", [] { gManRoles[0].stats->gauge[0] = 1; }, [] { EXPECT_EQ(Life(gManRoles[0]), 200); }},
};

// The rows share globals; only the story flags and the four members' stats are reset here, and
// every other value a row reads comes from its own setup.
TEST_F(ScriptPinTest, EachSettingInstructionSetsItsExactState) {
    for (const OpCase& c : kCases) {
        SCOPED_TRACE(c.line);
        ResetStoryFlags();
        SetFlag(30);
        for (int m = 0; m < 4; ++m) {
            // Each member gets life and maximum 200 and a stat[3] of 30, the values the member
            // rows count from.
            gMemberStats[m] = MemberStats{};
            gMemberStats[m].gauge[0] = gMemberStats[m].gaugeMax[0] = 200;
            gMemberStats[m].stat[3] = 30;
        }
        LoadOne(c.line);
        // The setup runs after the load, so the values it sets are the ones the instruction meets.
        c.before();
        // Every row must reach flag 9 in exactly two calls, with 10 calls as the cap, and must
        // open no box.
        const int calls = CallsToFlag9(10);
        EXPECT_EQ(calls, 2);
        ASSERT_TRUE(IsFlag(9));
        EXPECT_EQ(Boxes(), 0u);
        c.check();
    }
}

// 43: the forced win.
TEST_F(ScriptPinTest, TheForcedWinSetsEveryWordOfTheWin) {
    LoadOne("forcewin");
    // Held enemies and auto attack start at 1 and the count at 0, so each change the win makes
    // shows.
    gHeldEnemies = 1;
    gAutoAttack = 1;
    MsDCount = 0;
    fMenu = 0;
    RunFightScript();
    // The win sets the count to 2, clears the held enemies and the auto attack, and raises both
    // the script-victory and the forced-end words.
    EXPECT_EQ(MsDCount, 2);
    EXPECT_EQ(gHeldEnemies, 0);
    EXPECT_EQ(gScriptVictory, 1u);
    EXPECT_EQ(fMenu, 100);  // 99, which the instruction's frame opens as the first page
    EXPECT_EQ(gAutoAttack, 0);
    EXPECT_EQ(gForceEnd, 1u);
    EXPECT_EQ(FigScriptState().op, 46);
}

// 12: the win after the removals: fMenu 98 and 99 and above are kept, an
// earlier forced end keeps the counts.
TEST_F(ScriptPinTest, TheWinKeepsAResultPageAndAnEarlierEnd) {
    const struct {
        int32_t menu;
        uint32_t forceEnd;
        int32_t menuAfter;
        int autoAfter;
        int countAfter;
    } cases[] = {{0, 0, 99, 0, 2}, {97, 0, 99, 0, 2}, {98, 0, 98, 1, 2},
                 {99, 0, 99, 1, 2}, {100, 0, 100, 1, 2}, {0, 1, 0, 1, 0}};
    // fMenu below 98 (0 and 97) becomes 99 and the auto attack is cleared, while 98, 99 and 100
    // are kept with the auto attack left on. With gForceEnd already 1, fMenu, the auto attack, the
    // count and the held enemies all stay as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fMenu " << c.menu << " forceEnd " << c.forceEnd);
        LoadOne("win");
        fMenu = c.menu;
        gForceEnd = c.forceEnd;
        gAutoAttack = 1;
        gHeldEnemies = 1;
        MsDCount = 0;
        // The win's call returns 1 and leaves the script at op 46 in every row.
        EXPECT_EQ(RunFightScript(), 1);
        EXPECT_EQ(FigScriptState().op, 46);
        EXPECT_EQ(fMenu, c.menuAfter);
        EXPECT_EQ(gAutoAttack, c.autoAfter);
        EXPECT_EQ(MsDCount, c.countAfter);
        EXPECT_EQ(gHeldEnemies, c.forceEnd ? 1 : 0);
        // Every row ends with the forced end set and the battle live.
        EXPECT_EQ(gForceEnd, 1u);
        EXPECT_EQ(gBattleLive, 1u);
    }
}

// 25: the end of the fighting: with spoils the spoils page, without them
// (or with the leave already asked) the leave.
TEST_F(ScriptPinTest, TheEndOfTheFightingLeavesOrShowsTheSpoils) {
    // With no spoils, or with the leave already set, the leave word ends at 1 and no page opens;
    // spoils alone leave it at 0 and open page 102.
    const struct {
        uint32_t spoils, leave;
        uint32_t leaveAfter;
        int32_t menuAfter;
    } cases[] = {{0, 0, 1, 0}, {1, 0, 0, 102}, {1, 1, 1, 0}, {0, 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "spoils " << c.spoils << " leave " << c.leave);
        LoadOne("endfight");
        gSpoilCount = c.spoils;
        gLeaveBattle = c.leave;
        fMenu = 0;
        gHeldEnemies = 1;
        MsDCount = 0;
        RunFightScript();
        EXPECT_EQ(gLeaveBattle, c.leaveAfter);
        EXPECT_EQ(fMenu, c.menuAfter);
        // Every row sets the count to 2 and clears the held enemies, whatever the spoils.
        EXPECT_EQ(MsDCount, 2);
        EXPECT_EQ(gHeldEnemies, 0);
    }
}

// 10: a role put out by the script.
TEST_F(ScriptPinTest, PuttingARoleOutMarksItsSide) {
    LoadOne("down 1");
    gLastDowned = -1;
    gSomeoneDowned = 0;
    // Stop is set to 1 so the check can show that the put-out clears it.
    Stop = 1;
    RunFightScript();
    // Only enemy 1 goes out; nothing is queued in the pending defeats or downs, and the
    // someone-downed word is raised.
    EXPECT_EQ(gMonRoles[1].IsOut(), 1u);
    EXPECT_EQ(gMonRoles[0].IsOut(), 0u);
    EXPECT_EQ(gPendingDefeat[0], -1);
    EXPECT_EQ(gSomeoneDowned, 1u);
    EXPECT_EQ(gPendingDown, 0);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(gBattleLive, 1u);
    EXPECT_EQ(FigScriptState().op, 46);

    // A member put out is marked the same way, leaving gLastDowned at -1 and both pending defeats
    // at -1.
    LoadOne("down 20");
    gLastDowned = -1;
    gSomeoneDowned = 0;
    RunFightScript();
    EXPECT_EQ(gManRoles[0].IsOut(), 1u);
    EXPECT_EQ(gLastDowned, -1);
    EXPECT_EQ(gSomeoneDowned, 1u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(gPendingDefeat[i], -1);
}

// 62: the tint ramp takes its colours and frames; 0 frames take 1.
TEST_F(ScriptPinTest, TheTintRampTakesItsColoursAndFrames) {
    // The seven numbers are the start colour, the end colour and the frame count; each step is (to
    // - from) / frames, for example (31 - 1) / 5 = 6 and (-8 - 3) / 5 = -2.2.
    const struct {
        const char* line;
        float from[3], to[3];
        int frames;
    } cases[] = {{"tint 1 2 3 31 16 -8 5", {1, 2, 3}, {31, 16, -8}, 5},
                 {"tint 0 0 0 10 10 10 1", {0, 0, 0}, {10, 10, 10}, 1},
                 {"tint 4 4 4 0 0 0 -3", {4, 4, 4}, {0, 0, 0}, 1}};
    // A frame count of -3 is taken as 1, so the whole change of 0 - 4 = -4 falls in one step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        RunFightScript();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(gBattleTint.current[i], c.from[i]) << i;
            EXPECT_FLOAT_EQ(gBattleTint.target[i], c.to[i]) << i;
            EXPECT_FLOAT_EQ(gBattleTint.step[i], (c.to[i] - c.from[i]) / float(c.frames)) << i;
        }
        EXPECT_EQ(gBattleTint.framesLeft, c.frames);
    }
}

// 81: the event word: equal jumps and clears it, another goes on.
TEST_F(ScriptPinTest, TheEventTestJumpsOnItsWordAndClearsIt) {
    // Only the word equal to 5 takes the jump, and only then is the word cleared to 0; 4, 6 and 0
    // fall through and keep their value.
    const struct {
        uint16_t word;
        bool jumps;
    } cases[] = {{5, true}, {4, false}, {6, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        ResetStoryFlags();
        SetFlag(30);
        Load("battle 1\n  ifevent 5 yes\n  setflag 1\n  fight 0\nyes:\n  setflag 2\n  fight 0\n");
        gBattleEventWord = c.word;
        RunFightScript();
        RunFightScript();
        EXPECT_EQ(IsFlag(2) != 0, c.jumps);
        EXPECT_EQ(IsFlag(1) != 0, !c.jumps);
        EXPECT_EQ(gBattleEventWord, c.jumps ? 0 : c.word);
    }
}

// 8: the life test jumps when the life is at most the value, only for kind 1.
TEST_F(ScriptPinTest, TheLifeTestJumpsAtTheValueAndBelow) {
    // The rows put enemy 0's life at 150 and member 0's at 200: a value at or above the life
    // jumps, and one below it does not. Kinds 0 and 2 never jump, nor does role 5, even at 500.
    const struct {
        const char* role;
        int kind, value;
        bool jumps;
    } cases[] = {{"0", 1, 150, true},  {"0", 1, 149, false}, {"0", 1, 151, true}, {"0", 2, 150, false},
                 {"0", 0, 500, false}, {"20", 1, 200, true}, {"20", 1, 199, false}, {"5", 1, 500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " kind " << c.kind << " value " << c.value);
        ResetStoryFlags();
        SetFlag(30);
        Load(std::string("battle 1\n  iflife ") + c.role + " " + std::to_string(c.kind) + " " +
             std::to_string(c.value) + " yes\n  setflag 1\n  fight 0\nyes:\n  setflag 2\n  fight 0\n");
        RunFightScript();
        RunFightScript();
        EXPECT_EQ(IsFlag(2) != 0, c.jumps);
        EXPECT_EQ(IsFlag(1) != 0, !c.jumps);
    }
}

// 65: the item test: both counts together against n.
TEST_F(ScriptPinTest, TheItemTestCountsBothCounts) {
    // The item has a count of 3 and a new count of 2, so the total of 5 jumps for any n up to 5,
    // including 0 and -1, and 6 falls through.
    const struct {
        int n;
        bool jumps;
    } cases[] = {{5, true}, {6, false}, {0, true}, {3, true}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        ResetStoryFlags();
        SetFlag(30);
        FreeItemLists();
        ItemRecord* item = AddItem(&gInventory, kSlime, 3, kAddCount);
        ASSERT_NE(item, nullptr);
        item->newCount = 2;
        Load("battle 1\n  ifitem 2001 " + std::to_string(c.n) + " yes\n  setflag 1\n  fight 0\nyes:\n  setflag 2\n"
             "  fight 0\n");
        RunFightScript();
        RunFightScript();
        EXPECT_EQ(IsFlag(2) != 0, c.jumps);
        EXPECT_EQ(IsFlag(1) != 0, !c.jumps);
    }
    // An item not held never jumps.
    ResetStoryFlags();
    SetFlag(30);
    // Item 2002 is never added, so even an n of 0 falls through to flag 1.
    Load("battle 1\n  ifitem 2002 0 yes\n  setflag 1\n  fight 0\nyes:\n  setflag 2\n  fight 0\n");
    RunFightScript();
    RunFightScript();
    EXPECT_TRUE(IsFlag(1));
    EXPECT_FALSE(IsFlag(2));
}

// 66: the first count first, then the second.
TEST_F(ScriptPinTest, TakingItemsEmptiesTheFirstCountFirst) {
    // With 3 and 2 held, a take of 1 leaves (2, 2), 3 empties the first count (0, 2), 4 also takes
    // one from the second (0, 1) and 5 removes the record; 0 and -2 change nothing.
    const struct {
        int n;
        int16_t first, second;
        bool gone;
    } cases[] = {{1, 2, 2, false}, {3, 0, 2, false}, {4, 0, 1, false}, {5, 0, 0, true}, {0, 3, 2, false},
                 {-2, 3, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        FreeItemLists();
        ItemRecord* item = AddItem(&gInventory, kSlime, 3, kAddCount);
        ASSERT_NE(item, nullptr);
        item->newCount = 2;
        LoadOne("takeitem 2001 " + std::to_string(c.n));
        RunFightScript();
        ItemRecord* now = FindItem(gInventory, kSlime);
        if (c.gone) {
            EXPECT_EQ(now, nullptr);
            continue;
        }
        // The record must still be the one that was added, changed in place.
        ASSERT_EQ(now, item);
        EXPECT_EQ(item->count, c.first);
        EXPECT_EQ(item->newCount, c.second);
    }
}

// 33 and 34: the heads slide in from the side of their target and out to it.
TEST_F(ScriptPinTest, HeadsSlideInFromTheNearSideAndOutToIt) {
    // A target x of 320 or less starts the head at -120, and one of 321 or more at 760; every new
    // head has speed 0.
    const struct {
        int targetX;
        int16_t startX;
    } cases[] = {{320, -120}, {321, 760}, {0, -120}, {600, 760}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targetX);
        gRoleHeads.clear();
        LoadOne("headin 9040 3 " + std::to_string(c.targetX) + " 77");
        RunFightScript();
        ASSERT_EQ(gRoleHeads.size(), 1u);
        const RoleHead& h = gRoleHeads[0];
        EXPECT_EQ(h.act.act, 9040);
        EXPECT_EQ(h.act.qq, 3);
        EXPECT_EQ(h.targetX, c.targetX);
        EXPECT_EQ(h.y, 77);
        EXPECT_EQ(h.x, c.startX);
        EXPECT_EQ(h.speed, 0);
    }
    // A new head goes first; the out finds its act and frame.
    gRoleHeads.clear();
    Load("battle 1\n  headin 9040 3 100 10\n  headin 9040 4 500 10\n  headout 9040 3\n  headout 9040 4\n"
         "  headout 9041 4\n  fight 0\n");
    RunFightScript();
    RunFightScript();
    // The second head added sits at index 0, ahead of the first.
    ASSERT_EQ(gRoleHeads.size(), 2u);
    EXPECT_EQ(gRoleHeads[0].act.qq, 4);
    EXPECT_EQ(gRoleHeads[1].act.qq, 3);
    const struct {
        int16_t x;
        int16_t speed;
    } outs[] = {{320, -1}, {321, 1}};
    // The out gives the head with act 9040 and frame 3 a speed toward its side: x 320 moves at -1
    // and x 321 at +1, while the other head keeps 0.
    for (const auto& o : outs) {
        SCOPED_TRACE(o.x);
        gRoleHeads[1].x = o.x;
        gRoleHeads[1].speed = 0;
        gRoleHeads[0].speed = 0;
        Load("battle 1\n  headout 9040 3\n  fight 0\n");
        RunFightScript();
        EXPECT_EQ(gRoleHeads[1].speed, o.speed);
        EXPECT_EQ(gRoleHeads[0].speed, 0);
    }
    gRoleHeads[0].speed = gRoleHeads[1].speed = 0;
    // Neither (9041, 4) nor (9040, 5) matches both the act and the frame of a head, so no speed
    // changes.
    Load("battle 1\n  headout 9041 4\n  headout 9040 5\n  fight 0\n");
    RunFightScript();
    RunFightScript();
    EXPECT_EQ(gRoleHeads[0].speed, 0);
    EXPECT_EQ(gRoleHeads[1].speed, 0);
}

// 58: an enemy counters the party member who acted last; nobody else.
TEST_F(ScriptPinTest, AnEnemyCountersTheMemberWhoActedLast) {
    // With gLastActorId at 20, member 0 is the last actor, and enemy 1 counters it.
    LoadOne("counter 1");
    gLastActorId = 20;
    gMonCommands[1].commandSet = 3;
    gMonRoles[1].acted = 1;
    gMonRoles[1].specialAct = 4;
    gMonRoles[1].commandChosen = 1;
    RunFightScript();
    EXPECT_EQ(gMonRoles[1].acted, 0u);  // its own turn is cleared
    EXPECT_EQ(gMonRoles[1].specialAct, 0u);
    EXPECT_EQ(gMonRoles[1].commandChosen, 0u);
    // The counter sets the target to 0x8000 and the command set to 0, and puts enemy 1 alone into
    // the attack order.
    EXPECT_EQ(gMonScriptTarget[1], 0x8000);
    EXPECT_EQ(gMonCommands[1].commandSet, 0);
    EXPECT_TRUE(IsInAttackOrder(1));
    EXPECT_FALSE(IsInAttackOrder(0));

    // Last actors 0, 1 and 21 give no counter: the turn, the target and the command set stay as
    // set, and enemy 1 is not put into the order.
    for (uint32_t last : {0u, 1u, 21u}) {
        SCOPED_TRACE(last);
        LoadOne("counter 1");
        gLastActorId = last;
        gMonScriptTarget[1] = 0;
        gMonCommands[1].commandSet = 3;
        gMonRoles[1].acted = 1;
        RunFightScript();
        EXPECT_EQ(gMonRoles[1].acted, 1u);
        EXPECT_EQ(gMonScriptTarget[1], 0);
        EXPECT_EQ(gMonCommands[1].commandSet, 3);
        EXPECT_FALSE(IsInAttackOrder(1));
    }
}

}  // namespace
}  // namespace script_ops
