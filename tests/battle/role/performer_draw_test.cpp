// What the performers put on screen: the attack act where the striker
// stands (never its wait pose beside it), the hit act on the target, the
// enemy's special act and leave, the teleport halves, a fallen member lying
// in act 39, the one after-image list and the second-layer magic the
// attacks wait for. Frame 0 of picture 1 (red) is every wait pose; the acts
// a performer plays show frame 1 (green).
#include <functional>
#include <string>
#include <vector>

#include "battle/action/action_perform.h"
#include "battle/action/enemy_command.h"
#include "battle/action/performers.h"
#include "battle/battle_state.h"
#include "battle/effects/effect_layers.h"
#include "battle/screen/battle_tint.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

constexpr uint32_t kModeMask = 0x3C;
constexpr int kMirroredLeft = kFrameW - kHotX;  // a mirrored frame lies this far left of its point

class PerformerDrawTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        // The hit act on the target starts act 2 there as second-layer magic.
        Acts({{0, "SD 0 XY 4 40 RF 1 PA 0 AT 0x20 AE 1 QE 2 ED PA 0 ED PA 0 O2"},
              {2, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 ED PA 1 ED PA 1 O2"},
              {36, "SD 0 XY 4 40 RF 1 PA 0 ED PA 0 ED PA 0 OV"},
              {39, "SD 0 XY 4 40 RF 1 PA 1 ED OV"},
              {40, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 AT 1 ED PA 1 ED PA 1 O2"},
              {41, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 ED PA 1 O2"},
              {58, "SD 0 XY 4 40 RF 1 PA 0 ED PA 0 ED PA 0 ED PA 0 ED PA 0 ED PA 0 ED PA 0 ED PA 0 O2"}});
    }

    // The hero at (500, 300) with a plain attack on its act, and the ogre
    // at (100, 300).
    ManRole& Hero() {
        ManRole& m = PlacedMember(0, 500, 300);
        m.command = 1;
        m.skillAmount = 50;
        m.action = ActionRecord{};
        return m;
    }
    MonRole& Ogre() {
        MonRole& e = PlacedEnemy(0, 100, 300);
        e.name = "Ogre";
        return e;
    }
    struct Pair {
        ManRole& hero;
        MonRole& ogre;
    };
    // A case afresh: the hero and the ogre, the ogre on its attack
    // (command 1) of power 40.
    Pair FreshPair() {
        ResetBattleServices();
        ManRole& m = Hero();
        MonRole& e = Ogre();
        e.command = 1;
        e.skillAmount = 40;
        return {m, e};
    }

    // The body draws of picture 1 in one frame: every draw but the shadows
    // (mode 12) and the fading copies (modes 16 and 20); a party role's own
    // act adds the light of mode 4.
    static std::vector<DrawCallInfo> Bodies(const std::vector<DrawCallInfo>& calls) {
        std::vector<DrawCallInfo> out;
        for (const DrawCallInfo& c : calls)
            if (c.number == 1 && ((c.flags & kModeMask) == 0 || (c.flags & kModeMask) == 4)) out.push_back(c);
        return out;
    }
    static int CountMode(const std::vector<DrawCallInfo>& calls, uint32_t mode) {
        int n = 0;
        for (const DrawCallInfo& c : calls) n += c.number == 1 && (c.flags & kModeMask) == mode ? 1 : 0;
        return n;
    }

    // Frames of a battle: `step` plays one frame of the roles; the draws of
    // each frame, until the step reports 1 (at most `limit` frames).
    static std::vector<std::vector<DrawCallInfo>> Frames(const std::function<int()>& step, int limit = 300) {
        std::vector<std::vector<DrawCallInfo>> frames;
        DrawRecorder drawn;
        for (int f = 0; f < limit; ++f) {
            drawn.Clear();
            const int done = step();
            frames.push_back(drawn.calls);
            if (done == 1) break;
        }
        return frames;
    }
};

// A party member's strike: from its second frame on the role is drawn once
// a frame, in act 40's frame where it stands, never in its wait frame; the
// hit act then plays on the target.
TEST_F(PerformerDrawTest, AStrikeDrawsTheStrikerOnceInItsActAndTheHitOnTheTarget) {
    ManRole& m = Hero();
    m.action.followUp = kRoleSprite;  // act 0 of sprite set 1 on the target
    MonRole& e = Ogre();
    // The party's step: the wait draw, then the performer.
    const auto frames = Frames([&] {
        m.DrawRoleWait(0);
        return m.ManRoleAttack(&e, 0);
    });
    ASSERT_GT(frames.size(), 4u);
    EXPECT_EQ(Boxes(), 0u);
    for (size_t f = 1; f < 4; ++f) {
        int atHome = 0;
        for (const DrawCallInfo& c : Bodies(frames[f])) {
            if (c.x != 500 - kMirroredLeft) continue;
            ++atHome;
            EXPECT_EQ(c.frame, 1) << "frame " << f << ": the wait frame is drawn";
        }
        EXPECT_EQ(atHome, 1) << "frame " << f;
    }
    // The hit act, drawn at the ogre's point after the hit.
    int onTarget = 0;
    for (const auto& calls : frames)
        for (const DrawCallInfo& c : Bodies(calls)) onTarget += c.x == 100 - kMirroredLeft && c.frame == 0 ? 1 : 0;
    EXPECT_GE(onTarget, 3);
    EXPECT_GT(e.shownCursor, 0);  // the hit landed
}

// The enemy's acts: the attack (act 40), the special act (its value) and the
// leave (act 36, fading) draw the enemy where it stands, and its wait draw
// (after the performer, as the enemy's step runs) adds no second body: one
// body a frame, the act's while it plays.
TEST_F(PerformerDrawTest, TheEnemysAttackSpecialAndLeaveDrawTheEnemy) {
    struct Case {
        const char* what;
        std::function<int(MonRole&, ManRole&)> perform;
        uint32_t mode;  // the act's draw mode
        uint16_t frame;
        int frames;     // frames drawn in the act at least
    };
    const Case cases[] = {
        {"attack", [](MonRole& e, ManRole& m) { return e.MonRoleAttack(&m); }, 0, 1, 4},
        {"special", [](MonRole& e, ManRole& m) { e.specialAct = 41; return e.MonSpecialAct(&m); }, 0, 1, 3},
        {"leave", [](MonRole& e, ManRole&) { return e.MonLeaveAct(); }, 20, 0, 8},
    };
    for (const Case& c : cases) {
        auto [m, e] = FreshPair();
        const auto frames = Frames([&, &m = m, &e = e] {
            const int done = c.perform(e, m);
            e.DrawRoleWait(0);
            return done;
        });
        int inAct = 0;
        for (size_t f = 0; f < frames.size(); ++f) {
            int bodies = 0;
            for (const DrawCallInfo& d : frames[f]) {
                if (d.number != 1 || d.x != 100 - kHotX) continue;
                const uint32_t mode = d.flags & kModeMask;
                if (mode == c.mode && d.frame == c.frame) {
                    ++bodies;
                    ++inAct;
                } else if (mode == 0) {
                    ++bodies;  // the wait frame
                }
            }
            // The last frame: the performer has ended and the wait draw
            // may follow it with the wait frame.
            if (f + 1 < frames.size()) EXPECT_EQ(bodies, 1) << c.what << " frame " << f;
        }
        EXPECT_GE(inAct, c.frames) << c.what;
        EXPECT_EQ(Boxes(), 0u) << c.what;
    }
}

// The self-destructing strike draws the enemy's frame with a rising tint:
// red 1, 2 ... and the other two levels 15 below it, for 32 frames.
TEST_F(PerformerDrawTest, TheSelfDestructingStrikeGlowsAsItRises) {
    ManRole& m = Hero();
    MonRole& e = Ogre();
    e.DrawRoleWait(0);  // its wait frame, the frame that glows
    e.state |= kStateSelfDestruct;
    const auto frames = Frames([&] { return e.MonRoleAttack(&m); });
    ASSERT_EQ(frames.size(), 32u);
    for (size_t f = 0; f < frames.size(); ++f) {
        int glows = 0;
        for (const DrawCallInfo& d : frames[f])
            if (d.number == 1 && (d.flags & kModeMask) == 16) {
                ++glows;
                EXPECT_EQ(d.tintRed, int(f) + 1);
                EXPECT_EQ(d.tintGreen, int(f) + 1 - 15);
            }
        EXPECT_EQ(glows, 1) << f;
    }
}

// An enemy whose action has run-up bit 0x8 vanishes at home, appears beside
// its target and strikes there, once; a guard whose action needs a run-up
// appears beside its target before its strike.
TEST_F(PerformerDrawTest, TheTeleportHalvesPlayOnceAndTheStrikeFollowsAtTheTarget) {
    ManRole& m = Hero();
    MonRole& e = Ogre();
    e.command = 1;
    e.action.word20 = 0x8;
    e.actNumberSlot = 4;
    e.fadeCounter = 15;
    e.appearCounter = 1;
    const auto frames = Frames([&] { return e.MonRoleAttack(&m); });
    const int32_t home = 100 - kHotX, there = 500 - 48 - kHotX;
    std::vector<char> seen;  // 'v' vanish at home, 'a' appear there, 's' strike there
    for (const auto& calls : frames)
        for (const DrawCallInfo& d : calls) {
            if (d.number != 1) continue;
            const uint32_t mode = d.flags & kModeMask;
            char what = 0;
            if (mode == 20 && d.x == home) what = 'v';
            if (mode == 20 && d.x == there) what = 'a';
            if (mode == 0 && d.x == there && d.frame == 1) what = 's';
            if (what != 0 && (seen.empty() || seen.back() != what)) seen.push_back(what);
        }
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "vas");

    ResetBattleServices();
    ManRole& g = PlacedMember(1, 500, 200);
    g.member = 0;
    g.guard = 1;
    g.command = 1;
    g.action = ActionRecord{};
    g.action.word20 = 0x8;
    g.appearCounter = 1;
    MonRole& t = Ogre();
    const auto guardFrames = Frames([&] { return g.ManRoleAttack(&t, 0); });
    // Drawn beside the target (mirrored, the party side) from the first
    // frame: 14 frames appearing, then act 40's four.
    const int32_t beside = 100 + 48 - kMirroredLeft;
    int besideTarget = 0;
    for (const auto& calls : guardFrames)
        for (const DrawCallInfo& d : Bodies(calls)) besideTarget += d.x == beside && d.frame == 1 ? 1 : 0;
    EXPECT_GE(besideTarget, 14 + 4);
    EXPECT_EQ(g.attackAppeared, 0);  // cleared with the attack
}

