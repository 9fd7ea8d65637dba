// The hit acts pinned by what they draw: where the hit act on one target
// and the one act over a side stand (origin, mirroring, move words), the
// follow-up act's eight fading frames and the frames a hit with a
// follow-up takes.
#include <cstdio>
#include <vector>

#include "base/settings.h"
#include "battle/action/action_perform.h"
#include "battle/effects/effect_layers.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/tsw_pack.h"
#include "tests/battle/action/act_pack_fixture.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/rle_writer.h"
#include "tools/tsw_writer.h"

namespace {

constexpr uint16_t kPic = 1;           // 20 x 40: frame 0 red, frame 1 green
constexpr uint16_t kFollowLoop = 610;  // a follow-up that never ends, origin (4, 10)
constexpr uint16_t kSideAct = 611;     // three frames, origin (6, 8), the hit on the second
constexpr uint16_t kMoved = 612;       // two frames with move words (5, -3), origin (6, 8)
constexpr uint16_t kWithFollow = 613;  // two frames, the follow-up event (0x20) on the first
constexpr uint16_t kFollowShort = 614; // a follow-up of two frames, origin (4, 10)

class HitDrawPins : public ActPackTest {
protected:
    void SetUp() override {
        ActPackTest::SetUp();
        UseDefaultPerformers();
        ASSERT_NO_FATAL_FAILURE(WritePack({{kFollowLoop, Entry("SD 0 XY 4 10 RF 1 PA 0 ED PA 1 ED OV")},
                                           {kSideAct, Entry("SD 0 XY 6 8 RF 1 PA 0 ED PA 1 AT 1 ED PA 0 O2")},
                                           {kMoved, Entry("SD 0 XY 6 8 OX 5 OY 0xFFFD RF 1 PA 0 ED PA 1 O2")},
                                           {kWithFollow, Entry("SD 0 XY 6 8 RF 1 PA 0 AT 32 ED PA 1 O2")},
                                           {kFollowShort, Entry("SD 0 XY 4 10 RF 1 PA 0 ED PA 1 O2")}}));
    }

