// The regeneration amounts a chosen magic or item brings: its three words
// when its regeneration switch is 0 or heals all three, none otherwise.
#include "tests/battle/manrole/man_fixture.h"

namespace {

constexpr uint16_t kBattleUse = 0x10;
constexpr uint16_t kAction = 1;

class RegenChoiceTest : public ManRoleTest {
protected:
    void SetUp() override {
        ManRoleTest::SetUp();
        ObjFixedFields magic;
        magic.kind = 17;  // one target
        const auto object = [&](const char* name, uint16_t mode, uint16_t life) {
            return ObjectRecordBytes(name, 0x10 | 0x4,
                                     {{8, life}, {9, 5}, {10, 7}, {11, kBattleUse}, {12, mode}, {13, kAction}}, magic);
        };
        Table({{300, object("Plain", 0, 30)},
               {301, object("All", kRegenHealAll, 30)},
               {302, object("Other", 0x100, 30)},
               {303, object("Many", kRegenMultiUse | 2, 30)},
               {304, object("Big", 0, 40000)},
               {1, ObjectRecordBytes("First", 0x4, {{11, kBattleUse}, {13, kAction}})},
               {306, ObjectRecordBytes("Tonic", 0x4, {{11, kBattleUse}, {13, kAction}, {14, 0x8006}})}},
              {{kAction, ActionRecordBytes(40, 0, 0)}});
    }
};

struct RegenCase {
    const char* what;
    uint16_t id;
    int16_t life, spirit, stamina;
    uint32_t percent;  // the amounts are percentages of the maxima
};
const RegenCase kRegenCases[] = {
    {"switch 0: the three words", 300, 30, 5, 7, 0},
    {"heal all: the three words", 301, 30, 5, 7, 1},
    {"another switch: none", 302, 0, 0, 0, 0},
    {"a multi-use switch: none", 303, 0, 0, 0, 0},
    {"a word past the 16-bit amount: 32767", 304, 32767, 5, 7, 0},
};

TEST_F(RegenChoiceTest, AChosenMagicBringsItsRegeneration) {
    for (const RegenCase& c : kRegenCases) Learn(0, c.id);
    ManRole& r = Party(0, 0);
    int n = 0;
    for (const RegenCase& c : kRegenCases) {
        SCOPED_TRACE(c.what);
        for (int16_t& a : r.regenAmount) a = -1;
        uint16_t id = 0;
        r.SelectMagic(0, 0, ++n, &id);
        ASSERT_EQ(id, c.id);
        EXPECT_EQ(r.regenAmount[0], c.life);
        EXPECT_EQ(r.regenAmount[1], c.spirit);
        EXPECT_EQ(r.regenAmount[2], c.stamina);
        EXPECT_EQ(r.regenPercent, c.percent);
    }
}

TEST_F(RegenChoiceTest, AChosenItemBringsItsRegeneration) {
    for (const RegenCase& c : kRegenCases) Bag(c.id, 1);
    ManRole& r = Party(0, 0);
    int n = 0;
    for (const RegenCase& c : kRegenCases) {
        SCOPED_TRACE(c.what);
        for (int16_t& a : r.regenAmount) a = -1;
        uint16_t act = 0;
        int target = -1;
        ASSERT_EQ(r.SelectItem(1, ++n, &act, &target), 1);
        EXPECT_EQ(r.GetSelectedItemId(), c.id);
        EXPECT_EQ(r.regenAmount[0], c.life);
        EXPECT_EQ(r.regenAmount[1], c.spirit);
        EXPECT_EQ(r.regenAmount[2], c.stamina);
        EXPECT_EQ(r.regenPercent, c.percent);
        r.DropSelection();
    }
}

}  // namespace

namespace {

// A thrown item (category 4, a throwable cost word) reads its own action,
// takes its power word as the power, costs nothing and hands out act 0; an
// item that is not there hands out 65535.
TEST_F(RegenChoiceTest, AThrownItemHandsOutNoAct) {
    Table({{305, ObjectRecordBytes("Dart", 0x1, {{0, 15}, {11, kBattleUse}, {13, kAction}, {14, 0x2000}})}},
          {{kAction, ActionRecordBytes(40, 0, 0)}});
    Bag(305, 3);
    ManRole& r = Party(0, 0);
    r.pendingCost[0] = r.pendingCost[1] = 9;
    uint16_t act = 1234;
    int target = -1;
    ASSERT_EQ(r.SelectItem(4, 1, &act, &target), 1);
    EXPECT_EQ(act, 0);
    EXPECT_EQ(target, 0);
    EXPECT_EQ(r.skillAmount, 15);
    EXPECT_EQ(r.action.value, 40u);
    EXPECT_EQ(r.pendingCost[0], 0);
    EXPECT_EQ(r.pendingCost[1], 0);
    EXPECT_EQ(r.GetSelectedItemId(), 305);
    EXPECT_EQ(r.SelectItem(4, 2, &act, &target), 0);
    EXPECT_EQ(act, 65535);
}

}  // namespace

namespace {

// An item's own choice (not a magic's item cost) pays its spirit cost when
// the turn opens and leaves the bag to the item's use.
TEST_F(RegenChoiceTest, AnItemsChoicePaysItsCostAndKeepsTheBag) {
    ItemRecord* tonic = Bag(306, 2);
    ASSERT_NE(tonic, nullptr);
    ManRole& r = Party(0, 0, 500, 100, 100);
    uint16_t act = 0;
    int target = -1;
    ASSERT_EQ(r.SelectItem(1, 1, &act, &target), 1);
    EXPECT_EQ(r.pendingCost[0], 6);
    r.PayActionCost();
    EXPECT_EQ(gMemberStats[0].gauge[1], 94);
    EXPECT_EQ(tonic->count, 2);
    EXPECT_EQ(r.GetSelectedItemId(), 306);
    EXPECT_EQ(r.pendingCost[0], 0);
}

}  // namespace

namespace {

// The choice of an item keeps one use of it, whatever its id.
TEST_F(RegenChoiceTest, TheChoiceKeepsOneUseOfTheFirstId) {
    Bag(1, 2);
    ManRole& r = Party(0, 0);
    uint16_t act = 0;
    int target = -1;
    ASSERT_EQ(r.SelectItem(1, 1, &act, &target), 1);
    EXPECT_EQ(r.GetSelectedItemId(), 1);
    EXPECT_EQ(ItemReserved(1), 1);
    r.DropSelection();
    EXPECT_EQ(ItemReserved(1), 0);
}

}  // namespace
