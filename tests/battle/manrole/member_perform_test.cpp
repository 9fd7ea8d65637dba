// The member performances of the special actions, frame by frame: each
// performer's draws (the main act at the member, its shadow, the effect at
// the target or over the screen), its sounds and its words, to its end.
#include "tests/battle/manrole/perform_trace.h"

namespace perform_trace {
namespace {

using namespace perform;

// Every act of the member: four frames (picture 1: 0, 1, 0, 1), sound 77 on
// the first, hits (0x1) on the second. The effects: three frames of picture
// 6001 (0, 1, 0), sound 88 on the second.
constexpr const char* kMemberAct = "SD 0 XY 4 40 RF 1 PA 0 WV 77 ED PA 1 AT 1 ED PA 0 ED PA 1 O2";
constexpr const char* kEffectAct = "SD 0 XY 5 10 RF 6001 PA 0 ED PA 1 WV 88 ED PA 0 O2";
constexpr uint16_t kEffect = 6010;

class MemberPerformPins : public PerformTraceTest {
protected:
    void SetUp() override {
        PerformTraceTest::SetUp();
        std::map<int, const char*> acts;
        // Every act code the performers look up gets the same four-frame member act, so the traces
        // of the different performers differ only in how each one plays it, where it plays it and
        // what it adds around it.
        for (const int act : {kGuardAct, kThrowAct, 46, 47, kStealAct, kSkillAct, kPoseAct, kSkill24Act}) acts[act] = kMemberAct;
        Acts(acts);
        // The skill and strike effect (kEffect), the throw's impact set and the fusion set all get
        // kEffectAct as their act 0. This is why the throw and the fusion also draw picture 6001.
        Effects({{kEffect, {{0, kEffectAct}}}, {kThrowImpactSet, {{0, kEffectAct}}}, {kFusionSet, {{0, kEffectAct}}}});
    }
    // Gets the member ready to perform with enemy 0 placed at 100,300 and an empty random script.
    // It is called again at the start of each block, so every block sets up its actor before it
    // traces.
    ManRole& Performer() {
        ManRole& m = Actor();
        MonRole& e = PlacedEnemy(0, 100, 300);
        (void)e;
        ScriptRandom({});
        return m;
    }
    // Always enemy slot 0, the one Performer places.
    MonRole& Target() { return gMonRoles[0]; }
    // The returned lambda holds m and this by reference, so it must not be called after the role
    // or the fixture is gone. It adds the target's shownCursor to the words, shown as "sh".
    std::function<std::string()> WordsOf(const ManRole& m) {
        return [&m, this] { return Words(m) + " sh" + std::to_string(Target().shownCursor); };
    }
};

TEST_F(MemberPerformPins, TheSkillActWithAndWithoutItsEffect) {
    {
        ManRole& m = Performer();
        // With a target, the effect is drawn at 95,290, which is 5 left of and 10 above the target
        // at 100,300. Its sound 88 pans -48, on the target's side. The phase goes from 1 to 3 once
        // the effect runs. The skill act leaves h and sh at 0, even though the member's second
        // frame raises 0x1.
        ExpectTrace(Trace([&] { return m.RunSkillAct(&Target(), kEffect); }, WordsOf(m)), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@95,290/1/0 | ph3 fr2 ct0 h0 a1 sh0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 d6001.1@95,290/1/0 s88.7.-48 | ph3 fr3 ct0 h0 a1 sh0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@95,290/1/0 | ph0 fr0 ct0 h0 a1 sh0",
                });
    }
    {
        ManRole& m = Performer();
        // With effect 0 the phase stays 1 and only the member's four frames play. The act still
        // ends on the fourth call.
        ExpectTrace(Trace([&] { return m.RunSkillAct(&Target(), 0); }, WordsOf(m)), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph1 fr2 ct0 h0 a1 sh0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph1 fr3 ct0 h0 a1 sh0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph0 fr0 ct0 h0 a1 sh0",
                });
    }
    {
        ManRole& m = Performer();
        // With no target, the effect plays at the member's own place, 500,300, so it is drawn at
        // 495,290. Its sound pans +48, like the member's.
        ExpectTrace(Trace([&] { return m.RunSkillAct(nullptr, kEffect); }, WordsOf(m)), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@495,290/1/0 | ph3 fr2 ct0 h0 a1 sh0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 d6001.1@495,290/1/0 s88.7.48 | ph3 fr3 ct0 h0 a1 sh0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@495,290/1/0 | ph0 fr0 ct0 h0 a1 sh0",
                });
    }
}

