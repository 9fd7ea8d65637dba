// The main acts of codes 4 and 500 by the events of their frames: the act's
// tint starts only on a frame that raises both 0x8 and 0x400; code 500's
// effect runs from an 0x8 alone.
#include <functional>

#include "battle/action/performers.h"
#include "battle/battle_state.h"
#include "battle/hud/accumulator.h"
#include "battle/manrole/man_battle.h"
#include "battle/manrole/perform_steps.h"
#include "battle/screen/battle_tint.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

using namespace perform;

constexpr uint16_t kActorSet = 1;
constexpr uint16_t kFollowSet = 20;  // act 0: three frames
enum : int { kNoEvent = 70, kEffectOnly = 71, kTintOnly = 72, kBoth = 73, kDashStart = 74, kHitOnly = 75 };

class PerformPinsTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Pack("all_char.act", {{kActorSet, Entry({{kNoEvent, "SD 0 PA 0 ED PA 1 ED PA 2 O2"},
                                                 {kEffectOnly, "SD 0 PA 0 ED PA 1 AT 8 ED PA 2 O2"},
                                                 {kTintOnly, "SD 0 PA 0 ED PA 1 AT 0x400 ED PA 2 O2"},
                                                 {kBoth, "SD 0 PA 0 ED PA 1 AT 0x408 ED PA 2 O2"},
                                                 {kDashStart, "SD 0 PA 0 ED PA 1 AT 0x108 ED PA 2 O2"},
                                                 {kHitOnly, "SD 0 PA 0 ED PA 1 AT 1 ED PA 2 O2"},
                                                 {kSkillAct, "SD 0 PA 0 ED PA 1 ED PA 2 O2"},
                                                 {kThrowAct, "SD 0 PA 0 ED PA 1 ED PA 2 O2"},
                                                 {kStealAct, "SD 0 PA 0 ED PA 1 ED PA 2 O2"},
                                                 {kSkill24Act, "SD 0 PA 0 ED PA 1 ED PA 2 O2"}})},
                              {kFollowSet, Entry({{0, "SD 0 PA 0 ED PA 1 ED PA 2 O2"}})}});
    }
    ManRole& Actor(int act) {
        ManRole& m = Member(0, 0);
        m.spriteSet = kActorSet;
        m.command = 4;
        m.skillAmount = 100;
        m.performPhase = 0;
        m.actParam = uint16_t(act);
        return m;
    }
    static int Run(const std::function<int()>& step, int limit = 100) {
        for (int call = 1; call <= limit; ++call)
            if (step() == 1) return call;
        return 0;
    }
};

TEST_F(PerformPinsTest, TheActsTintStartsOnlyWithBothEvents) {
    struct Case {
        int act;
        bool tint, effect;
    };
    const Case cases[] = {{kNoEvent, false, false},
                          {kEffectOnly, false, true},
                          {kTintOnly, false, false},
                          {kBoth, true, true}};
    for (const Case& c : cases) {
        for (const int code : {4, 500}) {
            SCOPED_TRACE(testing::Message() << "act " << c.act << ", code " << code);
            ResetBattleServices();
            ManRole& m = Actor(c.act);
            MonRole& e = Enemy(1, 5000, 0);
            ScriptRandom({});
            gActionFlags = 0;
            gTintFadeBack = 0;
            if (code == 4) {
                EXPECT_EQ(Run([&] { return m.RunCode4Act(&e); }), 3);
            } else {
                // Code 500 waits for the battle to end an effect it raised.
                EXPECT_EQ(m.RunCode500Act(&e), 0);
                EXPECT_EQ(m.RunCode500Act(&e), 0);
                EXPECT_EQ(gActionFlags & kActionRunning, c.effect ? kActionRunning : 0u);
                const int r = m.RunCode500Act(&e);
                EXPECT_EQ(r, c.effect ? 0 : 1);
                if (c.effect) {
                    EXPECT_EQ(m.RunCode500Act(&e), 0);
                    gActionFlags |= kActionOver;
                    EXPECT_EQ(m.RunCode500Act(&e), 1);
                }
            }
            EXPECT_EQ(gTintFadeBack, c.tint ? 1 : 0);
        }
    }
}

