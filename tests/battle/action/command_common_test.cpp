// The shared steps of the command application, exactly: the music's
// ducking and its return, the command's frame bound and its end, the
// action word's clearing, the performer latch, the hit booking and the
// ripple's release.
#include "base/settings.h"
#include "battle/action/command_common.h"
#include "battle/turn/bookkeeping.h"
#include "media/music.h"
#include "tests/battle/action/action_fixture.h"

namespace {

class CommandCommonPins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        volume_ = gMusicVolume;
    }
    void TearDown() override {
        gMusicVolume = volume_;
        gMusicLevel = -1;
        command::ReleaseActionRipple();
        FreeActionRipple();
        gBattleOptions = 0;
        ActionTest::TearDown();
    }
    uint32_t volume_ = 0;
};

// One frame of ducking: from the settings' level (at most 11) the music
// drops by one a frame while above 5, its volume the level x 127 / 11.
TEST_F(CommandCommonPins, TheMusicDucksOneLevelAFrameDownToFive) {
    struct Case {
        uint32_t settings;
        int32_t level;  // before; -1 not ducked
        int32_t levelAfter;
        int volume;  // the music's volume afterwards (99: untouched)
    };
    const Case cases[] = {
        {11, -1, 10, 115}, {20, -1, 10, 115}, {6, -1, 5, 57}, {5, -1, 5, 99},
        {0, -1, 0, 99},    {11, 7, 6, 69},    {11, 6, 5, 57}, {11, 5, 5, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settings << " from " << c.level);
        gMusicVolume = c.settings;
        gMusicLevel = c.level;
        gMusic.masterVolume = 99;
        command::DuckMusic();
        EXPECT_EQ(gMusicLevel, c.levelAfter);
        EXPECT_EQ(gMusic.masterVolume, c.volume);
    }
}

// The return: the settings' volume (the level at most 11, x 127 / 11) once
// ducked; nothing when not ducked.
TEST_F(CommandCommonPins, TheMusicReturnsToTheSettingsLevel) {
    struct Case {
        uint32_t settings;
        int32_t level;
        int volume;
    };
    for (const Case& c : {Case{11, 6, 127}, Case{8, 5, 92}, Case{30, 5, 127}, Case{0, 5, 0}, Case{11, -1, 99}}) {
        SCOPED_TRACE(testing::Message() << c.settings << " from " << c.level);
        gMusicVolume = c.settings;
        gMusicLevel = c.level;
        gMusic.masterVolume = 99;
        command::RestoreMusic();
        EXPECT_EQ(gMusicLevel, -1);
        EXPECT_EQ(gMusic.masterVolume, c.volume);
    }
}

// A command's frames: a new combatant's command starts from nothing (the
// one before it ended, its action word cleared); up to the bound it runs,
// one frame past it is out with one trace.
TEST_F(CommandCommonPins, TheCommandsFrameBound) {
    gAction.commandActor = 21;
    gAction.commandFrames = 40;
    gAction.fleeRunning = 1;
    gActionFlags = kActionRunning | kActionOver;
    gActionLife = 8;
    EXPECT_FALSE(command::CommandFramesOut(22));
    EXPECT_EQ(gAction.commandActor, 22);
    EXPECT_EQ(gAction.commandFrames, 1u);
    EXPECT_EQ(gAction.fleeRunning, 0u);
    EXPECT_EQ(gActionFlags, 0u);
    EXPECT_EQ(gActionLife, 0);
    gAction.fleeRunning = 1;
    EXPECT_FALSE(command::CommandFramesOut(22));
    EXPECT_EQ(gAction.commandFrames, 2u);
    EXPECT_EQ(gAction.fleeRunning, 1u);
    gAction.commandFrames = uint32_t(kCommandFrameCap) - 1;
    const size_t traces = Traces();
    EXPECT_FALSE(command::CommandFramesOut(22));
    EXPECT_EQ(Traces(), traces);
    EXPECT_TRUE(command::CommandFramesOut(22));
    EXPECT_EQ(Traces(), traces + 1);
    EXPECT_EQ(gAction.commandFrames, uint32_t(kCommandFrameCap) + 1);
}

