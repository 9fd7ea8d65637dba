// The role-list tests (14, 61), the mirror (45), the magic (55) and the
// level-ups' member bounds, the frame instructions' live word.
#include "tests/battle/script/script_op_fixture.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, TheRoleListsJumpWhenEveryListedRoleMeetsTheTest) {
    const struct {
        const char* list;
        int outs;  // bit i: enemy i out; bit 2: member 0 out
        bool jumps;
    } cases[] = {{"ifdefeated 0 1", 0, false},  {"ifdefeated 0 1", 1, false}, {"ifdefeated 0 1", 2, false},
                 {"ifdefeated 0 1", 3, true},   {"ifdefeated 0 5", 1, true},  {"ifdefeated 5 19", 0, true},
                 {"ifdefeated 20", 0, false},   {"ifdefeated 20", 4, true},   {"ifdefeated 0 20", 4, false},
                 {"ifdefeated 21", 0, true},    {"ifdefeated", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " outs " << c.outs);
        ResetStoryFlags();
        SetFlag(30);
        Load(std::string("battle 1\n  ") + c.list + " yes\n  setflag 1\n  fight 0\nyes:\n  setflag 2\n  fight 0\n");
        if (c.outs & 1) gMonRoles[0].SetOut(1);
        if (c.outs & 2) gMonRoles[1].SetOut(1);
        if (c.outs & 4) gManRoles[0].SetOut(1);
        gBattleLive = 1;
        RunFightScript();
        EXPECT_EQ(gBattleLive, std::string(c.list) == "ifdefeated" ? 1u : 0u);
        RunFightScript();
        EXPECT_EQ(IsFlag(2) != 0, c.jumps);
        EXPECT_EQ(IsFlag(1) != 0, !c.jumps);
    }
}

TEST_F(ScriptPinTest, TheSecondCounterTestJumpsWhenEveryCounterIsZero) {
    const struct {
        uint16_t alt0, alt20;
        const char* list;
        bool jumps;
    } cases[] = {{0, 0, "ifnoalt 0 20", true}, {1, 0, "ifnoalt 0 20", false}, {0, 2, "ifnoalt 0 20", false},
                 {1, 0, "ifnoalt 20", true},   {0, 0, "ifnoalt 7", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " " << c.alt0 << " " << c.alt20);
        ResetStoryFlags();
        SetFlag(30);
        Load(std::string("battle 1\n  ") + c.list + " yes\n  setflag 1\n  fight 0\nyes:\n  setflag 2\n  fight 0\n");
        gMonRoles[0].altCount = c.alt0;
        gManRoles[0].altCount = c.alt20;
        RunFightScript();
        RunFightScript();
        EXPECT_EQ(IsFlag(2) != 0, c.jumps);
        EXPECT_EQ(IsFlag(1) != 0, !c.jumps);
    }
}

// The mirror turns every role and puts its home at 640 - x; a flagged
// member keeps its facing. A second mirror only clears the word.
TEST_F(ScriptPinTest, TheMirrorTurnsEveryRoleAndReflectsItsHome) {
    LoadOne("mirror");
    gMonRoles[0].facing = 0;
    gMonRoles[1].facing = 1;
    gManRoles[0].facing = 1;
    gBattleMirrored = 0;
    RunFightScript();
    EXPECT_EQ(gBattleMirrored, 1u);
    EXPECT_EQ(gMonRoles[0].facing, 1u);
    EXPECT_EQ(gMonRoles[1].facing, 0u);
    EXPECT_EQ(gManRoles[0].facing, 0u);
    int16_t x, y;
    gMonRoles[1].GetHomePos(&x, &y);
    EXPECT_EQ(x, 480);
    EXPECT_EQ(y, 260);
    gManRoles[0].GetHomePos(&x, &y);
    EXPECT_EQ(x, 113);
    EXPECT_EQ(y, 287);

    // The mirrored layout lasts until a mirror instruction clears it.
    gBattleMirrored = 0;
    LoadOne("mirror");
    gManRoles[0].facing = 1;
    gManRoles[0].spareFlag = 1;
    RunFightScript();
    EXPECT_EQ(gManRoles[0].facing, 1u);
    gManRoles[0].GetHomePos(&x, &y);
    EXPECT_EQ(x, 113);
}

// Magic and level-ups take member r - 20 and refuse one outside 0..3.
TEST_F(ScriptPinTest, MagicIsLearntByMembersZeroToThreeOnly) {
    const struct {
        const char* line;
        uint32_t learnt;
    } cases[] = {{"addmagic 20 -32768", 1}, {"addmagic 23 -32768", 1}, {"addmagic 24 -32768", 0},
                 {"addmagic 19 -32768", 0}, {"addmagic 0 -32768", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        gMagicLearnt = 0;
        EXPECT_EQ(CallsToFlag9(10), 2);
        EXPECT_EQ(gMagicLearnt, c.learnt);
    }
}

// The frame instructions leave the fight live after their frame; the
// wait keeps it still through its frames.
TEST_F(ScriptPinTest, FrameInstructionsLeaveTheFightLive) {
    for (const char* line : {"frame", "sfx 3", "place 0 10 10", "strong", "dlgoption 4", "takeitem 5 1",
                             "setstatus 0 1", "clearstatus 0 1"}) {
        SCOPED_TRACE(line);
        LoadOne(line);
        gBattleLive = 0;
        RunFightScript();
        EXPECT_EQ(gBattleLive, std::string(line).rfind("dlg", 0) == 0 || std::string(line).rfind("take", 0) == 0 ||
                                           std::string(line) == "strong"
                                   ? 0u
                                   : 1u);
        EXPECT_EQ(FigScriptState().op, 46);
    }
    LoadOne("wait 2");
    gBattleLive = 1;
    RunFightScript();
    EXPECT_EQ(gBattleLive, 0u);
    RunFightScript();
    RunFightScript();
    EXPECT_EQ(gBattleLive, 0u);
    RunFightScript();
    EXPECT_EQ(gBattleLive, 1u);
    EXPECT_EQ(FigScriptState().op, 46);
}

}  // namespace
}  // namespace script_ops

#include "battle/turn/attack_order.h"
#include "battle/role/mon_battle.h"

namespace script_ops {
namespace {

// The staging instructions run their frame with the fight held (no gauge
// moves); the others with it live.
TEST_F(ScriptPinTest, StagingFramesHoldTheGauges) {
    const struct {
        const char* line;
        bool moves;
    } cases[] = {{"frame", false},        {"sfx 3", false},          {"place 1 10 10", false}, {"waittint", false},
                 {"wait 3", false},       {"movehome 1 1 1", false}, {"center 0", false},      {"panx 50 2", false},
                 {"strong", true},        {"iflife 0 1 0 x\nx:", true}, {"takeitem 5 1", true}, {"movey 1 1", true},
                 {"dlgoption 3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        for (AttackOrderEntry& e : gAttackOrder) e = EmptyOrderEntry();
        gCurRole = EmptyOrderEntry();
        Stop = mStop = 0;
        fMenu = 0;
        gBattleLive = 1;
        gMonRoles[0].gauge = 10;
        gMonRoles[0].ready = 0;
        RunFightScript();
        EXPECT_EQ(gMonRoles[0].gauge != 10, c.moves) << gMonRoles[0].gauge;
    }
}

}  // namespace
}  // namespace script_ops
