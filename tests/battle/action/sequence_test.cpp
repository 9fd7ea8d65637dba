// The sequence action frame by frame: the frame each target's hit act
// starts by the stagger delay, the enemies that are out passed over by a
// party actor, the end by the count of hits the turn needs or by every
// started target done, and the downs it counts.
#include <array>

#include "tests/battle/action/action_fixture.h"

namespace {

// A hit act over after two calls per target; it gathers 100 on its last
// call and notes the frame each target started and ended.
struct SeqHit {
    int frame = 0;
    int frames = 2;
    int32_t amount = 100;
    std::array<int, kHitTargets> calls{};
    std::array<int, kHitTargets> start{};
    std::array<int, kHitTargets> end{};
};
SeqHit gSeq;

int SeqTargetHit(Role*, Role*, int, int slot) {
    if (gSeq.calls[size_t(slot)]++ == 0) gSeq.start[size_t(slot)] = gSeq.frame;
    if (gSeq.calls[size_t(slot)] < gSeq.frames) return 0;
    gHitLife[slot] += gSeq.amount;
    gSeq.end[size_t(slot)] = gSeq.frame;
    return 1;
}

class SequencePins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        gSeq = SeqHit{};
        gPerformers.targetHit = SeqTargetHit;
    }
    static int RunToEnd(int limit = 50) {
        for (int n = 1; n <= limit; ++n) {
            gSeq.frame = n;
            if (RunCurrentAction() == 1) return n;
        }
        return -1;
    }
};

TEST_F(SequencePins, APartyActorsSequenceOnTheEnemies) {
    struct Case {
        const char* what;
        int delay;
        int outEnemy;  // -1 none
        int alk;
        int32_t amount;
        std::array<int, 3> start;  // the frame each enemy's act started (0 never)
        int endFrame;
        std::array<uint32_t, 3> life;
        uint32_t downs;
    };
    const Case cases[] = {
        {"a delay of 1", 1, -1, 3, 100, {1, 2, 3}, 4, {900, 900, 900}, 0},
        {"a delay of 2", 2, -1, 3, 100, {1, 3, 5}, 6, {900, 900, 900}, 0},
        {"a delay of 0", 0, -1, 3, 100, {1, 2, 3}, 4, {900, 900, 900}, 0},
        {"the first enemy out", 2, 0, 3, 100, {0, 1, 3}, 4, {1000, 900, 900}, 0},
        {"the middle enemy out", 2, 1, 3, 100, {1, 0, 3}, 4, {900, 1000, 900}, 0},
        {"the last enemy out", 2, 2, 3, 100, {1, 3, 0}, 5, {900, 900, 1000}, 0},
        {"the last enemy out, two hits needed", 2, 2, 2, 100, {1, 3, 0}, 4, {900, 900, 1000}, 0},
        {"one hit needed", 1, -1, 1, 100, {1, 2, 0}, 2, {900, 1000, 1000}, 0},
        {"no count needed", 1, -1, 0, 100, {1, 2, 3}, 4, {900, 900, 900}, 0},
        {"every hit downs", 1, -1, 3, 1000, {1, 2, 3}, 4, {0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        gSeq = SeqHit{};
        gSeq.amount = c.amount;
        Member(0, 0);
        for (int i = 0; i < 3; ++i) Enemy(i, 1000);
        if (c.outEnemy >= 0) gMonRoles[c.outEnemy].SetOut(1);
        Turn(20, 0, 1, 0, c.alk);
        gStaggerDelay = c.delay;
        gActionFlags = kActionRunning;
        EXPECT_EQ(RunToEnd(), c.endFrame);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(gSeq.start[size_t(i)], c.start[size_t(i)]) << i;
            EXPECT_EQ(gMonRoles[i].MonLife(), c.life[size_t(i)]) << i;
        }
        EXPECT_EQ(gDownCount, c.downs);
        EXPECT_EQ(AllHit, 0);
        EXPECT_EQ(gRetreatCount, 0u);
        EXPECT_TRUE(AllTargetsOpen());
    }
}

// An enemy's sequence on the party: no member is passed over when it
// starts (an out member is skipped when its act would run), the count of
// hits it needs is the enemies' own (ALk1), and it counts no downs.
TEST_F(SequencePins, AnEnemysSequenceOnTheParty) {
    struct Case {
        const char* what;
        int outMember;
        int alk1;
        std::array<int, 3> start;
        int endFrame;
        std::array<int32_t, 3> life;
    };
    const Case cases[] = {
        {"none out", -1, 3, {1, 3, 5}, 6, {400, 400, 400}},
        {"the first out", 0, 3, {0, 3, 5}, 6, {0, 400, 400}},
        {"two hits needed", -1, 2, {1, 3, 0}, 4, {400, 400, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        gSeq = SeqHit{};
        gSeq.amount = 100;
        for (int i = 0; i < 3; ++i) Member(i, i, 500);
        if (c.outMember >= 0) {
            gManRoles[c.outMember].SetOut(1);
            gManRoles[c.outMember].baseStats->gauge[0] = 0;
        }
        Enemy(0, 1000);
        Turn(0, 0, 1, 0, 9);
        ALk1 = c.alk1;
        gStaggerDelay = 2;
        gActionFlags = kActionRunning;
        EXPECT_EQ(RunToEnd(), c.endFrame);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(gSeq.start[size_t(i)], c.start[size_t(i)]) << i;
            EXPECT_EQ(Life(gManRoles[i]), c.life[size_t(i)]) << i;
        }
        EXPECT_EQ(gDownCount, 0u);
    }
}

// The count of started targets stops at the side's count: the last enemy
// out is passed over without counting past it, while the others' acts
// still run.
TEST_F(SequencePins, TheStartedCountStopsAtTheSidesCount) {
    Member(0, 0);
    for (int i = 0; i < 3; ++i) Enemy(i, 1000);
    gMonRoles[2].SetOut(1);
    Turn(20, 0, 1, 0, 3);
    gStaggerDelay = 1;
    gSeq.frames = 5;
    gActionFlags = kActionRunning;
    const uint16_t started[] = {1, 2, 3, 3, 3};
    for (int n = 1; n <= 5; ++n) {
        gSeq.frame = n;
        ASSERT_EQ(RunCurrentAction(), 0) << n;
        EXPECT_EQ(gRetreatCount, started[n - 1]) << n;
    }
    gSeq.frame = 6;
    EXPECT_EQ(RunCurrentAction(), 1);
    EXPECT_EQ(gSeq.calls[2], 0);
}

}  // namespace