// Command 11's appearing half is drawn beside the target the command names.
TEST_F(PerformerDrawTest, CommandElevenAppearsAtItsTarget) {
    UseDefaultPerformers();
    ManRole& m = Hero();
    m.command = 11;
    MonRole& e = Ogre();
    DrawRecorder drawn;
    EXPECT_GT(Run([&] { return gPerformers.appear(&m, &e, 0); }, 40), 0);
    ASSERT_FALSE(Bodies(drawn.calls).empty());
    for (const DrawCallInfo& d : Bodies(drawn.calls)) EXPECT_EQ(d.x, 100 + 48 - kMirroredLeft);
}

// An enemy's commands 12 and 11 are the teleport move's halves: 12
// vanishes at home, see-through by its counter (alpha 15 down to 1), and
// leaves it off the field; 11 appears beside its target, its alpha growing
// by the act-number slot, and brings it back.
TEST_F(PerformerDrawTest, AnEnemysCommandsTwelveAndElevenVanishAndAppear) {
    UseDefaultPerformers();
    ManRole& m = Hero();
    m.command = 0;
    MonRole& e = Ogre();
    e.fadeCounter = 15;
    e.appearCounter = 1;
    const struct {
        uint16_t code;
        int32_t x;  // where the frames stand
        std::vector<int32_t> alphas;
        bool offField;
    } cases[] = {
        {12, 100 - kHotX, {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, true},
        // The vanish left the act-number slot at 8: 1, 9, then it stands.
        {11, 500 - 48 - kHotX, {1, 9}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        e.command = c.code;
        const auto frames = Frames([&] { return ApplyEnemyCommand(0, 0); }, 60);
        std::vector<int32_t> alphas;
        for (const auto& calls : frames)
            for (const DrawCallInfo& d : calls) {
                ASSERT_EQ(d.number, 1);
                EXPECT_EQ(d.flags & kModeMask, 20u);
                EXPECT_EQ(d.x, c.x);
                EXPECT_EQ(d.y, 300 - kHotY);
                alphas.push_back(d.alpha);
            }
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_EQ(e.IsRoleTargeted(), c.offField ? 1u : 0u);
        EXPECT_EQ((e.status & 0x1000) != 0, c.offField);
        EXPECT_EQ(e.command, 0);
    }
}

// A fallen member lies in act 39; a member gone from the field (status
// 0x2000) and a fallen enemy (the defeat display's) draw nothing.
TEST_F(PerformerDrawTest, AFallenMemberLiesInActThirtyNine) {
    ManRole& m = Hero();
    m.command = 0;
    m.SetOut(1);
    DrawRecorder drawn;
    m.DrawRoleWait(0);
    const auto bodies = Bodies(drawn.calls);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].frame, 1);  // act 39's frame
    EXPECT_EQ(m.acts[kActWait].rec.qq, 39);

    drawn.Clear();
    m.SetRoleStatusBits(kStatusOut);
    m.DrawRoleWait(0);
    MonRole& e = Ogre();
    e.SetOut(1);
    e.DrawRoleWait(0);
    EXPECT_EQ(drawn.Count(1), 0u);
}

