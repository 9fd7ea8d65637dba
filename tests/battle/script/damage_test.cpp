// The scripted damage (79): a member's life, spirit and stamina move by the
// three words and the hurt number shows the first; an enemy's number heals.
#include "tests/battle/script/script_trace_fixture.h"

#include "world/party/member_stats.h"

namespace script_trace {
namespace {

// Life moves against the first word and spirit and stamina with the other two, each held within 0
// and its max; the number shows the first word's size. "damage 20 -30 5 4" gives life 200+30
// capped at 200, spirit 20+5=25, stamina 20+4=24, shown 30; 1234 floors life at 0.
TEST_F(TraceTest, AScriptedDamageMovesAMembersGaugesAndShowsItsNumber) {
    const struct {
        const char* line;
        int16_t life, spirit, stamina;
        int32_t shown;
    } cases[] = {{"damage 20 50 -7 -3", 150, 13, 17, 50},
                 {"damage 20 -30 5 4", 200, 25, 24, 30},
                 {"damage 20 0 30 30", 200, 40, 30, 0},
                 {"damage 20 1234 0 0", 0, 20, 20, 1234}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Every case starts from the same four members: life 200 of 200, spirit 20 of 40, stamina
        // 20 of 30.
        for (int m = 0; m < 4; ++m) {
            gMemberStats[m] = MemberStats{};
            gMemberStats[m].gauge[0] = gMemberStats[m].gaugeMax[0] = 200;
            gMemberStats[m].gauge[1] = gMemberStats[m].gauge[2] = 20;
            gMemberStats[m].gaugeMax[1] = 40;
            gMemberStats[m].gaugeMax[2] = 30;
            gMemberStats[m].stat[3] = 30;
        }
        LoadOne(c.line);
        // Role 20 is the first party role, gManRoles[0].
        ManRole& m = gManRoles[0];
        EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
        int32_t life = 0, lifeMax = 0;
        m.GetRoleLife(&life, &lifeMax);
        EXPECT_EQ(life, c.life);
        int16_t max = 0, cur = 0;
        m.GetRoleSpirit(&max, &cur);
        EXPECT_EQ(cur, c.spirit);
        m.GetRoleStamina(&max, &cur);
        EXPECT_EQ(cur, c.stamina);
        EXPECT_EQ(m.IsHurtMarked(), 1u);
        // Exactly one number is queued, drawn with sprite 9097 and carrying the amount.
        ASSERT_EQ(m.shownCursor, 1);
        EXPECT_EQ(m.shown[0].sprite, 9097);
        EXPECT_EQ(m.shown[0].Amount(), c.shown);
        EXPECT_EQ(m.numberPending, 1u);
    }
}

// On an enemy the first word adds to life (100+40=140), and no number, pending flag or hurt mark
// appears; enemy 0 keeps its life.
TEST_F(TraceTest, AScriptedDamageHealsAnEnemyAndShowsNothing) {
    LoadOne("damage 1 40 -9 -9");
    gMonRoles[1].SetMonLife(100);
    EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
    EXPECT_EQ(gMonRoles[1].MonLife(), 140u);
    EXPECT_EQ(gMonRoles[1].shownCursor, 0);
    EXPECT_EQ(gMonRoles[1].numberPending, 0u);
    EXPECT_EQ(gMonRoles[1].IsHurtMarked(), 0u);
    EXPECT_EQ(gMonRoles[0].MonLife(), uint32_t(fight_scene::kSlimeLife));
}

}  // namespace
}  // namespace script_trace
