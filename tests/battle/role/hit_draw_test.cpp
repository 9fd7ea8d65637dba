// What the hit acts of the action performance put on screen: the act on
// the target's hit point, played for one target or once over its side, and
// the hit's follow-up act fading over the target.
#include <vector>

#include "battle/action/action_perform.h"
#include "battle/action/action_state.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

constexpr int kHitAct = 3;       // entry 3: the hit act (frame 1 of picture 1, green)
constexpr int kFollowUpAct = 4;  // entry 4: the follow-up, tinting the ground (mode 16)
constexpr int kRedFollowUp = 5;  // entry 5: a follow-up in frame 0 (red)
constexpr int kRedHitAct = 6;    // entry 6: a hit act in frame 0 (red)
constexpr int kThrownAct = 7;    // entry 7: frame 1 for ever (a thrown act ends where it lands)
constexpr uint16_t kGrey = 0x4210;  // (16, 16, 16)

class HitDrawTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        const auto one = [](const char* text) {
            return BuildActData({ActStreamData{true, ActWords(text)}});
        };
        ASSERT_TRUE(WriteBytesToFile(
            (install_ / "all_char.act").c_str(),
            BuildActPack({{kRoleSprite, Entry({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}})},
                          {kHitAct, one("SD 0 XY 4 40 WH 20 40 RF 1 PA 1 ED PA 1 ED O2")},
                          {kFollowUpAct, one("SD 0 XY 4 40 RF 1 PA 1 LD 0 ED OV")},
                          {kRedFollowUp, one("SD 0 XY 4 40 RF 1 PA 0 LD 0 ED OV")},
                          {kRedHitAct, one("SD 0 XY 4 40 WH 20 40 RF 1 PA 0 ED PA 0 ED O2")},
                          {kThrownAct, one("SD 0 XY 4 40 RF 1 PA 1 ED OV")}})));
        ResetActPacks();
        ResetActionState();
    }
    void TearDown() override {
        ResetActionState();
        RoleScreenTest::TearDown();
    }

    struct Stage {
        ManRole& member;
        MonRole& enemy;
    };
    // A fresh action between member 0 at home (500, 300) and enemy 0 at
    // home (100, 300), the enemy drawn waiting (and the member, when
    // `memberWaits`): a role's hit point is the centre of its wait frame.
    Stage Staged(bool memberWaits) {
        ResetActionState();
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        if (memberWaits) m.DrawRoleWait(0);
        e.DrawRoleWait(0);
        return {m, e};
    }
    // Hit act `act` of `actor` on `target` in slot 0: for that one target,
    // or (`group`) the one act over the target's whole side.
    static int PlayHit(bool group, Role& target, Role& actor, int act) {
        return group ? PlaySideHitAct(&target, &actor, act, 0, 1) : PlayTargetHitAct(&target, &actor, act, 0);
    }
};

// The hit act stands on the target's hit point (the centre of its wait
// frame, which lies at (96, 260) for an enemy at (100, 300)) less the act's
// hot spot: one target's act and the one act over the whole side alike. An
// enemy's hit act on a member takes its hot spot from the frame's other
// edge, mirrored.
TEST_F(HitDrawTest, AHitActStandsOnTheTargetsHitPoint) {
    const struct {
        const char* name;
        bool group, enemyActs;
        int32_t x, y;
        uint32_t mirror;
    } cases[] = {
        {"one target", false, false, 106 - 4, 280 - 40, 0},
        {"the whole side", true, false, 106 - 4, 280 - 40, 0},
        {"an enemy's on a member", false, true, 494 - (kFrameW - 4), 280 - 40, kFlagMirror},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [m, e] = Staged(true);
        Role& actor = c.enemyActs ? static_cast<Role&>(e) : m;
        Role& target = c.enemyActs ? static_cast<Role&>(m) : e;
        DrawRecorder drawn;
        PlayHit(c.group, target, actor, kHitAct);
        const auto frames = drawn.Of(1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].frame, 1);
        EXPECT_EQ(frames[0].x, c.x);
        EXPECT_EQ(frames[0].y, c.y);
        EXPECT_EQ(frames[0].flags & kFlagMirror, c.mirror);
    }
}

// An action that aims at a point of its own throws its act there: from the
// actor's hit point the act flies along the line 2, 4, 8 ... steps a frame,
// and on the frame it lands on the point it hits and ends; one target's act
// and the one act over the whole side alike.
TEST_F(HitDrawTest, AThrownActFliesToTheActionsPointAndHitsWhereItLands) {
    for (bool group : {false, true}) {
        SCOPED_TRACE(group ? "the whole side" : "one target");
        auto [m, e] = Staged(true);
        e.ClearHurtMark();
        m.action.word20 = 0x1;  // a point of its own: (300, 280)
        m.action.word38 = 300;
        m.action.word40 = 280;
        int16_t fromX = 0, fromY = 0;
        HitPointOnScreen(&m, &fromX, &fromY);
        std::vector<int32_t> xs;
        int done = 0, calls = 0;
        bool hitBefore = false;
        while (done == 0 && calls < 30) {
            DrawRecorder drawn;
            done = PlayHit(group, e, m, kThrownAct);
            ++calls;
            ASSERT_EQ(drawn.Count(1), 1u);
            xs.push_back(drawn.Of(1)[0].x + 4);  // the act's point: its origin is 4 pixels in
            if (done == 0) hitBefore = hitBefore || e.IsHurtMarked();
        }
        ASSERT_EQ(done, 1);
        ASSERT_GE(xs.size(), 3u);
        EXPECT_EQ(xs.front(), fromX - 2) << "two steps from the actor on the first frame";
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_LT(xs[i], xs[i - 1]) << "toward the point";
        EXPECT_EQ(xs.back(), 300) << "it lands on the point";
        EXPECT_FALSE(hitBefore);
        EXPECT_TRUE(e.IsHurtMarked()) << "the landing hits";
    }
}

