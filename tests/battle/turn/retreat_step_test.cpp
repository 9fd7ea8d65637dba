// The party's retreat roll at its bounds: it weighs the highest level among
// the standing enemies (at least 1) once every standing member proper has
// turned away; a success sets the standing members acting and counts the
// fighting party; a failure gives time back with the refusal sound.
#include <vector>

#include "base/settings.h"
#include "battle/battle_start.h"
#include "battle/role/mon_record.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/turn/retreat_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

// The sound effects at volume 5.
class RetreatStepTest : public RetreatTest {
protected:
    void SetUp() override {
        RetreatTest::SetUp();
        savedVolume_ = gSfxVolume;
        gSfxVolume = 5;
    }
    void TearDown() override {
        gSfxVolume = savedVolume_;
        RetreatTest::TearDown();
    }

private:
    uint32_t savedVolume_ = 0;
};

TEST_F(RetreatStepTest, TheRollWeighsTheHighestStandingEnemyLevel) {
    struct Case {
        const char* what;
        uint8_t level;         // both members'
        uint16_t enemyLevel[2];
        int outEnemy;          // -1 none
        bool leaves;
    };
    // Every roll is 99: only a sure roll (13 levels or more above) succeeds.
    const Case cases[] = {
        {"level 0 counts as 1: 13 above", 14, {0, 0}, -1, true},
        {"level 0 counts as 1: 12 above", 13, {0, 0}, -1, false},
        {"13 above the highest", 18, {5, 2}, -1, true},
        {"12 above the highest", 17, {2, 5}, -1, false},
        {"an out enemy does not count", 14, {5, 1}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field(c.level, {c.enemyLevel[0], c.enemyLevel[1]}, false);
        if (c.outEnemy >= 0) gMonRoles[c.outEnemy].out = 1;
        gRetreatState = kRetreatAsked;
        SEL = 21;
        ScriptRandom(std::vector<int>(40, 99));
        SoundRecorder heard;
        UntilDecided(2);
        if (c.leaves) {
            EXPECT_EQ(gRetreatState, kRetreatUnderWay);
            EXPECT_EQ(gRetreatCount, 2);
            EXPECT_EQ(SEL, 0);
            EXPECT_EQ(gManRoles[0].acting, 1u);
            EXPECT_EQ(gManRoles[1].acting, 1u);
            EXPECT_EQ(Stop, 1);
            EXPECT_TRUE(heard.sounds.empty());
        } else {
            EXPECT_EQ(gRetreatState, 0);
            EXPECT_EQ(gRetreatCount, 1);
            EXPECT_EQ(SEL, 21);
            EXPECT_EQ(gManRoles[0].acting, 0u);
            EXPECT_EQ(gManRoles[1].acting, 0u);
            EXPECT_EQ(Stop, 0);
            EXPECT_EQ(mStop, 0);
            ASSERT_EQ(heard.sounds.size(), 1u);
            EXPECT_EQ(heard.sounds[0].id, 140);
            EXPECT_EQ(heard.sounds[0].volume, 5);
        }
        SEL = 0;
    }
}

// The roll waits only for the standing members proper; a sure success sets
// the standing members acting (not the spirit, not a member out) and counts
// the fighting party without the spirit.
TEST_F(RetreatStepTest, ASuccessCountsTheFightingPartyWithoutTheSpirit) {
    gOpeningSlot = 0x80;
    gBattleStart.spiritFlags = 1 | (2u << 16);
    Member(0, 0).stats->level = 40;
    ManRole& out = Member(1, 1);
    out.stats->level = 40;
    out.out = 1;
    ManRole& g = Member(2, 2);
    g.member = 0;
    g.spirit = 1;
    Member(3, 3).stats->level = 40;
    MonRole& e = Enemy(0);
    SetObjWordAt(e.objRecord, mon::kLevel, 3);
    gRetreatState = kRetreatAsked;
    UntilDecided(4);
    EXPECT_EQ(gRetreatState, kRetreatUnderWay);
    EXPECT_EQ(gRetreatCount, 3);  // four party roles less the spirit
    EXPECT_EQ(gManRoles[0].acting, 1u);
    EXPECT_EQ(out.acting, 0u);
    EXPECT_EQ(g.acting, 0u);
    EXPECT_EQ(gManRoles[3].acting, 1u);
}

}  // namespace