TEST_F(MemberPerformPins, TheStrikeOnAllWithAndWithoutItsEffect) {
    {
        ManRole& m = Performer();
        // The effect over the screen is drawn at -5,-10: the XY offset taken from the origin, not
        // from any role.
        ExpectTrace(Trace([&] { return m.RunStrikeAllAct(kEffect); }, WordsOf(m)), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@-5,-10/1/0 | ph3 fr2 ct0 h0 a1 sh0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 d6001.1@-5,-10/1/0 s88.7.-48 | ph3 fr3 ct0 h0 a1 sh0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@-5,-10/1/0 | ph0 fr0 ct0 h0 a1 sh0",
                });
    }
    {
        ManRole& m = Performer();
        // With no effect, the strike ends on its second call, the frame that raises 0x1. The
        // member's last two frames are not played.
        ExpectTrace(Trace([&] { return m.RunStrikeAllAct(0); }, WordsOf(m)), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph0 fr0 ct0 h0 a1 sh0",
                });
    }
}

TEST_F(MemberPerformPins, TheThrowTheTheftSkill24AndThePose) {
    {
        ManRole& m = Performer();
        // The throw plays the impact set at the target. On the second frame it counts the hit (h1)
        // and moves the target's cursor to 1 (sh1).
        ExpectTrace(Trace([&] { return m.RunThrowAct(&Target()); }, WordsOf(m)), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@95,290/1/0 | ph3 fr2 ct0 h1 a1 sh1",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 d6001.1@95,290/1/0 s88.7.-48 | ph3 fr3 ct0 h1 a1 sh1",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@95,290/1/0 | ph0 fr0 ct0 h1 a1 sh1",
                });
    }
    {
        ManRole& m = Performer();
        // The steal plays the member's act at x 84, 400 to the left of the usual 484 and near the
        // target at 100. Its sound pans -48. The sh1 seen from the first frame, here and in the
        // blocks below, is the cursor the throw left; none of these performers moves it.
        ExpectTrace(Trace([&] { return m.RunStealAct(&Target()); }, WordsOf(m)), {
        "0: d1.0@84,287/13/0t-6,-6,-6 d1.0@84,260/1/0 s77.7.-48 | ph1 fr1 ct0 h0 a1 sh1",
        "0: d1.1@84,287/13/0t-6,-6,-6 d1.1@84,260/1/0 | ph1 fr2 ct0 h0 a1 sh1",
        "0: d1.0@84,287/13/0t-6,-6,-6 d1.0@84,260/1/0 | ph1 fr3 ct0 h0 a1 sh1",
        "1: d1.1@84,287/13/0t-6,-6,-6 d1.1@84,260/1/0 | ph0 fr0 ct0 h0 a1 sh1",
                });
    }
    {
        ManRole& m = Performer();
        // Sets the acting mark first, so the a0 on the last frame shows that skill 24 gives the
        // mark back.
        m.acting = 1;
        ExpectTrace(Trace([&] { return m.RunSkill24Act(&Target()); }, WordsOf(m)), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh1",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph1 fr2 ct0 h0 a1 sh1",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph1 fr3 ct0 h0 a1 sh1",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph0 fr0 ct0 h0 a0 sh1",
                });
    }
    {
        ManRole& m = Performer();
        // The queued pose never marks the member acting: a stays 0 throughout.
        ExpectTrace(Trace([&] { return m.RunQueuedPoseAct(); }, WordsOf(m)), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr1 ct0 h0 a0 sh1",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph1 fr2 ct0 h0 a0 sh1",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph1 fr3 ct0 h0 a0 sh1",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph0 fr0 ct0 h0 a0 sh1",
                });
    }
}

