// The frame in which a gauge fills, on both sides, at its bounds: a gauge one
// below full is not ready yet, a gauge at exactly full is; only while time
// runs (the fight live, no turn held, neither stop raised); in slot 0 and in
// the last slot. A ready member plays the ready sound, takes the menus and
// stops time; a ready enemy is queued in silence and stops time.
#include <vector>

#include "base/settings.h"
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class ReadyStepTest : public OpeningOverTest<TickingRoleTest> {
protected:
    void SetUp() override {
        OpeningOverTest<TickingRoleTest>::SetUp();
        savedVolume_ = gSfxVolume;
        gSfxVolume = 7;
    }
    void TearDown() override {
        gSfxVolume = savedVolume_;
        OpeningOverTest<TickingRoleTest>::TearDown();
    }

    // What holds time or the fight in a case.
    struct Gate {
        uint32_t live = 1;
        int32_t current = -1;
        int stop = 0, mstop = 0;
    };
    static void Apply(const Gate& g) {
        gBattleLive = g.live;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = g.current;
        Stop = g.stop;
        mStop = g.mstop;
    }

private:
    uint32_t savedVolume_ = 0;
};

struct MemberCase {
    const char* what;
    int slot;
    int gaugeBelowFull;  // 0: exactly full
    uint32_t member;     // 0: a party role that is no member record's
    bool out, defeated;
    uint32_t live;
    int32_t current;
    int stop, mstop;
    bool ready;
};

TEST_F(ReadyStepTest, AMemberWhoseGaugeIsFullTakesTheMenusWithTheReadySound) {
    const MemberCase cases[] = {
        {"slot 0 full", 0, 0, 1, false, false, 1, -1, 0, 0, true},
        {"slot 0 one below", 0, 1, 1, false, false, 1, -1, 0, 0, false},
        {"last slot full", 9, 0, 1, false, false, 1, -1, 0, 0, true},
        {"last slot one below", 9, 1, 1, false, false, 1, -1, 0, 0, false},
        {"slot 1 full", 1, 0, 1, false, false, 1, -1, 0, 0, true},
        {"no member record", 0, 0, 0, false, false, 1, -1, 0, 0, true},
        {"out", 0, 0, 1, true, false, 1, -1, 0, 0, false},
        {"defeated", 0, 0, 1, false, true, 1, -1, 0, 0, false},
        {"not live", 0, 0, 1, false, false, 0, -1, 0, 0, false},
        {"live 2", 0, 0, 1, false, false, 2, -1, 0, 0, false},
        {"a turn held by enemy 0", 0, 0, 1, false, false, 1, 0, 0, 0, false},
        {"time stopped", 0, 0, 1, false, false, 1, -1, 1, 0, false},
        {"the party's time stopped", 0, 0, 1, false, false, 1, -1, 0, 1, false},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        Enemy(0);
        Enemy(1);
        for (int s = 0; s <= c.slot; ++s) Member(s, s % 4);
        ManRole& m = gManRoles[c.slot];
        const int member = c.slot % 4;
        m.member = c.member;
        m.highlight = 1;
        m.regenPercent3[0] = 10;  // 10 % of 500: 50 back when it is ready
        gMemberStats[member].gauge[0] = 100;
        gMemberStats[member].status = 0;
        m.out = c.out ? 1 : 0;
        m.defeated = c.defeated ? 1 : 0;
        m.gauge = uint16_t(gGaugeFull - c.gaugeBelowFull);
        Apply(Gate{c.live, c.current, c.stop, c.mstop});
        SEL = 0;
        SoundRecorder heard;
        RunPartyMemberStep(c.slot);
        EXPECT_EQ(m.ready, c.ready ? 1u : 0u);
        if (c.ready) {
            ASSERT_EQ(heard.sounds.size(), 1u);
            EXPECT_EQ(heard.sounds[0].id, 44);
            EXPECT_EQ(heard.sounds[0].volume, 7);
            EXPECT_EQ(SEL, 20 + c.slot);
            EXPECT_EQ(Stop, 1);
            EXPECT_EQ(mStop, 1);
            // Only a member's mark on the party panel goes.
            EXPECT_EQ(m.highlight, c.member == 1 ? 0u : 1u);
            EXPECT_EQ(gMemberStats[member].gauge[0], 150);
            EXPECT_EQ(m.shownCursor, 1);
        } else {
            EXPECT_TRUE(heard.sounds.empty());
            EXPECT_EQ(SEL, 0);
            EXPECT_EQ(Stop, c.stop);
            EXPECT_EQ(mStop, c.mstop);
            EXPECT_EQ(m.highlight, 1u);
            // A member down is booked out (its record marked down); none
            // recovers.
            EXPECT_EQ(gMemberStats[member].gauge[0], 100);
            EXPECT_EQ((gMemberStats[member].status & kStatusDown) != 0, c.defeated);
        }
        EXPECT_EQ(m.commandChosen, 0u);
        EXPECT_TRUE(Queue().empty());
        EXPECT_EQ(gCurRole.id, c.current);
        SEL = 0;
    }
}