    // An enemy at home (x, y) whose frame geometry puts its drawing origin
    // at (x - gx, y - gy): with no hit point and no picture its hit point.
    MonRole& EnemyAt(int index, int16_t x, int16_t y, int16_t gx, int16_t gy) {
        MonRole& e = Enemy(index);
        e.SetRolePos(x, y);
        e.actGeometry[0] = gx;
        e.actGeometry[1] = gy;
        return e;
    }
public:
    struct Draw {
        int frame, x, y;
        uint32_t flags;
        bool operator==(const Draw&) const = default;
    };

protected:
    static std::vector<Draw> Draws(const DrawRecorder& d) {
        std::vector<Draw> out;
        for (const DrawCallInfo& c : d.Of(kPic)) out.push_back({c.frame, c.x, c.y, c.flags});
        return out;
    }

};

void PrintTo(const HitDrawPins::Draw& d, std::ostream* os) {
    *os << "{" << d.frame << ", " << d.x << ", " << d.y << ", " << d.flags << "}";
}

// The follow-up on a target: at the target's place less the act's origin,
// with its colour words and the draw's tints all at the fade level, which
// starts at 0 and falls by 4 a frame: eight frames (0 ... -28), then the
// ninth call reports the end, draws nothing and leaves the level at 0 and
// the target's follow-up block empty. Each slot fades on its own.
TEST_F(HitDrawPins, TheFollowUpFadesOverEightFramesThenEnds) {
    MonRole& e = EnemyAt(0, 150, 200, 10, 30);
    for (const int slot : {0, 29}) {
        SCOPED_TRACE(slot);
        for (int call = 1; call <= 9; ++call) {
            SCOPED_TRACE(call);
            DrawRecorder drawn;
            const int done = DrawHitFollowUp(&e, kFollowLoop, 0, slot);
            const int level = -4 * (call - 1);
            if (call <= 8) {
                EXPECT_EQ(done, 0);
                ASSERT_EQ(drawn.calls.size(), 1u);
                EXPECT_EQ(drawn.calls[0].number, kPic);
                EXPECT_EQ(drawn.calls[0].x, 146);
                EXPECT_EQ(drawn.calls[0].y, 190);
                EXPECT_EQ(drawn.calls[0].tintRed, level);
                EXPECT_EQ(drawn.calls[0].tintGreen, level);
                EXPECT_EQ(drawn.calls[0].tintBlue, level);
                EXPECT_EQ(e.acts[kActFollowUp].rec.colour[0], level);
                EXPECT_EQ(e.acts[kActFollowUp].rec.colour[2], level);
                EXPECT_EQ(int(gHitFade[slot]), level - 4);
            } else {
                EXPECT_EQ(done, 1);
                EXPECT_TRUE(drawn.calls.empty());
                EXPECT_EQ(gHitFade[slot], 0);
                EXPECT_TRUE(e.acts[kActFollowUp].Empty());
            }
            EXPECT_EQ(gTintRed, 0);
            EXPECT_EQ(gTintGreen, 0);
            EXPECT_EQ(gTintBlue, 0);
        }
    }
    // No act, no target or a slot outside 0..29: over at once, nothing drawn.
    DrawRecorder drawn;
    EXPECT_EQ(DrawHitFollowUp(&e, 0, 0, 0), 1);
    EXPECT_EQ(DrawHitFollowUp(nullptr, kFollowLoop, 0, 0), 1);
    EXPECT_EQ(DrawHitFollowUp(&e, kFollowLoop, 0, -1), 1);
    EXPECT_EQ(DrawHitFollowUp(&e, kFollowLoop, 0, 30), 1);
    EXPECT_TRUE(drawn.calls.empty());
    EXPECT_EQ(gHitFade[0], 0);
    // An act that cannot be played still takes its eight frames.
    int calls = 1;
    while (DrawHitFollowUp(&e, 4999, 0, 1) == 0 && calls < 20) ++calls;
    EXPECT_EQ(calls, 9);
}

// A hit act whose first frame raises the follow-up event: the follow-up
// fades on the target for eight frames, and the hit on that target ends on
// the ninth call, though its own act ended on the second.
TEST_F(HitDrawPins, AHitWithAFollowUpLastsUntilTheFollowUpHasFaded) {
    ManRole& m = Member(0, 0);
    MonRole& e = EnemyAt(0, 150, 200, 10, 30);
    m.action.followUp = kFollowShort;
    int calls = 1;
    std::vector<int> levels;
    for (; calls < 40; ++calls) {
        DrawRecorder drawn;
        const int done = PlayTargetHitAct(&e, &m, kWithFollow, 0);
        for (const DrawCallInfo& c : drawn.Of(kPic))
            if (c.x == 146 && c.y == 190) levels.push_back(c.tintRed);
        if (done == 1) break;
    }
    EXPECT_EQ(calls, 9);
    EXPECT_EQ(levels, (std::vector<int>{0, -4, -8, -12, -16, -20, -24, -28}));
    EXPECT_EQ(gHitFollowUp[0], 0);
    EXPECT_TRUE(e.acts[kActFollowUp].Empty());
    // Without a follow-up act the event starts nothing: the hit ends with its act.
    ResetActionState();
    m.action.followUp = 0;
    calls = 1;
    while (PlayTargetHitAct(&e, &m, kWithFollow, 0) == 0 && calls < 40) ++calls;
    EXPECT_EQ(calls, 2);
}

// The hit act on one target stands on the target's hit point less its
// origin; mirrored (an enemy's hit, or the battle mirrored) its origin x is
// taken from the picture's width (20) and the mirror flag is set; move words
// place it at the target's drawing origin plus them.
TEST_F(HitDrawPins, AHitActOnOneTargetStandsOnItsHitPoint) {
    struct Case {
        const char* what;
        bool enemyAttacker;
        uint32_t mirrored;
        uint16_t act;
        std::vector<Draw> first;
    };
    // The target's hit point: (150 - 10, 200 - 30); its drawing origin the same.
    const Case cases[] = {
        {"party", false, 0, kSideAct, {{0, 134, 162, 0}}},
        {"enemy", true, 0, kSideAct, {{0, 126, 162, 1}}},
        {"party, mirrored", false, 1, kSideAct, {{0, 126, 162, 1}}},
        {"party, moved", false, 0, kMoved, {{0, 139, 159, 0}}},
        {"enemy, moved", true, 0, kMoved, {{0, 131, 159, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Member(0, 0);
        MonRole& e = EnemyAt(0, 150, 200, 10, 30);
        MonRole& other = EnemyAt(1, 400, 200, 0, 0);
        gBattleMirrored = c.mirrored;
        Role* attacker = c.enemyAttacker ? static_cast<Role*>(&other) : static_cast<Role*>(&m);
        Role* target = c.enemyAttacker ? static_cast<Role*>(&m) : static_cast<Role*>(&e);
        if (c.enemyAttacker) {
            m.SetRolePos(150, 200);
            m.actGeometry[0] = 10;
            m.actGeometry[1] = 30;
        }
        DrawRecorder drawn;
        EXPECT_EQ(PlayTargetHitAct(target, attacker, c.act, 0), 0);
        EXPECT_EQ(Draws(drawn), c.first);
        gBattleMirrored = 0;
    }
}

// The one act over a whole side stands on the target's hit point less its
// origin, frame after frame until it ends, mirrored for an enemy's act as
// a hit act is (its origin from the picture's other edge); with wholeSide 0
// it is the hit act on that target alone.
TEST_F(HitDrawPins, TheSideActStandsOnTheTargetsHitPoint) {
    struct Case {
        const char* what;
        bool enemyAttacker;
        int wholeSide;
        int16_t gx, gy;
        std::vector<Draw> frames;
    };
    const Case cases[] = {
        {"party on enemies", false, 1, 10, 30, {{0, 134, 162, 0}, {1, 134, 162, 0}, {0, 134, 162, 0}}},
        {"party, other origin", false, 1, -4, 12, {{0, 148, 180, 0}, {1, 148, 180, 0}, {0, 148, 180, 0}}},
        {"enemy on the party", true, 1, 10, 30, {{0, 126, 162, 1}, {1, 126, 162, 1}, {0, 126, 162, 1}}},
        {"enemy, one target", true, 0, 10, 30, {{0, 126, 162, 1}, {1, 126, 162, 1}, {0, 126, 162, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Member(0, 0);
        MonRole& e = EnemyAt(0, 150, 200, c.gx, c.gy);
        MonRole& actor = EnemyAt(1, 400, 200, 0, 0);
        Role* attacker = c.enemyAttacker ? static_cast<Role*>(&actor) : static_cast<Role*>(&m);
        Role* target = &e;
        if (c.enemyAttacker) {
            m.SetRolePos(150, 200);
            m.actGeometry[0] = c.gx;
            m.actGeometry[1] = c.gy;
            target = &m;
            gMonActing = 1;
        }
        std::vector<Draw> frames;
        int calls = 0, done = 0;
        while (done == 0 && calls < 10) {
            DrawRecorder drawn;
            done = PlaySideHitAct(target, attacker, kSideAct, 0, c.wholeSide);
            for (const Draw& d : Draws(drawn)) frames.push_back(d);
            ++calls;
        }
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(frames, c.frames);
        gMonActing = 0;
    }
}

// A follow-up act that the hit act never raises (no event 0x20) is never
// drawn: the hit ends with its act.
TEST_F(HitDrawPins, AFollowUpIsDrawnOnlyWhenTheActRaisesIt) {
    ManRole& m = Member(0, 0);
    MonRole& e = EnemyAt(0, 150, 200, 10, 30);
    m.action.followUp = kFollowShort;
    int calls = 1, followUps = 0;
    for (; calls < 40; ++calls) {
        DrawRecorder drawn;
        const int done = PlayTargetHitAct(&e, &m, kSideAct, 0);
        for (const DrawCallInfo& c : drawn.Of(kPic)) followUps += c.x == 146 && c.y == 190 ? 1 : 0;
        if (done == 1) break;
    }
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(followUps, 0);
}

// The follow-up event also starts the follow-up act as second-layer magic
// at the hit point (140, 170), unmirrored for a party attacker, mirrored for
// an enemy's.
TEST_F(HitDrawPins, TheFollowUpEventStartsTheSecondLayerAtTheHitPoint) {
    for (const bool enemy : {false, true}) {
        SCOPED_TRACE(enemy);
        ResetBattleServices();
        ResetActionState();
        FreeSecondLayerMagic();
        ManRole& m = Member(0, 0);
        MonRole& e = EnemyAt(0, 150, 200, 10, 30);
        MonRole& other = EnemyAt(1, 400, 200, 0, 0);
        Role* attacker = enemy ? static_cast<Role*>(&other) : static_cast<Role*>(&m);
        Role* target = &e;
        if (enemy) {
            m.SetRolePos(150, 200);
            m.actGeometry[0] = 10;
            m.actGeometry[1] = 30;
            target = &m;
        }
        attacker->action.followUp = kFollowShort;
        EXPECT_EQ(PlayTargetHitAct(target, attacker, kWithFollow, 0), 0);
        ASSERT_NE(gSecondLayerMagic, nullptr);
        EXPECT_EQ(gSecondLayerMagic->next, nullptr);
        EXPECT_EQ(gSecondLayerMagic->rec.act, kFollowShort);
        EXPECT_EQ(gSecondLayerMagic->x, 140);
        EXPECT_EQ(gSecondLayerMagic->y, 170);
        EXPECT_EQ(gSecondLayerMagic->mirror, enemy ? 1u : 0u);
        EXPECT_EQ(gHitFollowUp[0], 1);
        FreeSecondLayerMagic();
    }
}

// A thrown act (the attacker's action has a target point) travels from the
// attacker's hit point toward the point, 2, 4, 8 ... 64, then 64 more line
// steps a frame from its start; on the frame it arrives the hit lands and,
// without repeats, the slot ends; with a repeat it is thrown again.
TEST_F(HitDrawPins, AThrownActTravelsToItsPointAndHitsOnArrival) {
    for (const int repeats : {0, 1}) {
        SCOPED_TRACE(repeats);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Member(0, 0);
        m.SetRolePos(400, 200);
        m.action.word20 = 1;
        m.action.word38 = 100;
        m.action.word40 = 200;
        MonRole& e = EnemyAt(0, 150, 260, 0, 0);
        gHitRepeat[0] = uint8_t(repeats);
        std::vector<int> xs;
        std::vector<int> hits;
        int calls = 1;
        for (; calls < 60; ++calls) {
            DrawRecorder drawn;
            const int done = PlayTargetHitAct(&e, &m, kFollowLoop, 0);
            ASSERT_EQ(drawn.Count(kPic), 1u);
            EXPECT_EQ(drawn.Of(kPic)[0].y, 190);
            xs.push_back(drawn.Of(kPic)[0].x + 4);
            if (e.IsHurtMarked()) {
                hits.push_back(calls);
                e.state &= ~kStateHurt;
            }
            if (done == 1) break;
        }
        std::vector<int> leg = {398, 396, 392, 384, 368, 336, 272, 208, 144, 100};
        std::vector<int> want = leg;
        if (repeats == 1) want.insert(want.end(), leg.begin(), leg.end());
        EXPECT_EQ(xs, want);
        EXPECT_EQ(calls, repeats == 1 ? 20 : 10);
        EXPECT_EQ(hits, repeats == 1 ? (std::vector<int>{10, 20}) : (std::vector<int>{10}));
    }
}

}  // namespace