TEST_F(MemberPerformPins, TheFusionZoomsOutOfTheMemberThenPlaysItsAct) {
    ManRole& m = Performer();
    // The fusion partner at 450,250. The effect is drawn at 445,240, the same -5,-10 offset as the
    // others, and the partner's facing of 1 does not move it.
    ManRole& other = PlacedMember(1, 450, 250);
    other.SetRoleFacing(1);
    // The zoom raises ct by 40 each call. It draws the member's four frames and then nothing until
    // ct reaches 2080 (52 calls times 40). Then phase 11 plays the fusion effect's three frames,
    // and the act ends on call 55.
    ExpectTrace(Trace([&] { return m.RunFusionAct(&other, kRoleSprite); }, [&] { return Words(m); }), {
        "0: d1.0@446,210/129/0 | ph1 fr0 ct40 h0 a0",
        "0: d1.1@446,210/129/0 | ph1 fr0 ct80 h0 a0",
        "0: d1.0@446,210/129/0 | ph1 fr0 ct120 h0 a0",
        "0: d1.1@446,210/129/0 | ph1 fr0 ct160 h0 a0",
        "0: | ph1 fr0 ct200 h0 a0",
        "0: | ph1 fr0 ct240 h0 a0",
        "0: | ph1 fr0 ct280 h0 a0",
        "0: | ph1 fr0 ct320 h0 a0",
        "0: | ph1 fr0 ct360 h0 a0",
        "0: | ph1 fr0 ct400 h0 a0",
        "0: | ph1 fr0 ct440 h0 a0",
        "0: | ph1 fr0 ct480 h0 a0",
        "0: | ph1 fr0 ct520 h0 a0",
        "0: | ph1 fr0 ct560 h0 a0",
        "0: | ph1 fr0 ct600 h0 a0",
        "0: | ph1 fr0 ct640 h0 a0",
        "0: | ph1 fr0 ct680 h0 a0",
        "0: | ph1 fr0 ct720 h0 a0",
        "0: | ph1 fr0 ct760 h0 a0",
        "0: | ph1 fr0 ct800 h0 a0",
        "0: | ph1 fr0 ct840 h0 a0",
        "0: | ph1 fr0 ct880 h0 a0",
        "0: | ph1 fr0 ct920 h0 a0",
        "0: | ph1 fr0 ct960 h0 a0",
        "0: | ph1 fr0 ct1000 h0 a0",
        "0: | ph1 fr0 ct1040 h0 a0",
        "0: | ph1 fr0 ct1080 h0 a0",
        "0: | ph1 fr0 ct1120 h0 a0",
        "0: | ph1 fr0 ct1160 h0 a0",
        "0: | ph1 fr0 ct1200 h0 a0",
        "0: | ph1 fr0 ct1240 h0 a0",
        "0: | ph1 fr0 ct1280 h0 a0",
        "0: | ph1 fr0 ct1320 h0 a0",
        "0: | ph1 fr0 ct1360 h0 a0",
        "0: | ph1 fr0 ct1400 h0 a0",
        "0: | ph1 fr0 ct1440 h0 a0",
        "0: | ph1 fr0 ct1480 h0 a0",
        "0: | ph1 fr0 ct1520 h0 a0",
        "0: | ph1 fr0 ct1560 h0 a0",
        "0: | ph1 fr0 ct1600 h0 a0",
        "0: | ph1 fr0 ct1640 h0 a0",
        "0: | ph1 fr0 ct1680 h0 a0",
        "0: | ph1 fr0 ct1720 h0 a0",
        "0: | ph1 fr0 ct1760 h0 a0",
        "0: | ph1 fr0 ct1800 h0 a0",
        "0: | ph1 fr0 ct1840 h0 a0",
        "0: | ph1 fr0 ct1880 h0 a0",
        "0: | ph1 fr0 ct1920 h0 a0",
        "0: | ph1 fr0 ct1960 h0 a0",
        "0: | ph1 fr0 ct2000 h0 a0",
        "0: | ph1 fr0 ct2040 h0 a0",
        "0: | ph11 fr0 ct2080 h0 a0",
        "0: d6001.0@445,240/1/0 | ph11 fr1 ct2080 h0 a0",
        "0: d6001.1@445,240/1/0 s88.7.48 | ph11 fr2 ct2080 h0 a0",
        "1: d6001.0@445,240/1/0 | ph0 fr0 ct0 h0 a0",
                });
}

