// The enemy's performers as drawn, frame by frame: the leave (act 36 in
// alpha mode at the fade counter, held between 0 and 16, its two sounds on
// the first frame), the self-destructing rise (the body plainly, then tinted
// by the rise), the teleport's state, the end of a performance (every field
// it clears) and the act each attack kind plays.
#include <string>
#include <vector>

#include "battle/action/action_state.h"
#include "battle/battle_state.h"
#include "battle/role/mon_battle.h"
#include "battle/role/role_act.h"
#include "tests/battle/role/draw_text.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using role_draw::Draw;
using role_draw::DrawTexts;

class MonPerformDrawPins : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        // 36 the leave (four frames, then it ends), 40/48/49 the attacks
        // (one frame each, then the end).
        Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED PA 0 ED PA 1 O2"},
              {40, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 ED PA 1 O2"},
              {48, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 O2"},
              {49, "SD 0 XY 4 40 RF 1 PA 1 ED PA 0 ED PA 1 ED PA 0 O2"}});
        gSfxVolume = 7;
    }
    // The enemy at (100, 300), the hero at (500, 300).
    MonRole& Ogre() { return PlacedEnemy(0, 100, 300); }
    ManRole& Hero() { return PlacedMember(0, 500, 300); }
};

// The leave draws act 36 at the enemy's point in alpha mode (20) at the fade
// counter, 15 down to 7, with the enemy's blend as its tints; the act ends
// after its four frames and the enemy is out on the ninth call. A held enemy
// keeps the act's first frame.
TEST_F(MonPerformDrawPins, TheLeaveDrawsItsActAtTheFadeCounterFrameByFrame) {
    struct Case {
        const char* what;
        uint32_t facing;
        uint32_t hold;
        int16_t blend[3];
        std::vector<std::vector<std::string>> frames;
    };
    const int x = 100 - kHotX, xm = 100 - (kFrameW - kHotX), y = 300 - kHotY;
    const Case cases[] = {
        {"plain", 0, 0, {0, 0, 0},
         {{Draw(1, 0, x, y, 20, 15)}, {Draw(1, 1, x, y, 20, 14)}, {Draw(1, 0, x, y, 20, 13)},
          {Draw(1, 1, x, y, 20, 12)}, {}, {}, {}, {}, {}}},
        {"mirrored, tinted", 1, 0, {3, -2, 5},
         {{Draw(1, 0, xm, y, 21, 15, 3, -2, 5)}, {Draw(1, 1, xm, y, 21, 14, 3, -2, 5)},
          {Draw(1, 0, xm, y, 21, 13, 3, -2, 5)}, {Draw(1, 1, xm, y, 21, 12, 3, -2, 5)}, {}, {}, {}, {}, {}}},
        {"held", 0, 1, {0, 0, 0},
         {{Draw(1, 0, x, y, 20, 15)}, {Draw(1, 0, x, y, 20, 14)}, {Draw(1, 0, x, y, 20, 13)},
          {Draw(1, 0, x, y, 20, 12)}, {Draw(1, 0, x, y, 20, 11)}, {Draw(1, 0, x, y, 20, 10)},
          {Draw(1, 0, x, y, 20, 9)}, {Draw(1, 0, x, y, 20, 8)}, {Draw(1, 0, x, y, 20, 7)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        MonRole& e = Ogre();
        e.facing = c.facing;
        e.holdFlag = c.hold;
        e.fadeCounter = 3;  // the leave starts its own count at 15
        for (int i = 0; i < 3; ++i) e.blend[i] = c.blend[i];
        e.performFrames = 5;
        SoundRecorder heard;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE(f);
            DrawRecorder drawn;
            const int done = e.MonLeaveAct();
            EXPECT_EQ(DrawTexts(drawn.calls), c.frames[f]);
            EXPECT_EQ(gTintRed, 0);
            EXPECT_EQ(gTintGreen, 0);
            EXPECT_EQ(gTintBlue, 0);
            if (f + 1 < c.frames.size()) {
                ASSERT_EQ(done, 0);
                EXPECT_EQ(e.fadeCounter, 14 - int(f));
                EXPECT_EQ(e.player.bodyDrawn, 1u);
                EXPECT_EQ(e.performStarted, 1u);
                EXPECT_EQ(e.out, 0u);
                EXPECT_EQ(e.acts[kActFade].Empty(), f >= 3 && c.hold == 0);
            } else {
                ASSERT_EQ(done, 1);
            }
            if (f == 0) {
                ASSERT_EQ(heard.sounds.size(), 2u);
                EXPECT_EQ(heard.sounds[0].id, 47);
                EXPECT_EQ(heard.sounds[0].volume, 7);
                EXPECT_EQ(heard.sounds[1].id, 271);
                EXPECT_EQ(heard.sounds[1].volume, 7);
                heard.Clear();
            }
        }
        EXPECT_TRUE(heard.sounds.empty()) << "the sounds play once";
        EXPECT_EQ(e.out, 1u);
        EXPECT_EQ(e.fadeCounter, 6);
        EXPECT_EQ(e.player.bodyDrawn, 0u);
        EXPECT_EQ(e.performStarted, 0u);
        EXPECT_EQ(e.performFrames, 0);
        EXPECT_TRUE(e.acts[kActFade].Empty());
        EXPECT_EQ(Boxes(), 0u);
    }
}

// A leave already under way draws at its counter held between 0 and 16: a
// counter above 16 draws at 16, one below 0 at 0; it ends once the counter
// falls below 7.
TEST_F(MonPerformDrawPins, TheLeavesFadeLevelIsHeldBetweenZeroAndSixteen) {
    struct Case {
        int16_t counter;
        std::vector<int> alphas;
    };
    const Case cases[] = {
        {18, {16, 16, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7}},
        {17, {16, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7}},
        {8, {8, 7}},
        {7, {7}},
        {1, {1}},
        {0, {0}},
        {-1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        ResetBattleServices();
        MonRole& e = Ogre();
        e.holdFlag = 1;  // the act keeps its first frame
        e.performStarted = 1;
        ASSERT_TRUE(StartBlockAct(&e.acts[kActFade], kRoleSprite, 36));
        e.fadeCounter = c.counter;
        SoundRecorder heard;
        DrawRecorder drawn;
        std::vector<int> alphas;
        int calls = 0;
        for (; calls < 40; ++calls) {
            drawn.Clear();
            const int done = e.MonLeaveAct();
            ASSERT_EQ(drawn.calls.size(), 1u);
            EXPECT_EQ(DrawTexts(drawn.calls)[0], Draw(1, 0, 100 - kHotX, 300 - kHotY, 20, drawn.calls[0].alpha));
            alphas.push_back(drawn.calls[0].alpha);
            if (done == 1) break;
        }
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_TRUE(heard.sounds.empty());
        EXPECT_EQ(e.out, 1u);
    }
}

// Without its act the leave draws nothing but still plays its sounds and
// counts out its nine frames, with one trace.
TEST_F(MonPerformDrawPins, ALeaveWithoutItsActFadesOutUndrawn) {
    MonRole& e = Ogre();
    e.spriteSet = kRawSprite + 5;  // no entry
    const size_t traces = HeadlessTraces().size();
    SoundRecorder heard;
    DrawRecorder drawn;
    EXPECT_EQ(Run([&] { return e.MonLeaveAct(); }), 9);
    EXPECT_TRUE(drawn.calls.empty());
    EXPECT_EQ(HeadlessTraces().size(), traces + 1);
    ASSERT_EQ(heard.sounds.size(), 2u);
    EXPECT_EQ(heard.sounds[0].id, 47);
    EXPECT_EQ(heard.sounds[1].id, 271);
    EXPECT_EQ(e.out, 1u);
    EXPECT_EQ(Boxes(), 0u);
}

// The self-destructing rise draws the enemy's wait frame twice a frame: plainly,
// then tinted (mode 16) red by the rise and green and blue 15 below it; on
// the 32nd frame the enemy stands on its target and is defeated, its acts
// and its players' areas cleared.
TEST_F(MonPerformDrawPins, TheSelfDestructingRiseDrawsThePlainFrameThenTheTintedOne) {
    for (const uint32_t facing : {0u, 1u}) {
        SCOPED_TRACE(int(facing));
        ResetBattleServices();
        ManRole& m = Hero();
        MonRole& e = Ogre();
        e.facing = facing;
        e.state |= kStateSelfDestruct;
        ActRecord& wait = e.acts[kActWaitDraw].rec;
        wait.act = kRoleSprite;
        wait.picNumber = 1;
        wait.picFrame = 1;
        wait.hotX = 6;
        wait.hotY = 30;
        e.player.targetX = 33;
        e.player.targetY = 44;
        for (int b : {int(kActFollowUp), int(kActSecond), 5, 7, 8}) e.acts[b].rec.act = kRoleSprite;
        const int x = facing == 1 ? 100 - (kFrameW - 6) : 100 - 6;
        const uint32_t flip = facing;
        for (int k = 1; k <= 32; ++k) {
            SCOPED_TRACE(k);
            DrawRecorder drawn;
            const int done = e.MonRoleAttack(&m);
            EXPECT_EQ(DrawTexts(drawn.calls),
                      (std::vector<std::string>{Draw(1, 1, x, 270, flip),
                                                Draw(1, 1, x, 270, 16 | flip, 0, k, k - 15, k - 15)}));
            EXPECT_EQ(gTintRed, 0);
            EXPECT_EQ(gTintBlue, 0);
            if (k < 32) {
                ASSERT_EQ(done, 0);
                EXPECT_EQ(e.riseFrames, k);
                EXPECT_EQ(e.player.bodyDrawn, 1u);
                EXPECT_EQ(e.defeated, 0u);
            } else {
                ASSERT_EQ(done, 1);
            }
        }
        int16_t ex, ey;
        e.GetRolePos(&ex, &ey);
        EXPECT_EQ(ex, 500);
        EXPECT_EQ(ey, 300);
        EXPECT_EQ(e.defeated, 1u);
        EXPECT_EQ(e.defeatOverride, 2);
        EXPECT_EQ(e.MonLife(), 0u);
        EXPECT_EQ(gMonBattle.selfDestruct, 1u);
        EXPECT_EQ(e.player.targetX, 0);
        EXPECT_EQ(e.player.targetY, 0);
        EXPECT_EQ(e.player.bodyDrawn, 0u);
        for (int b = kActPerform; b <= 7; ++b) EXPECT_EQ(e.acts[b].Empty(), b != 5) << b;
        EXPECT_FALSE(e.acts[8].Empty());
        EXPECT_FALSE(e.acts[kActWaitDraw].Empty());
        EXPECT_EQ(e.blend[0], 0);
        EXPECT_EQ(e.blend[1], 17);
        EXPECT_EQ(e.blend[2], 17);
        EXPECT_EQ(e.riseFrames, 0);
        EXPECT_EQ(e.performStarted, 0u);
        EXPECT_EQ(m.shownCursor, 0);
        gMonBattle.selfDestruct = 0;
    }
}

// The end of a performance clears what the performers set and nothing else.
TEST_F(MonPerformDrawPins, TheEndOfAPerformanceClearsItsFields) {
    MonRole& e = Ogre();
    for (int b = 0; b < kRoleActBlocks; ++b) e.acts[b].rec.act = kRoleSprite;
    for (int32_t& s : e.hitSlots) s = 3;
    e.blend[0] = 9;
    e.blend[1] = 8;
    e.blend[2] = 7;
    e.ready = 1;
    e.specialAct = 12;
    e.performStarted = e.performHitPhase = e.performAppeared = e.performEffect = 1;
    e.riseFrames = 5;
    e.player.bodyDrawn = 1;
    e.player.targetX = 21;
    e.performFrames = 6;
    e.EndMonPerform();
    for (int b = 0; b < kRoleActBlocks; ++b)
        EXPECT_EQ(e.acts[b].Empty(), b == kActPerform || b == kActFade || b == 6 || b == 7) << b;
    for (int32_t s : e.hitSlots) EXPECT_EQ(s, -1);
    EXPECT_EQ(e.blend[0], 0);
    EXPECT_EQ(e.blend[1], 8);
    EXPECT_EQ(e.blend[2], 7);
    EXPECT_EQ(e.ready, 0u);
    EXPECT_EQ(e.specialAct, 0u);
    EXPECT_EQ(e.performStarted, 0u);
    EXPECT_EQ(e.performHitPhase, 0u);
    EXPECT_EQ(e.performAppeared, 0u);
    EXPECT_EQ(e.performEffect, 0u);
    EXPECT_EQ(e.riseFrames, 0);
    EXPECT_EQ(e.player.bodyDrawn, 0u);
    EXPECT_EQ(e.player.targetX, 21);
    EXPECT_EQ(e.performFrames, 6);
}

// Each attack kind plays its own act: 1 act 48, 2 act 49, any other 40.
TEST_F(MonPerformDrawPins, EachAttackKindPlaysItsAct) {
    const struct {
        uint16_t kind;
        int32_t act;
        int calls;
    } cases[] = {{0, 40, 3}, {1, 48, 2}, {2, 49, 4}, {3, 40, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ResetBattleServices();
        ManRole& m = Hero();
        MonRole& e = Ogre();
        e.specialMark = c.kind;
        EXPECT_EQ(e.MonRoleAttack(&m), 0);
        EXPECT_EQ(e.acts[kActPerform].rec.qq, c.act);
        EXPECT_EQ(e.acting, 1u);
        EXPECT_EQ(e.performStarted, 1u);
        EXPECT_EQ(Run([&] { return e.MonRoleAttack(&m); }) + 1, c.calls);
        EXPECT_EQ(Boxes(), 0u);
    }
}

// The teleport: an invisible enemy vanishes and appears at once; the
// enemy under state bit 28 turns to face right, and its stand point starts
// from nothing, so it does not stand away.
TEST_F(MonPerformDrawPins, TheTeleportTurnsTheEnemyAndStartsItsStandPointAfresh) {
    const struct {
        uint32_t state;
        uint32_t facing;
    } cases[] = {{0, 0}, {kStateBit28, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ResetBattleServices();
        ManRole& m = Hero();
        MonRole& e = Ogre();
        e.action.word20 = 0x8;
        e.effectBits |= kEffectInvisible;
        e.state |= c.state;
        e.player.targetX = 12;
        e.player.targetY = 13;
        EXPECT_EQ(e.MonRoleAttack(&m), 0);
        EXPECT_EQ(e.performAppeared, 3u);
        EXPECT_EQ(e.facing, c.facing);
        EXPECT_EQ(e.player.targetX, 0);
        EXPECT_EQ(e.player.targetY, 0);
        EXPECT_EQ(e.player.away, 0u);
        EXPECT_EQ(e.performStarted, 1u);
        EXPECT_EQ(e.acts[kActPerform].rec.qq, 40);
    }
}

// A visible enemy vanishes at home over 15 frames and then appears beside its
// target, where it stands away from home for the strike.
TEST_F(MonPerformDrawPins, TheTeleportLeavesTheEnemyStandingBesideItsTarget) {
    ManRole& m = Hero();
    MonRole& e = Ogre();
    e.action.word20 = 0x8;
    e.actNumberSlot = 4;
    e.fadeCounter = 15;
    e.appearCounter = 1;
    std::vector<uint32_t> phases;
    for (int k = 0; k < 40 && e.performAppeared != 3; ++k) {
        ASSERT_EQ(e.MonRoleAttack(&m), 0);
        phases.push_back(e.performAppeared);
        if (e.performAppeared != 3) EXPECT_EQ(e.player.bodyDrawn, 1u) << k;
    }
    ASSERT_EQ(e.performAppeared, 3u);
    EXPECT_EQ(e.player.away, 1u);
    EXPECT_EQ(e.player.targetX, 500 - 48);
    EXPECT_EQ(e.player.targetY, 300);
    EXPECT_EQ(e.performStarted, 1u);
    // Fourteen frames vanishing; the fifteenth ends the vanishing half and
    // starts the appearing one (by 4 from 1), which ends on the eighteenth.
    std::vector<uint32_t> expected(size_t(14), 1u);
    for (int k = 0; k < 3; ++k) expected.push_back(2);
    expected.push_back(3);
    EXPECT_EQ(phases, expected);
}

// The special act's number is held to the largest int: a number past it
// names that act in the box.
TEST_F(MonPerformDrawPins, ASpecialActPastTheIntRangeIsReportedAsTheLargestInt) {
    ManRole& m = Hero();
    MonRole& e = Ogre();
    e.specialAct = 0x80000005u;
    EXPECT_EQ(e.MonSpecialAct(&m), 1);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(HeadlessMessageBoxes()[0].caption, "Special Act");
    EXPECT_NE(HeadlessMessageBoxes()[0].text.find("[Ogre]QQ:2147483647"), std::string::npos)
        << HeadlessMessageBoxes()[0].text;
    EXPECT_EQ(e.performStarted, 0u);
    EXPECT_EQ(e.specialAct, 0u);
}

// At its end the special act clears the role's act flags.
TEST_F(MonPerformDrawPins, TheSpecialActClearsTheActFlagsAtItsEnd) {
    ManRole& m = Hero();
    MonRole& e = Ogre();
    e.specialAct = 48;
    for (uint32_t& f : e.actFlags) f = 0x10000;
    EXPECT_EQ(e.MonSpecialAct(&m), 0);
    for (uint32_t f : e.actFlags) EXPECT_EQ(f, 0x10000u);
    EXPECT_EQ(Run([&] { return e.MonSpecialAct(&m); }), 1);
    for (uint32_t f : e.actFlags) EXPECT_EQ(f, 0u);
    EXPECT_EQ(e.specialAct, 0u);
    EXPECT_EQ(e.performFrames, 0);
}

}  // namespace