// A party member's act whose frame raises 0x8 with 0x100 leaves copies of
// its frames in the role's after-image list, which the wait draw draws
// fading; the attack ends only once they have faded.
TEST_F(PerformerDrawTest, TheAttacksAfterImagesAreDrawnAndWaitedFor) {
    std::string trail = "SD 0 XY 4 40 RF 1 PA 1 AT 0x108 ED ";
    for (int k = 0; k < 12; ++k) trail += "PA 1 ED ";
    trail += "PA 1 AT 1 ED PA 1 O2";
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED PA 0 ED PA 0 OV"}, {40, trail.c_str()}});
    ManRole& m = Hero();
    MonRole& e = Ogre();
    int actEnded = 0, frame = 0;
    const auto frames = Frames([&] {
        ++frame;
        m.DrawRoleWait(0);
        const int done = m.ManRoleAttack(&e, 0);
        if (actEnded == 0 && m.acts[kActPerform].Empty()) actEnded = frame;
        return done;
    });
    int copies = 0;
    for (const auto& calls : frames) copies += CountMode(calls, 20);
    EXPECT_GT(copies, 0);
    ASSERT_GT(actEnded, 0);
    EXPECT_GT(int(frames.size()), actEnded + 5);  // it waited for the copies to fade
    EXPECT_LT(frames.size(), 300u);
    EXPECT_EQ(IsEffectListEmpty(&m.afterImages), 1);
}

