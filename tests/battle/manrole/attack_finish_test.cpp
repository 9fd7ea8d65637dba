// The end of a party role's attack: the attack's act blocks (the performer's,
// the fade, the first two hit blocks and the hit block of its slot) are
// emptied and every other block is left; its hit slots, first blend, ready
// flag, special act and attack state go back to their rest; skill 21's bit
// and the strong attack (the role's and the battle's) end; and the plain
// attacks since the last strong one count one more, up to 255.
#include <set>

#include "tests/battle/manrole/man_fixture.h"

namespace {

using AttackFinishPins = ManRoleTest;

TEST_F(AttackFinishPins, EveryFieldGoesBackToRest) {
    struct Case {
        int slot;
        uint8_t plainBefore, plainAfter;
        std::set<int> cleared;
    };
    const Case cases[] = {
        {-1, 0, 1, {1, 3, 6, 7}},    {0, 3, 4, {1, 3, 6, 7}},        {1, 0xFE, 0xFF, {1, 3, 6, 7}},
        {2, 0xFF, 0xFF, {1, 3, 6, 7, 8}}, {7, 0, 1, {1, 3, 6, 7, 13}}, {8, 0, 1, {1, 3, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << ", plain attacks " << int(c.plainBefore));
        ResetBattleServices();
        ManRole& r = Member(0, 0);
        for (int i = 0; i < kRoleActBlocks; ++i) r.acts[i].rec.act = 100 + i;
        for (int32_t& s : r.hitSlots) s = 3;
        r.blend[0] = -20;
        r.blend[1] = 9;
        r.blend[2] = 11;
        r.ready = 1;
        r.specialAct = 7;
        r.attackStarted = 1;
        r.attackHitPhase = 1;
        r.attackFrames = 12;
        r.attackAppeared = 2;
        r.skillBits = 0x81;
        r.strongAttack = 1;
        gStrongAttack = 1;
        gManBattle.plainAttacks = c.plainBefore;
        EXPECT_EQ(r.FinishAttack(c.slot), 1);
        for (int i = 0; i < kRoleActBlocks; ++i) {
            SCOPED_TRACE(testing::Message() << "block " << i);
            EXPECT_EQ(r.acts[i].rec.act, c.cleared.count(i) ? 0 : 100 + i);
        }
        for (int32_t s : r.hitSlots) EXPECT_EQ(s, -1);
        EXPECT_EQ(r.blend[0], 0);
        EXPECT_EQ(r.blend[1], 9);
        EXPECT_EQ(r.blend[2], 11);
        EXPECT_EQ(r.ready, 0u);
        EXPECT_EQ(r.specialAct, 0u);
        EXPECT_EQ(r.attackStarted, 0);
        EXPECT_EQ(r.attackHitPhase, 0);
        EXPECT_EQ(r.attackFrames, 0);
        EXPECT_EQ(r.attackAppeared, 0);
        EXPECT_EQ(r.skillBits, 0x80u);
        EXPECT_EQ(r.strongAttack, 0);
        EXPECT_EQ(gStrongAttack, 0u);
        EXPECT_EQ(gManBattle.plainAttacks, c.plainAfter);
    }
}

}  // namespace