// The gauge moves only in the frames in which time runs: one below full it
// steps on (by a quarter of the agility, 40), and in a held frame it stays.
TEST_F(ReadyStepTest, AGaugeBelowFullStepsOnlyWhileTimeRuns) {
    const struct {
        const char* what;
        Gate gate;
        int gauge;
    } cases[] = {
        {"time runs", {}, 13 + 10},
        {"not live", {0, -1, 0, 0}, 13},
        {"a turn held", {1, 21, 0, 0}, 13},
        {"time stopped", {1, -1, 1, 0}, 13},
        {"the party's time stopped", {1, -1, 0, 1}, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        Enemy(0);
        ManRole& m = Member(0, 0);
        MonRole& e = Enemy(1);
        m.gauge = 13;
        e.gauge = 13;
        Apply(c.gate);
        RunPartyMemberStep(0);
        RunEnemyStep(1);
        EXPECT_EQ(int(m.gauge), c.gauge);
        EXPECT_EQ(int(e.gauge), c.gauge);
        EXPECT_EQ(m.ready, 0u);
        EXPECT_EQ(e.ready, 0u);
    }
}

struct EnemyCase {
    const char* what;
    int id;
    int gaugeBelowFull;
    uint32_t alreadyReady;
    bool out;
    uint32_t live;
    int32_t current;
    int stop, mstop;
    bool queued;
};

TEST_F(ReadyStepTest, AnEnemyWhoseGaugeIsFullIsQueuedInSilence) {
    const EnemyCase cases[] = {
        {"enemy 0 full", 0, 0, 0, false, 1, -1, 0, 0, true},
        {"enemy 0 one below", 0, 1, 0, false, 1, -1, 0, 0, false},
        {"last enemy full", 19, 0, 0, false, 1, -1, 0, 0, true},
        {"last enemy one below", 19, 1, 0, false, 1, -1, 0, 0, false},
        {"enemy 1 full", 1, 0, 0, false, 1, -1, 0, 0, true},
        {"ready already", 0, 0, 1, false, 1, -1, 0, 0, false},
        {"out", 0, 0, 0, true, 1, -1, 0, 0, false},
        {"not live", 0, 0, 0, false, 0, -1, 0, 0, false},
        {"a turn held by member 0", 0, 0, 0, false, 1, 20, 0, 0, false},
        {"time stopped", 0, 0, 0, false, 1, -1, 1, 0, false},
        {"the party's time stopped", 0, 0, 0, false, 1, -1, 0, 1, false},
    };
    for (const EnemyCase& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        Member(0, 0);
        for (int i = 0; i <= c.id; ++i) Enemy(i);
        MonRole& e = gMonRoles[c.id];
        e.gauge = uint16_t(gGaugeFull - c.gaugeBelowFull);
        e.ready = c.alreadyReady;
        if (c.out) e.out = 1;
        Apply(Gate{c.live, c.current, c.stop, c.mstop});
        SoundRecorder heard;
        RunEnemyStep(c.id);
        EXPECT_TRUE(heard.sounds.empty());
        if (c.queued) {
            ASSERT_EQ(Queue(), std::vector<int>{c.id});
            EXPECT_EQ(gAttackOrder[0].kind, 2);
            EXPECT_EQ(e.ready, 1u);
            EXPECT_EQ(Stop, 1);
            EXPECT_EQ(mStop, 1);
        } else {
            EXPECT_TRUE(Queue().empty());
            EXPECT_EQ(Stop, c.stop);
            EXPECT_EQ(mStop, c.mstop);
        }
        EXPECT_EQ(gCurRole.id, c.current);
        EXPECT_EQ(SEL, 0);
    }
}

// Out-of-range steps touch nothing.
TEST_F(ReadyStepTest, AStepOutsideTheSidesCountsDoesNothing) {
    Member(0, 0);
    Member(1, 1);
    MonRole& e = Enemy(0);
    Enemy(1);
    gManRoles[1].gauge = uint16_t(gGaugeFull);
    e.gauge = uint16_t(gGaugeFull);
    for (int slot : {-1, 2, 10}) {
        SCOPED_TRACE(slot);
        SoundRecorder heard;
        EXPECT_EQ(RunPartyMemberStep(slot), 1);
        EXPECT_TRUE(heard.sounds.empty());
    }
    for (int id : {-1, 2, 20}) {
        SCOPED_TRACE(id);
        RunEnemyStep(id);
    }
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
}

}  // namespace