// The end of a command clears its every stage and closes the hit window.
TEST_F(CommandCommonPins, TheEndOfACommandClearsItsStages) {
    gAction.commandActor = 21;
    gAction.commandFrames = 40;
    gAction.firstFrameDone = 4;
    gStaggerTick = 9;
    gAction.groupStage = 2;
    gAction.timedSkillRunning = 1;
    gAction.fleeRunning = 1;
    gAction.performerDone = 1;
    gAction.chainStriking = 1;
    gAction.summonSlot = 3;
    gMusicLevel = 6;
    gActionWait = 1;
    gActionWaitWord = 0x3;
    command::EndCommand();
    EXPECT_EQ(gAction.commandActor, -1);
    EXPECT_EQ(gAction.commandFrames, 0u);
    EXPECT_EQ(gAction.firstFrameDone, 0u);
    EXPECT_EQ(gStaggerTick, 0u);
    EXPECT_EQ(gAction.groupStage, 0u);
    EXPECT_EQ(gAction.timedSkillRunning, 0u);
    EXPECT_EQ(gAction.fleeRunning, 0u);
    EXPECT_EQ(gAction.performerDone, 0u);
    EXPECT_EQ(gAction.chainStriking, 0u);
    EXPECT_EQ(gAction.summonSlot, -1);
    EXPECT_EQ(gMusicLevel, -1);
    EXPECT_EQ(gActionWait, 0u);
    EXPECT_EQ(gActionWaitWord, 0x2u);
}

// Clearing the action word takes off its three bits only, opens every
// target and empties the totals.
TEST_F(CommandCommonPins, ClearingTheActionWordKeepsItsOtherBits) {
    gActionFlags = kActionRunning | kActionOver | kActionStrikeAll | 0x100u;
    gActionLife = 5;
    gActionSpirit = 6;
    gActionStamina = 7;
    gHitDone[4] = 4;
    gHitLife[4] = 3;
    command::ClearActionWord();
    EXPECT_EQ(gActionFlags, 0x100u);
    EXPECT_EQ(gActionLife, 0);
    EXPECT_EQ(gActionSpirit, 0);
    EXPECT_EQ(gActionStamina, 0);
    EXPECT_TRUE(AllTargetsOpen());
    EXPECT_EQ(gHitLife[4], 0);
}

int gPerformerCalls = 0;
int gPerformerResult = 0;
int CountingPerformer(Role*, Role*, int) {
    ++gPerformerCalls;
    return gPerformerResult;
}