// A blocked hit's slide leaves fading copies of the frame in the list.
TEST_F(PerformerDrawTest, TheBlockedSlideLeavesAfterImages) {
    MonRole& e = Ogre();
    e.state |= kStateBlocking;
    DrawRecorder drawn;
    for (int f = 0; f < 4; ++f) e.DrawRoleWait(0);
    EXPECT_GT(e.afterImages.count, 0);
    EXPECT_GT(CountMode(drawn.calls, 20), 0);
}

// A hit act whose frame raises 0x20 starts its follow-up as second-layer
// magic; the attack draws it and ends only when the layer is empty.
TEST_F(PerformerDrawTest, TheAttackDrawsItsSecondLayerMagicAndWaitsForIt) {
    ManRole& m = Hero();
    m.action.followUp = kRoleSprite;
    MonRole& e = Ogre();
    int frames = 0;
    bool layerSeen = false;
    DrawRecorder drawn;
    for (; frames < 200; ++frames) {
        const int done = m.ManRoleAttack(&e, 0);
        layerSeen = layerSeen || IsSecondLayerMagicEmpty() == 0;
        if (done == 1) break;
    }
    EXPECT_TRUE(layerSeen);
    EXPECT_EQ(IsSecondLayerMagicEmpty(), 1);
    EXPECT_LT(frames, 200);
    // The spell's frames (green), mirrored with the striker at the ogre's point.
    int spell = 0;
    for (const DrawCallInfo& d : drawn.calls)
        spell += d.number == 1 && d.frame == 1 && d.x == 100 - kMirroredLeft ? 1 : 0;
    EXPECT_GE(spell, 4);
}