// A dash (code 400) whose act raises no dash ends with its act: its frames,
// one more plain attack counted and the strong attack dropped.
TEST_F(PerformPinsTest, ADashWithoutItsDashEventEndsWithItsAct) {
    for (const int act : {kNoEvent, kEffectOnly}) {
        SCOPED_TRACE(act);
        ResetBattleServices();
        ResetManBattle();
        ManRole& m = Actor(act);
        MonRole& e = Enemy(1, 5000, 0);
        gStrongAttack = 1;
        EXPECT_EQ(Run([&] { return m.RunCode400Act(&e, 0); }), 3);
        EXPECT_EQ(gManBattle.plainAttacks, 1);
        EXPECT_EQ(gStrongAttack, 0u);
        EXPECT_EQ(m.slideOffset, 0);
        EXPECT_EQ(m.performPhase, 0);
        EXPECT_EQ(e.shownCursor, 0);
    }
}

// Every performer marks its role as acting from its first frame; skill 24
// gives the mark back when it ends.
TEST_F(PerformPinsTest, ThePerformersMarkTheRoleActing) {
    struct Case {
        const char* what;
        std::function<int(ManRole&, Role*)> step;
        uint32_t actingAfter;
    };
    const Case cases[] = {
        {"skill", [](ManRole& m, Role* t) { return m.RunSkillAct(t, 0); }, 1},
        {"strike on all", [](ManRole& m, Role*) { return m.RunStrikeAllAct(0); }, 1},
        {"throw", [](ManRole& m, Role* t) { return m.RunThrowAct(t); }, 1},
        {"steal", [](ManRole& m, Role* t) { return m.RunStealAct(t); }, 1},
        {"skill 24", [](ManRole& m, Role* t) { return m.RunSkill24Act(t); }, 0},
        {"code 4", [](ManRole& m, Role* t) { return m.RunCode4Act(t); }, 1},
        {"code 500", [](ManRole& m, Role* t) { return m.RunCode500Act(t); }, 1},
        {"code 400", [](ManRole& m, Role* t) { return m.RunCode400Act(t, 0); }, 1},
        {"code 402", [](ManRole& m, Role* t) { return m.RunCode402Act(t); }, 1},
        {"code 405", [](ManRole& m, Role* t) { return m.RunCode405Act(t); }, 1},
        {"code 406", [](ManRole& m, Role* t) { return m.RunCode406Act(t); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Actor(kNoEvent);
        MonRole& e = Enemy(1, 5000, 0);
        m.acting = 0;
        EXPECT_EQ(c.step(m, &e), 0);
        EXPECT_EQ(m.acting, 1u);
        EXPECT_GT(Run([&] { return c.step(m, &e); }), 0);
        EXPECT_EQ(m.acting, c.actingAfter);
    }
}

// A thrown hit that shows no number (an action of no effect) puts nothing
// on the target and adds nothing to the running total.
TEST_F(PerformPinsTest, AThrowWithoutANumberShowsNothing) {
    Pack("all_char.act", {{kActorSet, Entry({{kThrowAct, "SD 0 PA 0 ED PA 1 AT 1 ED PA 2 O2"}})}});
    ManRole& m = Actor(kNoEvent);
    MonRole& e = Enemy(1, 5000, 0);
    m.command = 27;
    m.action.flags = 0x4000;  // no effect
    ScriptRandom({});
    EXPECT_GT(Run([&] { return m.RunThrowAct(&e); }), 0);
    EXPECT_EQ(e.shownCursor, 0);
    EXPECT_EQ(m.performHits, 1);  // the hit is counted, its number is not shown
    EXPECT_EQ(gAccumTotal, 0);
}

// The dash slides out from the role's place whatever offset an earlier
// slide left: 10 a frame, away from the side the role faces.
TEST_F(PerformPinsTest, TheDashSlidesOutFromTheRolesPlace) {
    for (const uint32_t facing : {0u, 1u}) {
        SCOPED_TRACE(facing);
        ResetBattleServices();
        ManRole& m = Actor(kDashStart);
        m.SetRoleFacing(facing);
        MonRole& e = Enemy(1, 5000, 0);
        m.slideOffset = 70;
        EXPECT_EQ(m.RunCode400Act(&e, 0), 0);
        EXPECT_EQ(m.RunCode400Act(&e, 0), 0);
        EXPECT_EQ(m.slideOffset, facing == 1 ? -10 : 10);
        EXPECT_EQ(m.RunCode400Act(&e, 0), 0);
        EXPECT_EQ(m.slideOffset, facing == 1 ? -20 : 20);
    }
}

// The magic of code 409 marks its role acting from its first frame too.
TEST_F(PerformPinsTest, Code409MarksTheRoleActing) {
    ManRole& m = Actor(kNoEvent);
    MonRole& e = Enemy(1, 5000, 0);
    m.acting = 0;
    EXPECT_EQ(m.RunCode409Act(&e), 0);
    EXPECT_EQ(m.acting, 1u);
}

// A dash's hit whose follow-up act cannot be played is traced once and the
// dash still ends with its act.
TEST_F(PerformPinsTest, ADashHitWithoutItsFollowUpActIsTracedOnce) {
    ManRole& m = Actor(kHitOnly);
    MonRole& e = Enemy(1, 5000, 0);
    m.action.followUp = 9999;
    ScriptRandom({});
    const size_t traces = HeadlessTraces().size();
    EXPECT_EQ(Run([&] { return m.RunCode400Act(&e, 0); }), 3);
    EXPECT_EQ(HeadlessTraces().size(), traces + 1);
    EXPECT_EQ(e.shownCursor, 1);
}

// The skill performer of the command table plays the throw for code 27
// (its hit shown on the target) and the weapon skill's act for the others.
TEST_F(PerformPinsTest, TheSkillPerformerThrowsForCode27) {
    Pack("all_char.act", {{kActorSet, Entry({{kThrowAct, "SD 0 PA 0 ED PA 1 AT 1 ED PA 2 O2"},
                                             {kSkillAct, "SD 0 PA 0 ED PA 1 ED PA 2 ED PA 3 O2"}})}});
    UseDefaultPerformers();
    for (const int code : {27, 28, 40}) {
        SCOPED_TRACE(code);
        ResetBattleServices();
        ManRole& m = Actor(kNoEvent);
        m.command = uint16_t(code);
        MonRole& e = Enemy(1, 5000, 0);
        ScriptRandom({});
        EXPECT_EQ(Run([&] { return gPerformers.skill(&m, &e, code); }), code == 27 ? 3 : 4);
        EXPECT_EQ(e.shownCursor, code == 27 ? 1 : 0);
    }
}

// Code 4's hit starts the action's follow-up on the target, and the act
// ends only when the follow-up (three frames from the hit on frame 2) has
// played too.
TEST_F(PerformPinsTest, Code4sHitStartsTheActionsFollowUp) {
    for (const uint16_t follow : {uint16_t(0), kFollowSet}) {
        SCOPED_TRACE(follow);
        ResetBattleServices();
        ManRole& m = Actor(kHitOnly);
        MonRole& e = Enemy(1, 5000, 0);
        m.action.followUp = follow;
        ScriptRandom({});
        EXPECT_EQ(Run([&] { return m.RunCode4Act(&e); }), follow != 0 ? 4 : 3);  // the follow-up: frames 2 to 4
        EXPECT_EQ(e.shownCursor, 1);
        EXPECT_EQ(m.performHits, 1);
    }
}

}  // namespace
