// The treasure strike's growth of the level treasure: on its last frame the
// member's level treasure grows by the battle's treasure reward and 5 more
// (the reward held to 65535, the growth to 65535), and a level it reaches
// (one a strike at most) is told in the strip for 40 frames.
#include <cstring>

#include "battle/manrole/man_texts.h"
#include "battle/screen/battle_messages.h"
#include "tests/battle/action/treasure_frames_fixture.h"
#include "battle/hud/hud_state.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/picture_screen.h"
#include "world/org/count_list.h"

namespace {

class TreasureGrowthPins : public TreasurePinsTest {
protected:
    TreasureGrowthPins() : TreasurePinsTest("treasure_growth") {}
    // The first member (20) on its treasure strike (37), its treasure 700 in
    // `slot` (the other one empty) with `alt` and `growthMax`.
    ManRole& Striking(int slot, uint16_t alt, uint16_t growthMax) {
        ManRole& m = MemberOn(37);
        m.treasureId[slot] = 700;
        m.treasure[slot].w[kObjAltWord] = alt;
        m.treasure[slot].w[kObjGrowthMax] = growthMax;
        m.treasureId[1 - slot] = 0;
        return m;
    }
    static int LevelUpMessages() {
        int n = 0;
        for (BattleMessage* b = gBattleMsgs; b != nullptr; b = b->next)
            if (std::strcmp(b->text, kTreasureLevelUpText) == 0) {
                ++n;
                EXPECT_EQ(b->life, 40);
                EXPECT_EQ(b->flags, 0x40000002u);
                EXPECT_EQ(b->x, 280);
            }
        return n;
    }
};

TEST_F(TreasureGrowthPins, TheLevelTreasureGrowsByTheRewardAndFive) {
    // From an entry at level 0 with its 50 points to go (or, `fresh`,
    // without one: a new entry stays at level 0); one level at most.
    struct Case {
        bool fresh;
        uint32_t reward;
        uint16_t count;  // the treasure's growth after the strike
        uint16_t level;
        bool told;
    };
    const Case cases[] = {
        {false, 0, 5, 0, false},          {false, 44, 49, 0, false},          {false, 45, 50, 1, true},
        {false, 46, 51, 1, true},         {false, 65530, 65535, 1, true},     {false, 65531, 65535, 1, true},
        {false, 70000, 65535, 1, true},   {false, 0xFFFFFFFFu, 65535, 1, true}, {true, 45, 50, 0, false},
        {true, 65530, 65535, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reward << (c.fresh ? " fresh" : ""));
        ResetBattleServices();
        ResetActionState();
        FreeFameLists();
        ClearBattleMessages();
        gFakes = {};
        Striking(0, 37, 65535);
        if (!c.fresh) AppendCount(&gFameList3, 700)->pointsToNext = 50;
        gRewardTreasure = c.reward;
        int frames = 0;
        while (ApplyBattleCommand(0, 0) == 0 && frames < 30) ++frames;
        EXPECT_EQ(frames, 15);
        const CountNode* n = FindCount(&gFameList3, 700);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->count, c.count);
        EXPECT_EQ(n->level, c.level);
        EXPECT_EQ(LevelUpMessages(), c.told ? 1 : 0);
        EXPECT_EQ(gRewardTreasure, c.reward);
    }
}

// A member without a level treasure grows nothing and is told nothing.
TEST_F(TreasureGrowthPins, NoLevelTreasureNothingGrows) {
    Striking(0, 51, 100);
    gRewardTreasure = 100;
    int frames = 0;
    while (ApplyBattleCommand(0, 0) == 0 && frames < 30) ++frames;
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(FindCount(&gFameList3, 700), nullptr);
    EXPECT_EQ(LevelUpMessages(), 0);
}

}  // namespace

namespace {

// The counter: set up on the first frame by the treasure's level (2 digits,
// 3 from level 9, 4 from level 18), rolling (the roulette's frame 0, once a
// frame) on frames 2 to 15 with no digit stopped, and on frame 16 stopped
// digit by digit: one locking draw (frame 1) per digit; the roulette's
// picture stands at (348, 87), placed by its size about (360, 100).
TEST_F(TreasureGrowthPins, TheCounterRollsThenLocksEveryDigit) {
    struct Case {
        uint16_t level;
        int digits;
    };
    for (const Case& c : {Case{0, 2}, Case{8, 2}, Case{9, 3}, Case{17, 3}, Case{18, 4}, Case{40, 4}}) {
        SCOPED_TRACE(c.level);
        ResetBattleServices();
        ResetActionState();
        FreeFameLists();
        gFakes = {};
        Striking(1, 37, 65535);
        AppendCount(&gFameList3, 700)->level = c.level;
        DrawRecorder drawn;
        ASSERT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(gHud.digitCount, c.digits);
        EXPECT_EQ(drawn.Count(9136), 0u);
        for (int frame = 2; frame <= 15; ++frame) {
            SCOPED_TRACE(frame);
            drawn.Clear();
            ASSERT_EQ(ApplyBattleCommand(0, 0), 0);
            const std::vector<DrawCallInfo> d = drawn.Of(9136);
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(d[0].frame, 0);
            EXPECT_EQ(d[0].x, 348);
            EXPECT_EQ(d[0].y, 87);
            EXPECT_EQ(gHud.stopIndex, 0);
        }
        drawn.Clear();
        ASSERT_EQ(ApplyBattleCommand(0, 0), 1);
        const std::vector<DrawCallInfo> d = drawn.Of(9136);
        ASSERT_EQ(d.size(), size_t(c.digits));
        for (const DrawCallInfo& call : d) {
            EXPECT_EQ(call.frame, 1);
            EXPECT_EQ(call.x, 348);
            EXPECT_EQ(call.y, 87);
        }
        EXPECT_EQ(gHud.stopIndex, c.digits);
        for (int i = 0; i < c.digits; ++i) EXPECT_EQ(gHud.finals[i], gHud.rolling[i]) << i;
    }
}

}  // namespace