// Code 409's first stage: its act (the act parameter + 1) is played on the
// target with its scaled shadow, a third of the frame lower and a third of
// its height tall.
TEST_F(PerformerDrawTest, Code409PlaysItsFirstStageWithItsScaledShadow) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {70, "SD 0 XY 4 40 RF 1 PA 0 O2"}, {71, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 O2"}});
    ManRole& m = Hero();
    m.command = 409;
    m.actParam = 70;
    MonRole& e = Ogre();
    DrawRecorder drawn;
    for (int f = 0; f < 4; ++f) m.RunCode409Act(&e);
    int shadows = 0, frames = 0;
    for (const DrawCallInfo& d : drawn.calls) {
        if (d.number != 1 || d.frame != 1 || d.x != 100 - kMirroredLeft) continue;
        if ((d.flags & kModeMask) == 12) {
            ++shadows;
            EXPECT_EQ(d.y, 300 - kHotY + kShadowDrop);
        } else {
            ++frames;
        }
    }
    EXPECT_EQ(shadows, 2);
    EXPECT_EQ(frames, 2);
}

// A special act that has ended reports its end only once the role's
// after-images have faded, and is not played again meanwhile.
TEST_F(PerformerDrawTest, ASpecialActWaitsForItsAfterImages) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {60, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 O2"}});
    UseDefaultPerformers();
    ManRole& m = Hero();
    MonRole& e = Ogre();
    ActorEffectNode copy{};
    copy.picture = 1;
    copy.level = 16;
    copy.fade = 2;
    ASSERT_EQ(AddActorEffect(&m.afterImages, &copy), 1);
    int frames = 0, done = 0;
    DrawRecorder drawn;
    for (; frames < 40 && done == 0; ++frames) {
        m.DrawRoleWait(0);
        done = gPerformers.skill24(&m, &e, 0);
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(frames, 8);  // the copy fades from 16 by 2: empty on the eighth frame
    EXPECT_EQ(IsEffectListEmpty(&m.afterImages), 1);
    // Act 60 played once: its two frames, no more.
    int actFrames = 0;
    for (const DrawCallInfo& d : Bodies(drawn.calls)) actFrames += d.frame == 1 ? 1 : 0;
    EXPECT_EQ(actFrames, 2);
}

// A flash an act's frame starts (event 0x8 with 0x400 and its tint words)
// washes the field and fades back to none once it has run, whichever act
// player started it: the field returns to its own colours.
TEST_F(PerformerDrawTest, AnActsFlashFadesBackToTheFieldsOwnColours) {
    // Act 40 (the attacks) and act 41 (the enemy's special, codes 4 and
    // 500): the second frame raises a red flash of 12 over 2 frames with
    // the hit.
    constexpr const char* kFlashAct = "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 FL 0 0 0 12 0 0 2 AT 0x409 ED PA 1 ED PA 1 O2";
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {40, kFlashAct}, {41, kFlashAct}});
    struct Case {
        const char* what;
        std::function<int(ManRole&, MonRole&)> perform;
    };
    const Case cases[] = {
        {"party attack", [](ManRole& m, MonRole& e) { return m.ManRoleAttack(&e, 0); }},
        {"enemy attack", [](ManRole& m, MonRole& e) { return e.MonRoleAttack(&m); }},
        {"enemy special", [](ManRole& m, MonRole& e) {
             e.specialAct = 41;
             // The battle ends the special's effect once the act has played.
             if (e.acts[kActPerform].Empty() && e.acting == 1) gActionFlags |= kActionOver;
             return e.MonSpecialAct(&m);
         }},
        {"code 4", [](ManRole& m, MonRole& e) { m.actParam = 41; return m.RunCode4Act(&e); }},
        {"code 500", [](ManRole& m, MonRole& e) {
             m.actParam = 41;
             if (m.acts[kActBegin].Empty() && m.acting == 1) gActionFlags |= kActionOver;
             return m.RunCode500Act(&e);
         }},
    };
    constexpr int kFieldX = 320, kFieldY = 40;  // far from both roles
    for (const Case& c : cases) {
        auto [m, e] = FreshPair();
        // Battle frames: the act, then the frame's fade-back and tint step.
        const auto frame = [&, &m = m, &e = e](bool act) {
            Fill(kScreenGround);
            const int done = act ? c.perform(m, e) : 1;
            FadeBackBattleTint();
            StepBattleTint(1);
            return done;
        };
        int frames = 0, flashed = 0;
        while (frames < 300 && frame(true) == 0) {
            ++frames;
            flashed += Pixel(kFieldX, kFieldY) != kScreenGround ? 1 : 0;
        }
        ASSERT_LT(frames, 300) << c.what;
        EXPECT_GT(flashed, 0) << c.what << ": no flash";
        // The ramp's two frames, then the eight of the fade-back: the field
        // is its own again, and stays so.
        for (int f = 0; f < 12; ++f) frame(false);
        EXPECT_EQ(Pixel(kFieldX, kFieldY), kScreenGround) << c.what << ": the flash stays on the field";
        EXPECT_EQ(gTintFadeBack, 0) << c.what;
        frame(false);
        EXPECT_EQ(Pixel(kFieldX, kFieldY), kScreenGround) << c.what;
    }
}

