// The talisman spirit's set-up at the bounds of its record: its gauges, its
// plain attack by element, its order and the words a set-up clears.
#include <cstring>

#include "base/random.h"
#include "battle/battle_state.h"
#include "tests/battle/role/role_fixture.h"
#include "world/spirit/spirit.h"

namespace perform_trace {
namespace {

class SpiritSetupPins : public RoleTest {
protected:
    // Builds gSpirit from zero with the given spirit maximum and element, then fills each word the
    // set-up should clear with 9 (and the lure mark with 3), so a cleared value shows the set-up
    // wrote it.
    ManRole& Spirit(int32_t maxSpirit, int32_t element, uint16_t order, uint16_t sprite = 92) {
        SpiritRecord& s = gSpirit;
        std::memset(&s, 0, sizeof s);
        s.Field(kSpiritStageField) = 30;  // no form change
        s.Field(kSpiritElementField) = element;
        s.Field(60) = maxSpirit;
        s.Field(61) = -5;      // a negative attack counts as none
        s.Field(63) = 70000;   // wisdom held to a word
        // An agility of 33 passes to stat[3] unchanged.
        s.Field(64) = 33;
        // A negative affinity leaves battleAffinity at 0.
        s.Field(4) = -3;
        ManRole& r = gManRoles[4];
        // The role is reset before the words below are written, so the set-up, not the reset, is
        // what clears them.
        r.ResetRoleForBattle();
        // The order is set before the set-up, which keeps 1..7 and turns 0, 8 and 9 into 1.
        r.spiritOrder = order;
        r.spiritEvents = 0;
        r.skillAmount = 9;
        r.spiritSelfAction = 9;
        r.spiritChoice = 9;
        r.revertAct = 9;
        r.revertFrames = 9;
        r.lureMark = 3;
        BattleSlot slotRecord{};
        slotRecord.spriteSet = sprite;
        slotRecord.side = 1;
        slotRecord.homeX = 450;
        slotRecord.homeY = 170;
        r.SetupGhostRole(&slotRecord, &s);
        return r;
    }
};

TEST_F(SpiritSetupPins, TheGaugesComeFromTheSpiritMaximum) {
    const struct {
        int32_t field;
        int16_t spirit, life;
    } cases[] = {{-4, 0, 1}, {0, 0, 1}, {1, 1, 1}, {2, 2, 2}, {9999, 9999, 9999}, {10000, 9999, 9999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ManRole& r = Spirit(c.field, 0, 1);
        EXPECT_EQ(r.stats->gauge[1], c.spirit);
        EXPECT_EQ(r.stats->gaugeMax[1], c.spirit);
        EXPECT_EQ(r.stats->gauge[0], c.life);
        EXPECT_EQ(r.stats->gaugeMax[0], c.life);
        EXPECT_EQ(r.stats->gauge[2], 0);
        EXPECT_EQ(r.stats->bonus[0], 0);
        // The 70000 in the wisdom field is held to the word's top, 0xFFFF.
        EXPECT_EQ(r.stats->stat[2], 0xFFFF);
        EXPECT_EQ(r.stats->stat[3], 33);
        EXPECT_EQ(r.battleAffinity, 0u);
        EXPECT_EQ(r.stats, &r.statsCopy);
        EXPECT_EQ(r.baseStats, &r.statsCopy);
    }
}

TEST_F(SpiritSetupPins, ThePlainAttackByElement) {
    const struct {
        int32_t element;
        uint16_t action;
    } cases[] = {{-1, 171}, {0, 171}, {1, 172}, {2, 173}, {3, 174}, {4, 175}, {5, 171}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(Spirit(100, c.element, 1).weapon.w[kObjActionId], c.action);
    }
}

TEST_F(SpiritSetupPins, TheOrderAndTheWordsASetUpClears) {
    const struct {
        uint16_t order, after;
        uint32_t events;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {3, 3, 0}, {4, 4, 0x2}, {7, 7, 0}, {8, 1, 0}, {9, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        ManRole& r = Spirit(100, 0, c.order);
        EXPECT_EQ(r.spiritOrder, c.after);
        EXPECT_EQ(r.spiritEvents, c.events);
        EXPECT_EQ(r.spirit, 1u);
        EXPECT_EQ(r.member, 0u);
        EXPECT_EQ(r.side, 1u);
        EXPECT_EQ(r.spriteSet, 92);
        EXPECT_EQ(r.skillAmount, 0);
        EXPECT_EQ(r.spiritSelfAction, 0u);
        EXPECT_EQ(r.spiritChoice, 0);
        EXPECT_EQ(r.revertAct, 0u);
        EXPECT_EQ(r.revertFrames, 0);
        // The 3 written before the set-up is replaced by kNoLureMark.
        EXPECT_EQ(r.lureMark, kNoLureMark);
        EXPECT_EQ(r.spiritRecord, &gSpirit);
        int16_t x = 0, y = 0;
        // The home position comes from the slot record: 450, 170.
        r.GetHomePos(&x, &y);
        EXPECT_EQ(x, 450);
        EXPECT_EQ(y, 170);
    }
}

// The set-up draws one Random(5) that it does not use: the draws after it
// are the ones after a single draw.
TEST_F(SpiritSetupPins, TheSetUpDrawsOnce) {
    InitRandom(99);
    Random(5);
    const int next = Random(1000);
    InitRandom(99);
    Spirit(100, 0, 1);
    EXPECT_EQ(Random(1000), next);
    // A sprite set of 0: one report.
    const size_t boxes = HeadlessMessageBoxes().size();
    Spirit(100, 0, 1, 0);
    EXPECT_EQ(HeadlessMessageBoxes().size(), boxes + 1);
}

}  // namespace
}  // namespace perform_trace
