// The party's chance rolls take each draw within its own range: a draw one
// past the range wraps to 0, so a roll of 100 of Random(100) (or 10 of
// Random(10)) is the best draw there is.
#include "battle/role/mon_record.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

using RollsPinsTest = ManRoleTest;

TEST_F(RollsPinsTest, TheRetreatRollsWrapAtTheirRange) {
    const struct {
        uint8_t own;
        uint16_t level;
        int draw;
        uint32_t result;
    } cases[] = {
        {19, 20, 100, 1}, {19, 20, 135, 1}, {19, 20, 136, 0},  // below it: Random(100) < 36
        {20, 20, 100, 1}, {20, 20, 170, 1}, {20, 20, 171, 0},  // 0..7 above: < 71
        {28, 20, 100, 1}, {28, 20, 190, 1}, {28, 20, 191, 0},  // 8..12 above: < 91
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.own) << " vs " << c.level << " draw " << c.draw);
        ManRole& m = Member(0, 0);
        m.stats->level = c.own;
        ScriptRandom({c.draw});
        EXPECT_EQ(m.RollLevelChance(c.level), c.result);
    }
}

TEST_F(RollsPinsTest, TheSuddenDeathRollWrapsAtItsRange) {
    const struct {
        uint16_t value;
        int draw;
        uint32_t result;
    } cases[] = {{0, 100, 1}, {0, 110, 1}, {0, 111, 0}, {100, 180, 1}, {100, 181, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " draw " << c.draw);
        ManRole& m = Member(0, 0);
        ScriptRandom({c.draw});
        EXPECT_EQ(m.RollSkillChance(c.value), c.result);
    }
}

// The theft: Random(10) less a quarter of the skill value must stay below
// the enemy's steal chance.
TEST_F(RollsPinsTest, TheTheftRollWrapsAtItsRange) {
    const struct {
        int draw;
        uint8_t chance;
        uint32_t result;
    } cases[] = {{10, 1, 55}, {11, 1, 0}, {11, 2, 55}, {19, 9, 0}, {19, 10, 55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << " chance " << int(c.chance));
        ResetBattleServices();
        ManRole& m = Member(0, 0);
        m.skillValue = 0;
        MonRole& e = Enemy(1);
        SetObjWordAt(e.objRecord, mon::kStealObject, 55);
        SetObjByteAt(e.objRecord, mon::kStealChance, c.chance);
        ScriptRandom({c.draw});
        EXPECT_EQ(m.TryStealItem(&e), c.result);
    }
}

// The capture: at the monster's level, Random(100) <= 20; with the item's
// chance, Random(10) below it.
TEST_F(RollsPinsTest, TheCaptureRollsWrapAtTheirRange) {
    const struct {
        uint16_t itemChance;
        int draw;
        uint32_t result;
    } cases[] = {{0, 100, 1}, {0, 120, 1}, {0, 121, 0}, {3, 10, 1}, {3, 12, 1}, {3, 13, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.itemChance << " draw " << c.draw);
        ResetBattleServices();
        ManRole& m = Member(0, 0);
        m.stats->level = 20;
        MonRole& e = Enemy(1, 1000, 0);
        e.objRecord->typeBits = kObjCapturable;
        SetObjWordAt(e.objRecord, mon::kClass, 3);
        SetObjWordAt(e.objRecord, mon::kLevel, 20);
        m.captureClass = c.itemChance != 0 ? 3 : 0;
        m.captureChance = c.itemChance;
        ScriptRandom({c.draw});
        EXPECT_EQ(m.RollCaptureChance(&e), c.result);
    }
}

}  // namespace