// The attack act a party role plays: act 40; a member's strong attack 41;
// a guard or a spare-flag role 48 for attack kind 1 and 49 for kind 2 (a
// member's attack kind, and a guard's strong mark, change nothing). Each act
// here has a hot spot of its own, so where the first frame stands says which
// act it is; a spare-flag role strikes from (320, 310).
TEST_F(PerformerDrawTest, TheAttackActFollowsTheRoleAndItsAttackKind) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {40, "SD 0 XY 2 40 RF 1 PA 1 ED PA 1 O2"},
          {41, "SD 0 XY 6 40 RF 1 PA 1 ED PA 1 O2"},
          {48, "SD 0 XY 8 40 RF 1 PA 1 ED PA 1 O2"},
          {49, "SD 0 XY 10 40 RF 1 PA 1 ED PA 1 O2"}});
    enum Who { kMember, kGuard, kSpare };
    const struct {
        const char* what;
        Who who;
        uint16_t attackKind;
        uint8_t strong;
        int32_t hotX;  // the act's hot spot: 2 act 40, 6 act 41, 8 act 48, 10 act 49
    } cases[] = {
        {"member", kMember, 0, 0, 2},
        {"member of attack kind 1", kMember, 1, 0, 2},
        {"member of attack kind 2", kMember, 2, 0, 2},
        {"member's strong attack", kMember, 0, 1, 6},
        {"member's strong attack of kind 1", kMember, 1, 1, 6},
        {"guard", kGuard, 0, 0, 2},
        {"guard of attack kind 1", kGuard, 1, 0, 8},
        {"guard of attack kind 2", kGuard, 2, 0, 10},
        {"guard of attack kind 3", kGuard, 3, 0, 2},
        {"guard with the strong mark", kGuard, 0, 1, 2},
        {"spare of attack kind 0", kSpare, 0, 0, 2},
        {"spare of attack kind 1", kSpare, 1, 0, 8},
        {"spare of attack kind 2", kSpare, 2, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gStrongAttack = 0;
        // Where it strikes from: its home, or the spare-flag role's point.
        const int32_t x = c.who == kSpare ? 320 : 500, y = c.who == kSpare ? 310 : 300;
        ManRole& m = Hero();
        if (c.who != kMember) m.member = 0;
        if (c.who == kGuard) m.guard = 1;
        if (c.who == kSpare) m.spareFlag = 1;
        m.specialMark = c.attackKind;
        m.strongAttack = c.strong;
        MonRole& e = Ogre();
        DrawRecorder drawn;
        EXPECT_EQ(m.ManRoleAttack(&e, 0), 0);
        const auto bodies = Bodies(drawn.calls);
        ASSERT_EQ(bodies.size(), 1u);
        // Mirrored on the party side: the hot spot is measured from the right edge.
        EXPECT_EQ(bodies[0].x, x - (kFrameW - c.hotX));
        EXPECT_EQ(bodies[0].y, y - kHotY);
        EXPECT_EQ(bodies[0].frame, 1);
        EXPECT_EQ(Boxes(), 0u);
    }
    gStrongAttack = 0;
}

