// Instructions by the state they leave: the spoils and the loot, the
// level-ups' member bounds, the random test's word, the strong attack, the
// frame wait and the tint wait.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/action/action_perform.h"
#include "battle/battle_state.h"
#include "battle/role/mon_battle.h"
#include "battle/screen/battle_tint.h"
#include "world/party/item_list.h"

namespace script_trace {
namespace {

size_t TracesWith(const char* text) {
    size_t n = 0;
    for (const std::string& t : HeadlessTraces()) n += t.find(text) != std::string::npos;
    return n;
}

// Each spoil is listed once with its count and goes into the bag as new
// (2002 has no record: it is listed only).
TEST_F(TraceTest, EachSpoilIsListedOnceAndBagged) {
    FreeItemLists();
    Load("battle 1\n  spoil 2001\n  spoil 2002\n  spoil 2001\n  spoil 2001\n  setflag 9\n  fight 0\n");
    gSpoilCount = 0;
    EXPECT_EQ(CallsToFlag9(10), 5);
    EXPECT_EQ(gSpoilCount, 2u);
    EXPECT_EQ(gSpoilIds[0], 2001);
    EXPECT_EQ(gSpoilIds[1], 2002);
    EXPECT_EQ(gBattle.spoilCounts[0], 3);
    EXPECT_EQ(gBattle.spoilCounts[1], 1);
    const ItemRecord* a = FindItem(gInventory, 2001);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count, 0);
    EXPECT_EQ(a->newCount, 3);
}

// Level-ups and magic take members 20 to 23; any other is one trace.
TEST_F(TraceTest, LevelUpsTakeMembersTwentyToTwentyThree) {
    const struct {
        const char* line;
        size_t refused;  // the script's trace of a member that does not exist
    } cases[] = {{"levelup 19 3", 1}, {"levelup 20 3", 0}, {"levelup 23 3", 0}, {"levelup 24 3", 1},
                 {"levelup -1 3", 1}, {"addmagic 24 5", 1}, {"addmagic 19 5", 1}, {"addmagic 21 5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        const size_t before = TracesWith("battle script: member");
        EXPECT_EQ(CallsToFlag9(10), 2);
        EXPECT_EQ(TracesWith("battle script: member") - before, c.refused);
    }
}

// The random test: RN says whether it jumped.
TEST_F(TraceTest, TheRandomTestSetsItsWord) {
    const struct {
        int n, k;
        int32_t rn;
    } cases[] = {{5, 5, 1}, {5, 0, 0}, {0, 3, 0}, {1, 1, 1}, {1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.k);
        ResetStoryFlags();
        SetFlag(30);
        Load("battle 1\n  ifrandom " + std::to_string(c.n) + " " + std::to_string(c.k) +
             " yes\n  setflag 1\n  fight 0\nyes:\n  setflag 2\n  fight 0\n");
        RN = 7;
        RunFightScript();
        EXPECT_EQ(RN, c.rn);
        RunFightScript();
        EXPECT_EQ(IsFlag(2) != 0, c.rn == 1);
    }
}

// The strong attack is asked for after the step, before the frame.
TEST_F(TraceTest, TheStrongAttackIsAskedFor) {
    LoadOne("strong");
    gStrongAttack = 0;
    RunFightScript();
    EXPECT_EQ(gStrongAttack, 1u);
    EXPECT_EQ(FigScriptState().op, 46);
}

// The frame wait ends at the frame's number (the act's frame counts from
// 0, the number from 1; the act stands at its first frame here), with the
// role out, without a scripted act or without the role.
TEST_F(TraceTest, TheFrameWaitEndsAtItsFrame) {
    const struct {
        const char* line;
        uint16_t act;
        uint16_t frame;
        uint32_t done;
        bool out;
        bool ends;
    } cases[] = {{"waitframe 1 1", 5, 0, 0, false, true},      {"waitframe 1 2", 5, 0, 0, false, false},
                 {"waitframe 1 3", 5, 0, 0, false, false},     {"waitframe 1 2", 0, 0, 0, false, true},
                 {"waitframe 1 2", 5, 0, 0, true, true},       {"waitframe 1 65535", 5, 0, 0, false, false},
                 {"waitframe 20 1", 7, 0, 0, false, true},     {"waitframe 20 2", 7, 0, 0, false, false},
                 {"waitframe 5 2", 7, 0, 0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " act " << c.act << " frame " << c.frame);
        LoadOne(c.line);
        Role* role = c.line[10] == '2' ? static_cast<Role*>(&gManRoles[0]) : static_cast<Role*>(&gMonRoles[1]);
        role->scriptAct = c.act;
        role->acts[kActWait].rec.picFrame = c.frame;
        role->acts[kActWait].rec.done = c.done;
        if (c.out) role->SetOut(1);
        gBattleLive = 1;
        EXPECT_EQ(Call(), c.ends ? "46/0 [1] L1 S0 =1" : "64/1 [1] L1 S0 =1");
    }
}

// The tint wait lasts while the ramp has frames left: one call per frame,
// and one more.
TEST_F(TraceTest, TheTintWaitLastsTheRamp) {
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        Load("battle 1\n  tint 0 0 0 8 8 8 " + std::to_string(n) + "\n  waittint\n  setflag 9\n  fight 0\n");
        RunFightScript();
        ASSERT_EQ(gBattleTint.framesLeft, n);
        std::string want;
        for (int i = 1; i <= n; ++i) want += "63/" + std::to_string(i) + " [0] L1 S0 =1 | ";
        want += "46/0 [0] L1 S0 =1";
        gBattleLive = 1;
        EXPECT_EQ(Calls(n + 1), want);
    }
}


// A member's scripted attack keeps the member who was choosing; the fight
// after it gives the choice back (none kept: the choice stays as it is).
TEST_F(TraceTest, TheFightGivesBackTheChoiceAScriptedAttackTook) {
    const struct {
        int32_t selBefore;  // SEL when the attack starts
        int32_t selAtFight;
        int32_t selAfter;
    } cases[] = {{20, 0, 20}, {0, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selBefore);
        Load("battle 1\n  attack 20 0\n  fight 0\n  setflag 9\n  fight 0\n");
        gMonBattle.triggerHold = 1;
        SEL = c.selBefore;
        RunFightScript();
        ASSERT_EQ(FigScriptState().op, 9);
        gScriptActionDone = 1;
        RunFightScript();
        gMonBattle.triggerHold = 0;
        ASSERT_EQ(FigScriptState().op, 1);
        RunFightScript();
        SEL = c.selAtFight;
        RunFightScript();
        EXPECT_EQ(FigScriptState().op, 46);
        EXPECT_EQ(SEL, c.selAfter);
        // Kept once only.
        Load("battle 1\n  fight 0\n  setflag 9\n  fight 0\n");
        RunFightScript();
        SEL = 3;
        RunFightScript();
        EXPECT_EQ(SEL, 3);
    }
}

}  // namespace
}  // namespace script_trace