// A hit act draws its own frame of its own picture: frame 0 of picture 1
// here, for one target and over the whole side alike.
TEST_F(HitDrawTest, AHitActDrawsItsOwnFrame) {
    for (bool group : {false, true}) {
        SCOPED_TRACE(group);
        auto [m, e] = Staged(false);
        DrawRecorder drawn;
        PlayHit(group, e, m, kRedHitAct);
        ASSERT_EQ(drawn.Count(1), 1u);
        EXPECT_EQ(drawn.Of(1)[0].frame, 0);
        EXPECT_EQ(drawn.Of(1)[0].x, 106 - 4);
        EXPECT_EQ(drawn.Of(1)[0].y, 280 - 40);
    }
}

// A hit act that has ended leaves its slot empty: a later call on the slot
// plays the act again from its first frame, for one target and for the
// whole side alike.
TEST_F(HitDrawTest, AnEndedHitActLeavesItsSlotEmpty) {
    for (bool group : {false, true}) {
        SCOPED_TRACE(group);
        auto [m, e] = Staged(false);
        const auto play = [&, &m = m, &e = e] { return PlayHit(group, e, m, kHitAct); };
        for (int pass = 0; pass < 2; ++pass) {
            DrawRecorder drawn;
            std::vector<int> done;
            while ((done.empty() || done.back() == 0) && done.size() < 10) done.push_back(play());
            EXPECT_EQ(done, (std::vector<int>{0, 0, 1})) << "pass " << pass;
            EXPECT_EQ(drawn.Count(1), 3u) << "pass " << pass;
            EXPECT_EQ(gHitActs[0].act, 0) << "pass " << pass;
        }
    }
}

// The hit's follow-up plays over the target for eight frames with its
// colour words at the level 0, -4 ... -28, which tint the ground in its
// shape (the act draws in mode 16): the grey under it darkens by the level;
// the ninth call ends it and draws nothing.
TEST_F(HitDrawTest, TheHitsFollowUpFadesByFourAFrameForEightFrames) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    std::vector<int> under, tints;
    int calls = 0;
    for (int done = 0; done == 0 && calls < 50;) {
        Fill(kGrey);
        DrawRecorder drawn;
        done = DrawHitFollowUp(&e, kFollowUpAct, 0, 0);
        ++calls;
        const auto d = drawn.Of(1);
        if (done == 1) {
            EXPECT_TRUE(d.empty());
            EXPECT_EQ(Pixel(205, 280), kGrey);
            break;
        }
        ASSERT_EQ(d.size(), 1u) << calls;
        EXPECT_EQ(d[0].x, 200 - 4);
        EXPECT_EQ(d[0].y, 300 - 40);
        EXPECT_EQ(d[0].tintGreen, d[0].tintRed);
        EXPECT_EQ(d[0].tintBlue, d[0].tintRed);
        tints.push_back(d[0].tintRed);
        const uint16_t p = Pixel(205, 280);
        EXPECT_EQ(p, uint16_t((p & 31) * 0x421)) << std::hex << p;  // grey, not the frame's green
        under.push_back(p & 31);
        EXPECT_EQ(Pixel(195, 280), kGrey);
    }
    EXPECT_EQ(calls, 9);
    EXPECT_EQ(tints, (std::vector<int>{0, -4, -8, -12, -16, -20, -24, -28}));
    EXPECT_EQ(under, (std::vector<int>{16, 12, 8, 4, 0, 0, 0, 0}));
    EXPECT_EQ(gHitFade[0], 0);
    EXPECT_TRUE(e.acts[kActFollowUp].Empty());
    EXPECT_EQ(DrawHitFollowUp(&e, 0, 0, 0), 1);  // no follow-up act: done at once
    // Each follow-up draws its own frame: picture 1's frame 0 here.
    DrawRecorder drawn;
    EXPECT_EQ(DrawHitFollowUp(&e, kRedFollowUp, 0, 1), 0);
    ASSERT_EQ(drawn.Count(1), 1u);
    EXPECT_EQ(drawn.Of(1)[0].frame, 0);
    EXPECT_EQ(drawn.Of(1)[0].x, 200 - 4);
    EXPECT_EQ(drawn.Of(1)[0].y, 300 - 40);
}

}  // namespace