// An act frame with event 0x2 starts the follow-up it names (AE, QE) over
// the actor: the enemy's attack and special act and the party's attack
// draw it where the actor stands, see-through (mode 20) from level 16 down
// by 2 a frame, eight frames, from the frame of the event on; a follow-up
// whose flags carry a light value (LD) is drawn no brighter than it.
TEST_F(PerformerDrawTest, AnActsFollowUpFadesOverTheActorFromSixteen) {
    // The actor's act: the event on its first frame, then nine more frames,
    // so the follow-up has faded before the act ends. The follow-ups (acts
    // 42 and 43 of sprite set 1) loop in frame 0 with a hot spot of 7.
    std::string act = "SD 0 XY 4 40 RF 1 PA 1 AT 2 AE 1 QE 42 ED ";
    for (int k = 0; k < 9; ++k) act += "PA 1 ED ";
    act += "PA 1 O2";
    std::string lit = act;
    lit.replace(lit.find("QE 42"), 5, "QE 43");
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {40, act.c_str()},
          {41, act.c_str()},
          {44, lit.c_str()},
          {42, "SD 0 XY 7 40 RF 1 PA 0 ED OV"},
          {43, "SD 0 XY 7 40 RF 1 LD 6 PA 0 ED OV"}});
    const std::vector<int> faded{16, 14, 12, 10, 8, 6, 4, 2};
    struct Case {
        const char* what;
        std::function<int(ManRole&, MonRole&)> perform;
        int32_t x;  // the follow-up's left edge
        std::vector<int> alphas;
    };
    const Case cases[] = {
        {"enemy attack", [](ManRole& m, MonRole& e) { return e.MonRoleAttack(&m); }, 100 - 7, faded},
        {"enemy special", [](ManRole& m, MonRole& e) { e.specialAct = 41; return e.MonSpecialAct(&m); }, 100 - 7,
         faded},
        {"enemy special, lit", [](ManRole& m, MonRole& e) { e.specialAct = 44; return e.MonSpecialAct(&m); },
         100 - 7, {6, 6, 6, 6, 6, 6, 4, 2}},
        {"party attack", [](ManRole& m, MonRole& e) { return m.ManRoleAttack(&e, 0); }, 500 - (kFrameW - 7),
         faded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Hero();
        MonRole& e = Ogre();
        e.command = 1;
        const auto frames = Frames([&] { return c.perform(m, e); });
        ASSERT_GE(frames.size(), c.alphas.size() + 1);
        std::vector<int> alphas;
        for (const auto& calls : frames)
            for (const DrawCallInfo& d : calls) {
                if (d.number != 1 || (d.flags & kModeMask) != 20) continue;
                EXPECT_EQ(d.x, c.x);
                EXPECT_EQ(d.y, 300 - kHotY);
                EXPECT_EQ(d.frame, 0);
                alphas.push_back(d.alpha);
            }
        EXPECT_EQ(alphas, c.alphas);
        // From the first frame on, one a frame.
        for (size_t f = 0; f < c.alphas.size(); ++f) EXPECT_EQ(CountMode(frames[f], 20), 1) << "frame " << f;
        EXPECT_TRUE(e.acts[kActFade].Empty());
        EXPECT_TRUE(m.acts[kActFade].Empty());
    }
}