// A fusion act that loops for ever ends at the cap of its second phase: the
// 52 frames of the zoom, then 300 frames and the zoom's 51 more, one trace.
TEST_F(MemberPerformPins, ALoopingFusionActEndsAtItsCap) {
    // Replaces the fusion set's act with one that ends in OV. Going by this test's expectations,
    // that act never finishes by itself, so only the cap can end it.
    Effects({{kFusionSet, {{0, "SD 0 XY 5 10 RF 6001 PA 0 ED PA 1 OV"}}}});
    ManRole& m = Performer();
    ManRole& other = PlacedMember(1, 450, 250);
    // Counts the headless traces before the run, so that exactly one more can be seen at the cap.
    const size_t traces = HeadlessTraces().size();
    // The limit of 1000 keeps the loop from hanging if the cap is ever not reached.
    int calls = 0;
    while (calls < 1000 && m.RunFusionAct(&other, kRoleSprite) == 0) ++calls;
    // calls counts only the calls that returned 0. Adding one for the call that returned 1 gives
    // 52 + 300 + 51 + 1 = 404 calls in all.
    EXPECT_EQ(calls + 1, 52 + 300 + 51 + 1);
    EXPECT_EQ(HeadlessTraces().size(), traces + 1);
    // Hitting the cap still clears the phase and the perform slot, as a normal end does.
    EXPECT_EQ(m.performPhase, 0);
    EXPECT_TRUE(m.acts[kActPerform].Empty());
}

// The pose is skipped at a quarter of the life or less; the retreat of a
// member that is out ends at once with the member not acting; skill 24
// without its act gives the acting mark back.
TEST_F(MemberPerformPins, TheEarlyEnds) {
    const struct {
        int16_t life;
        int calls;
        size_t draws;
    } poses[] = {{125, 1, 0}, {124, 1, 0}, {126, 4, 8}, {500, 4, 8}};
    for (const auto& c : poses) {
        SCOPED_TRACE(c.life);
        ManRole& m = Performer();
        // The base and current gauge 0 are both set, so the two always agree in these cases.
        m.baseStats->gauge[0] = c.life;
        m.stats->gauge[0] = c.life;
        // Queues act 46 in the perform slot directly and clears the phase, so RunQueuedPoseAct
        // starts that queued act from its beginning.
        ASSERT_TRUE(StartBlockAct(&m.acts[kActPerform], kRoleSprite, 46));
        m.performPhase = 0;
        DrawRecorder drawn;
        // calls starts at 1 and counts the call that returns 1, so c.calls is the total number of
        // calls. The limit of 10 stops a pose that never ends.
        int calls = 1;
        while (calls < 10 && m.RunQueuedPoseAct() == 0) ++calls;
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(drawn.calls.size(), c.draws);
        EXPECT_TRUE(m.acts[kActPerform].Empty());
        EXPECT_EQ(m.performPhase, 0);
    }
    {
        ManRole& m = Performer();
        m.SetOut(1);
        m.acting = 1;
        // A fade counter of 9 and a queued fade act let the test check which parts the out
        // member's retreat clears (the act and the acting mark) and which it leaves alone (the
        // counter).
        m.fadeCounter = 9;
        ASSERT_TRUE(StartBlockAct(&m.acts[kActFade], kRoleSprite, 46));
        DrawRecorder drawn;
        SoundRecorder heard;
        EXPECT_EQ(m.RunRetreatAct(1), 1);
        EXPECT_EQ(m.acting, 0u);
        EXPECT_TRUE(m.acts[kActFade].Empty());
        EXPECT_EQ(m.fadeCounter, 9);
        EXPECT_TRUE(drawn.calls.empty());
        EXPECT_TRUE(heard.sounds.empty());
        // Puts the member back in, so the next block does not start with an out member.
        m.SetOut(0);
    }
    {
        // Only the guard act is given here, so the skill 24 act cannot be found. The performer
        // ends on its first call and still hands back the acting mark.
        Acts({{kGuardAct, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}});
        ManRole& m = Performer();
        m.acting = 1;
        EXPECT_EQ(m.RunSkill24Act(&Target()), 1);
        EXPECT_EQ(m.acting, 0u);
        EXPECT_EQ(m.performPhase, 0);
    }
}