// The performer latch: the performer is called until it reports its end,
// then never again; the latch holds while the action it started runs, and
// gives true (the action word cleared) once that action is over.
TEST_F(CommandCommonPins, ThePerformerLatch) {
    gPerformerCalls = 0;
    gPerformerResult = 0;
    EXPECT_FALSE(command::PerformerDone(nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(command::PerformerDone(CountingPerformer, nullptr, nullptr, 0));
    EXPECT_EQ(gAction.performerDone, 0u);
    EXPECT_EQ(gPerformerCalls, 1);
    gPerformerResult = 1;
    gActionFlags = kActionRunning;
    EXPECT_FALSE(command::PerformerDone(CountingPerformer, nullptr, nullptr, 0));
    EXPECT_EQ(gAction.performerDone, 1u);
    EXPECT_EQ(gPerformerCalls, 2);
    EXPECT_FALSE(command::PerformerDone(CountingPerformer, nullptr, nullptr, 0));
    EXPECT_EQ(gPerformerCalls, 2);
    gActionFlags = kActionRunning | kActionOver | 0x100u;
    gActionLife = 5;
    EXPECT_TRUE(command::PerformerDone(CountingPerformer, nullptr, nullptr, 0));
    EXPECT_EQ(gPerformerCalls, 2);
    EXPECT_EQ(gActionFlags, 0x100u);
    EXPECT_EQ(gActionLife, 0);
    // Without a running action: true at once, the word untouched.
    gActionLife = 5;
    EXPECT_TRUE(command::PerformerDone(CountingPerformer, nullptr, nullptr, 0));
    EXPECT_EQ(gActionLife, 5);
    command::RearmPerformer();
    EXPECT_EQ(gAction.performerDone, 0u);
    EXPECT_TRUE(command::PerformerDone(CountingPerformer, nullptr, nullptr, 0));
    EXPECT_EQ(gPerformerCalls, 3);
}

// The booking of a hit: the target's reaction entry (an enemy by its id, a
// member by its slot), time going on, the amount taken; a down notes the
// target's side's marks and sends the actor back; a member's technique
// gains 2 points, 7 with a down; an enemy's gains nothing.
TEST_F(CommandCommonPins, TheBookingOfAHit) {
    struct Case {
        const char* what;
        bool memberActor;
        bool memberTarget;
        bool technique;
        int32_t amount;
        bool down;
        uint32_t points;
    };
    const Case cases[] = {
        {"a member's hit on an enemy", true, false, false, 100, false, 0},
        {"a member's downing hit on an enemy", true, false, false, 1000, true, 0},
        {"a member's technique", true, false, true, 100, false, 2},
        {"a member's downing technique", true, false, true, 1000, true, 7},
        {"an enemy's hit on a member", false, true, false, 100, false, 0},
        {"an enemy's downing hit on a member", false, true, false, 1000, true, 0},
        {"an enemy's technique", false, true, true, 100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        Member(0, 0, 500);
        ManRole& m = Member(2, 2, 500);
        Enemy(0, 500);
        MonRole& e = Enemy(3, 500);
        m.command = 1;
        e.command = 1;
        Role* actor = c.memberActor ? static_cast<Role*>(&m) : &e;
        Role* target = c.memberTarget ? static_cast<Role*>(&m) : &e;
        Stop = 1;
        gActionLife = c.amount;
        gActionSpirit = 3;
        gActionStamina = 4;
        EXPECT_EQ(command::BookHit(actor, target, c.technique), c.down);
        EXPECT_EQ(gHitApplied, 1u);
        EXPECT_EQ(Stop, 0);
        for (int i = 0; i < kHitTargets; ++i) EXPECT_EQ(gAction.reacted[i], i == (c.memberTarget ? 2 : 3) ? 1u : 0u) << i;
        EXPECT_EQ(Life(*target), c.down ? 0 : 400);
        EXPECT_EQ(gActionLife, 0);
        EXPECT_EQ(gActionSpirit, 0);
        EXPECT_EQ(gActionStamina, 0);
        EXPECT_EQ(gSomeoneDowned, c.down ? 1u : 0u);
        EXPECT_EQ(gFlashRequest, c.down ? 1u : 0u);
        EXPECT_EQ(actor->command, c.down ? 300 : 1);
        EXPECT_EQ(m.battleRecord->techniquePoints, c.points);
        if (c.down && c.memberTarget) {
            EXPECT_EQ(gAction.lastManDowned, 2);
            EXPECT_EQ(gManDyingMark[2], 2);
        } else if (c.down) {
            EXPECT_EQ(gLastDowned, 3);
            EXPECT_EQ(gDyingMark[3], 3);
        } else {
            EXPECT_EQ(gAction.lastManDowned, -1);
        }
    }
}

// The ripple is freed at the action's end unless the battle keeps it; the
// ripple mode is off either way.
TEST_F(CommandCommonPins, TheRippleIsFreedUnlessTheBattleKeepsIt) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        gBattleOptions = keep ? 0x20u : 0u;
        command::CreateActionRipple();
        ASSERT_NE(gAction.ripple, nullptr);
        EXPECT_EQ(gRippleMode, 1u);
        command::ReleaseActionRipple();
        EXPECT_EQ(gRippleMode, 0u);
        EXPECT_EQ(gAction.ripple != nullptr, keep);
        FreeActionRipple();
    }
}

// The enemies standing, within the enemy table.
TEST_F(CommandCommonPins, TheStandingEnemiesAreCounted) {
    EXPECT_EQ(command::CountStandingEnemies(), 0);
    for (int i = 0; i < 3; ++i) Enemy(i);
    EXPECT_EQ(command::CountStandingEnemies(), 3);
    gMonRoles[0].SetOut(1);
    gMonRoles[2].SetOut(1);
    EXPECT_EQ(command::CountStandingEnemies(), 1);
    gBattleMonCount = kMaxMonRoles + 5;
    EXPECT_EQ(command::CountStandingEnemies(), kMaxMonRoles - 2);
}

}  // namespace