// The capture dissolves the enemy where it stands: its wait frame's copy is
// drawn (additively) on the enemy's own frame, one pixel left as the effect
// places it, mirrored as the frame is, and from the capture's start the
// enemy's own body is that copy: its wait draw leaves the body out, during
// the dissolve and after it until the capture sets it out.
TEST_F(PerformerDrawTest, TheCaptureDissolvesTheEnemyWhereItStands) {
    // The enemy's wait frame (picture 3): its left half red, its right half
    // green, so a mirrored copy shows.
    std::vector<uint16_t> halves(size_t(kFrameW) * kFrameH, kScreenRed);
    for (int y = 0; y < kFrameH; ++y)
        for (int x = kFrameW / 2; x < kFrameW; ++x) halves[size_t(y) * kFrameW + size_t(x)] = kScreenGreen;
    ASSERT_TRUE(WriteBytesToFile((install_ / "all_char.tsw").c_str(),
                                 BuildTswPack({{1, 16, {}, {Solid(kFrameW, kFrameH, kScreenRed)}},
                                               {3, 16, {}, {{RleFromPixels(halves, kFrameW, kFrameH), kFrameW, kFrameH}}}})));
    ResetTswPacks();
    MakePackPath(install_.Path().c_str());
    OpenTswPacks();
    Acts({{36, "SD 0 XY 4 40 RF 3 PA 0 ED OV"}});
    // Added onto the ground: red or green saturates, the rest adds.
    const auto onGround = [](uint16_t colour) { return uint16_t(colour | kScreenGround); };
    for (const uint32_t facing : {0u, 1u}) {
        ResetBattleServices();
        ManRole& m = Hero();
        MonRole& e = Ogre();
        e.facing = facing;  // 1: turned toward its own side, drawn mirrored
        // The enemy's frame: 20 x 40 pixels at its point less the hot spot.
        const int left = facing == 1 ? 100 - kMirroredLeft : 100 - kHotX, top = 300 - kHotY;
        Fill(kScreenGround);
        e.DrawRoleWait(0);
        const uint16_t leftColour = Pixel(left + 1, top + 20), rightColour = Pixel(left + kFrameW - 1, top + 20);
        ASSERT_EQ(leftColour, facing == 1 ? kScreenGreen : kScreenRed);
        ASSERT_EQ(Pixel(left - 1, top + 20), kScreenGround);
        ASSERT_EQ(m.BeginCaptureEffect(&e), 1u);
        int frames = 0;
        for (int done = 0; done == 0 && frames < 600; ++frames) {
            Fill(kScreenGround);
            e.DrawRoleWait(0);
            done = m.StepCaptureEffect();
            if (frames == 0) {
                // The copy covers the frame one pixel to its left, turned as
                // the frame is, and no body of the enemy lies under it.
                EXPECT_EQ(Pixel(left, top + 20), onGround(leftColour)) << facing;
                EXPECT_EQ(Pixel(left + kFrameW - 2, top + 20), onGround(rightColour)) << facing;
                EXPECT_EQ(Pixel(left + kFrameW - 1, top + 20), kScreenGround) << facing << ": the body is drawn";
                // Nothing of it where an origin half a frame off put it.
                EXPECT_EQ(Pixel(left + 30 + kFrameW / 2, top + 50 + kFrameH / 2), kScreenGround) << facing;
            }
        }
        EXPECT_LT(frames, 600);
        EXPECT_EQ(m.capture, nullptr);
        // Dissolved: the enemy stays off the field until the capture sets it out.
        Fill(kScreenGround);
        e.DrawRoleWait(0);
        int drawn = 0;
        for (int y = top - 4; y < 300 + kFrameH / 2; ++y)
            for (int x = left - 4; x < left + kFrameW + 4; ++x) drawn += Pixel(x, y) != kScreenGround ? 1 : 0;
        EXPECT_EQ(drawn, 0) << facing;
        // A new battle brings it back.
        e.ResetRoleForBattle();
        EXPECT_EQ(e.dissolving, 0u);
    }
}
}  // namespace

namespace {

class ReactionDrawTest : public PerformerDrawTest {};

// A hit on a role out of the fight's reach (its target flag, as the scene's
// target mark sets it) shows no hit reaction, and the role's body is drawn
// on every frame: the frame after the hit never leaves it out.
TEST_F(ReactionDrawTest, ARoleOutOfReachIsDrawnOnTheFrameAfterItsHit) {
    MonRole& e = Ogre();
    e.SetRoleTargetFlag(1);
    DrawRecorder drawn;
    for (int f = 0; f < 6; ++f) {
        drawn.Clear();
        if (f == 2) e.SetHurtMark();
        e.DrawRoleWait(0);
        EXPECT_EQ(Bodies(drawn.calls).size(), 1u) << "frame " << f;
    }
    EXPECT_FALSE(e.IsHurtMarked());
}

// The drawing origin is the wait frame's corner, so what stands on a role's
// hit point stands on its frame: the frame's centre when the act names no
// hit point, a named point measured from the right edge when the frame is
// drawn mirrored (a party member facing the enemies).
TEST_F(ReactionDrawTest, HitPointsStandOnTheWaitFrame) {
    MonRole& e = Ogre();
    e.DrawRoleWait(0);
    int16_t x = 0, y = 0;
    HitPointOnScreen(&e, &x, &y);
    EXPECT_EQ(x, 100 - kHotX + kFrameW / 2);
    EXPECT_EQ(y, 300 - kHotY + kFrameH / 2);
    ManRole& m = Hero();
    m.command = 0;
    m.DrawRoleWait(0);
    ASSERT_TRUE(m.DrawsMirrored());
    m.acts[kActWaitDraw].rec.hitX = 6;
    m.acts[kActWaitDraw].rec.hitY = 10;
    HitPointOnScreen(&m, &x, &y);
    EXPECT_EQ(x, 500 - kMirroredLeft + kFrameW - 6);
    EXPECT_EQ(y, 300 - kHotY + 10);
}

}  // namespace