// A member held by an ailment retreats without an act, a sound or a step:
// only the fade counts down (to 2, or to 6 in mode 1, where it acts again).
TEST_F(MemberPerformPins, AHeldMemberRetreatsInPlace) {
    const struct {
        int mode;
        int calls;
        uint32_t acting;
    } cases[] = {{0, 13, 0}, {1, 9, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ManRole& m = Performer();
        m.holdFlag = 1;
        // Clears out and acting so that only the hold flag decides which path the retreat takes.
        m.out = 0;
        m.acting = 0;
        DrawRecorder drawn;
        SoundRecorder heard;
        int calls = 1;
        while (calls < 50 && m.RunRetreatAct(c.mode) == 0) ++calls;
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(drawn.calls.empty());
        EXPECT_TRUE(heard.sounds.empty());
        int16_t x, y;
        m.GetRolePos(&x, &y);
        // The member stays at x 500 whatever the mode: a held member does not step.
        EXPECT_EQ(x, 500);
        // At the end the fade counter is set back to 15, ready for the next retreat.
        EXPECT_EQ(m.fadeCounter, 15);
        EXPECT_EQ(m.acting, c.acting);
        EXPECT_TRUE(m.acts[kActFade].Empty());
        // Clears the hold so the next case, and the other tests, start with a member that is not
        // held.
        m.holdFlag = 0;
    }
}

// A summoned sprite set without its act: one trace, the tint still rises
// and falls over its 64 frames.
TEST_F(MemberPerformPins, ASummonWithoutItsActStillTints) {
    ManRole& m = Performer();
    // No sprite set 77 is loaded in this fixture, so the summon has no act to draw. Its ct and
    // tint still run for the full 64 calls, and it leaves one headless trace.
    m.itemAct = 77;
    const size_t traces = HeadlessTraces().size();
    int calls = 1;
    while (calls < 200 && m.RunSummonAct(200, 250) == 0) ++calls;
    EXPECT_EQ(calls, 64);
    EXPECT_EQ(HeadlessTraces().size(), traces + 1);
    // By the end the tint is back to 0 in each of its channels.
    for (const int16_t b : m.blend) EXPECT_EQ(b, 0);
}

TEST_F(MemberPerformPins, TheRetreatFadesAndSteps) {
    // Each call sets up a fresh performer with the given guard and facing. The words add the fade
    // counter, the member's x and its out flag.
    const auto retreat = [this](int mode, uint32_t guard, uint32_t facing) {
        ManRole& m = Performer();
        m.guard = guard;
        m.SetRoleFacing(facing);
        m.out = 0;
        return Trace([&m, mode] { return m.RunRetreatAct(mode); },
                     [&m] {
                         int16_t x, y;
                         m.GetRolePos(&x, &y);
                         // x is read after the call, while the draws use the place before the
                         // step. In mode 1 the first frame is drawn at 484 (x 500) but the words
                         // already show x530.
                         return Words(m) + " f" + std::to_string(m.fadeCounter) + " x" + std::to_string(x) + " o" +
                                std::to_string(m.out);
                     });
    };
    // Mode 0: to level 2, in place, no sound.
    ExpectTrace(retreat(0, 0, 0), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr0 ct0 h0 a0 f14 x500 o0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph1 fr0 ct0 h0 a0 f13 x500 o0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph1 fr0 ct0 h0 a0 f12 x500 o0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph1 fr0 ct0 h0 a0 f11 x500 o0",
        "0: | ph1 fr0 ct0 h0 a0 f10 x500 o0",
        "0: | ph1 fr0 ct0 h0 a0 f9 x500 o0",
        "0: | ph1 fr0 ct0 h0 a0 f8 x500 o0",
        "0: | ph1 fr0 ct0 h0 a0 f7 x500 o0",
        "0: | ph1 fr0 ct0 h0 a0 f6 x500 o0",
        "0: | ph1 fr0 ct0 h0 a0 f5 x500 o0",
        "0: | ph1 fr0 ct0 h0 a0 f4 x500 o0",
        "0: | ph1 fr0 ct0 h0 a0 f3 x500 o0",
        "1: | ph0 fr0 ct0 h0 a0 f15 x500 o0",
                });
    // Mode 1: to level 6, 30 a frame away from the side faced, sound 47.
    ExpectTrace(retreat(1, 0, 0), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s47.7.48 s77.7.48 | ph1 fr0 ct0 h0 a0 f14 x530 o0",
        "0: d1.1@514,287/13/0t-6,-6,-6 d1.1@514,260/1/0 | ph1 fr0 ct0 h0 a0 f13 x560 o0",
        "0: d1.0@544,287/13/0t-6,-6,-6 d1.0@544,260/1/0 | ph1 fr0 ct0 h0 a0 f12 x590 o0",
        "0: d1.1@574,287/13/0t-6,-6,-6 d1.1@574,260/1/0 | ph1 fr0 ct0 h0 a0 f11 x620 o0",
        "0: | ph1 fr0 ct0 h0 a0 f10 x650 o0",
        "0: | ph1 fr0 ct0 h0 a0 f9 x680 o0",
        "0: | ph1 fr0 ct0 h0 a0 f8 x710 o0",
        "0: | ph1 fr0 ct0 h0 a0 f7 x740 o0",
        "1: | ph0 fr0 ct0 h0 a1 f15 x770 o0",
                });
    // Facing 1 turns the step to -30 a call (470, 440, ... 230) and pans sound 47 to -48. The
    // draws move to 496 and use 12/0 in place of 13/1.
    ExpectTrace(retreat(1, 0, 1), {
        "0: d1.0@496,287/12/0t-6,-6,-6 d1.0@496,260/0/0 s47.7.-48 s77.7.48 | ph1 fr0 ct0 h0 a0 f14 x470 o0",
        "0: d1.1@466,287/12/0t-6,-6,-6 d1.1@466,260/0/0 | ph1 fr0 ct0 h0 a0 f13 x440 o0",
        "0: d1.0@436,287/12/0t-6,-6,-6 d1.0@436,260/0/0 | ph1 fr0 ct0 h0 a0 f12 x410 o0",
        "0: d1.1@406,287/12/0t-6,-6,-6 d1.1@406,260/0/0 | ph1 fr0 ct0 h0 a0 f11 x380 o0",
        "0: | ph1 fr0 ct0 h0 a0 f10 x350 o0",
        "0: | ph1 fr0 ct0 h0 a0 f9 x320 o0",
        "0: | ph1 fr0 ct0 h0 a0 f8 x290 o0",
        "0: | ph1 fr0 ct0 h0 a0 f7 x260 o0",
        "1: | ph0 fr0 ct0 h0 a1 f15 x230 o0",
                });
    // A guard steps the other way and is out at the end.
    ExpectTrace(retreat(1, 1, 1), {
        "0: d1.0@496,287/12/0t-6,-6,-6 d1.0@496,260/0/0 s47.7.-48 s77.7.48 | ph1 fr0 ct0 h0 a0 f14 x530 o0",
        "0: d1.1@526,287/12/0t-6,-6,-6 d1.1@526,260/0/0 | ph1 fr0 ct0 h0 a0 f13 x560 o0",
        "0: d1.0@556,287/12/0t-6,-6,-6 d1.0@556,260/0/0 | ph1 fr0 ct0 h0 a0 f12 x590 o0",
        "0: d1.1@586,287/12/0t-6,-6,-6 d1.1@586,260/0/0 | ph1 fr0 ct0 h0 a0 f11 x620 o0",
        "0: | ph1 fr0 ct0 h0 a0 f10 x650 o0",
        "0: | ph1 fr0 ct0 h0 a0 f9 x680 o0",
        "0: | ph1 fr0 ct0 h0 a0 f8 x710 o0",
        "0: | ph1 fr0 ct0 h0 a0 f7 x740 o0",
        "1: | ph0 fr0 ct0 h0 a1 f15 x770 o1",
                });
}

// Going by the traces, the summon's act is drawn at 184,210 for the place 200,250 given to
// RunSummonAct. Its four frames play while the tint rises.
TEST_F(MemberPerformPins, TheSummonRaisesTheTintAndLetsItFall) {
    ManRole& m = Performer();
    // Uses the loaded role sprite set as the item act, so the summon's act is found and drawn,
    // unlike in ASummonWithoutItsActStillTints.
    m.itemAct = kRoleSprite;
    // Going by these expected lines, ct rises by 2 a call and the tint follows it as ct/2 - 31:
    // -30 at ct 2, 0 at ct 62, and 1 at ct 64, where phase 11 begins. ct then falls back while the
    // capture counter counts 1 to 31. The 64th call plays sound 106 with pan 0 and resets ct, the
    // tint and the counter.
    ExpectTrace(Trace([&] { return m.RunSummonAct(200, 250); },
                      [&] {
                          return Words(m) + " b" + std::to_string(m.blend[0]) + "," + std::to_string(m.blend[1]) + "," +
                                 std::to_string(m.blend[2]) + " c" + std::to_string(m.captureCounter);
                      },
                      100),
                {
        "0: d1.0@184,210/1/0 s77.7.-48 | ph1 fr0 ct2 h0 a0 b-30,-30,-30 c0",
        "0: d1.1@184,210/1/0 | ph1 fr0 ct4 h0 a0 b-29,-29,-29 c0",
        "0: d1.0@184,210/1/0 | ph1 fr0 ct6 h0 a0 b-28,-28,-28 c0",
        "0: d1.1@184,210/1/0 | ph1 fr0 ct8 h0 a0 b-27,-27,-27 c0",
        "0: | ph1 fr0 ct10 h0 a0 b-26,-26,-26 c0",
        "0: | ph1 fr0 ct12 h0 a0 b-25,-25,-25 c0",
        "0: | ph1 fr0 ct14 h0 a0 b-24,-24,-24 c0",
        "0: | ph1 fr0 ct16 h0 a0 b-23,-23,-23 c0",
        "0: | ph1 fr0 ct18 h0 a0 b-22,-22,-22 c0",
        "0: | ph1 fr0 ct20 h0 a0 b-21,-21,-21 c0",
        "0: | ph1 fr0 ct22 h0 a0 b-20,-20,-20 c0",
        "0: | ph1 fr0 ct24 h0 a0 b-19,-19,-19 c0",
        "0: | ph1 fr0 ct26 h0 a0 b-18,-18,-18 c0",
        "0: | ph1 fr0 ct28 h0 a0 b-17,-17,-17 c0",
        "0: | ph1 fr0 ct30 h0 a0 b-16,-16,-16 c0",
        "0: | ph1 fr0 ct32 h0 a0 b-15,-15,-15 c0",
        "0: | ph1 fr0 ct34 h0 a0 b-14,-14,-14 c0",
        "0: | ph1 fr0 ct36 h0 a0 b-13,-13,-13 c0",
        "0: | ph1 fr0 ct38 h0 a0 b-12,-12,-12 c0",
        "0: | ph1 fr0 ct40 h0 a0 b-11,-11,-11 c0",
        "0: | ph1 fr0 ct42 h0 a0 b-10,-10,-10 c0",
        "0: | ph1 fr0 ct44 h0 a0 b-9,-9,-9 c0",
        "0: | ph1 fr0 ct46 h0 a0 b-8,-8,-8 c0",
        "0: | ph1 fr0 ct48 h0 a0 b-7,-7,-7 c0",
        "0: | ph1 fr0 ct50 h0 a0 b-6,-6,-6 c0",
        "0: | ph1 fr0 ct52 h0 a0 b-5,-5,-5 c0",
        "0: | ph1 fr0 ct54 h0 a0 b-4,-4,-4 c0",
        "0: | ph1 fr0 ct56 h0 a0 b-3,-3,-3 c0",
        "0: | ph1 fr0 ct58 h0 a0 b-2,-2,-2 c0",
        "0: | ph1 fr0 ct60 h0 a0 b-1,-1,-1 c0",
        "0: | ph1 fr0 ct62 h0 a0 b0,0,0 c0",
        "0: | ph11 fr0 ct64 h0 a0 b1,1,1 c0",
        "0: | ph11 fr0 ct62 h0 a0 b0,0,0 c1",
        "0: | ph11 fr0 ct60 h0 a0 b-1,-1,-1 c2",
        "0: | ph11 fr0 ct58 h0 a0 b-2,-2,-2 c3",
        "0: | ph11 fr0 ct56 h0 a0 b-3,-3,-3 c4",
        "0: | ph11 fr0 ct54 h0 a0 b-4,-4,-4 c5",
        "0: | ph11 fr0 ct52 h0 a0 b-5,-5,-5 c6",
        "0: | ph11 fr0 ct50 h0 a0 b-6,-6,-6 c7",
        "0: | ph11 fr0 ct48 h0 a0 b-7,-7,-7 c8",
        "0: | ph11 fr0 ct46 h0 a0 b-8,-8,-8 c9",
        "0: | ph11 fr0 ct44 h0 a0 b-9,-9,-9 c10",
        "0: | ph11 fr0 ct42 h0 a0 b-10,-10,-10 c11",
        "0: | ph11 fr0 ct40 h0 a0 b-11,-11,-11 c12",
        "0: | ph11 fr0 ct38 h0 a0 b-12,-12,-12 c13",
        "0: | ph11 fr0 ct36 h0 a0 b-13,-13,-13 c14",
        "0: | ph11 fr0 ct34 h0 a0 b-14,-14,-14 c15",
        "0: | ph11 fr0 ct32 h0 a0 b-15,-15,-15 c16",
        "0: | ph11 fr0 ct30 h0 a0 b-16,-16,-16 c17",
        "0: | ph11 fr0 ct28 h0 a0 b-17,-17,-17 c18",
        "0: | ph11 fr0 ct26 h0 a0 b-18,-18,-18 c19",
        "0: | ph11 fr0 ct24 h0 a0 b-19,-19,-19 c20",
        "0: | ph11 fr0 ct22 h0 a0 b-20,-20,-20 c21",
        "0: | ph11 fr0 ct20 h0 a0 b-21,-21,-21 c22",
        "0: | ph11 fr0 ct18 h0 a0 b-22,-22,-22 c23",
        "0: | ph11 fr0 ct16 h0 a0 b-23,-23,-23 c24",
        "0: | ph11 fr0 ct14 h0 a0 b-24,-24,-24 c25",
        "0: | ph11 fr0 ct12 h0 a0 b-25,-25,-25 c26",
        "0: | ph11 fr0 ct10 h0 a0 b-26,-26,-26 c27",
        "0: | ph11 fr0 ct8 h0 a0 b-27,-27,-27 c28",
        "0: | ph11 fr0 ct6 h0 a0 b-28,-28,-28 c29",
        "0: | ph11 fr0 ct4 h0 a0 b-29,-29,-29 c30",
        "0: | ph11 fr0 ct2 h0 a0 b-30,-30,-30 c31",
        "1: s106.7.0 | ph0 fr0 ct0 h0 a0 b0,0,0 c0",
                });
}

}  // namespace
}  // namespace perform_trace
