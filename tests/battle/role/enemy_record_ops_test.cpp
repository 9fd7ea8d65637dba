// The instructions that rewrite an enemy's record (56 carried, 74 elements,
// 75 attack items, 80 reload): each word lands in its slot, a 0 keeps the
// slot, and only an enemy of the fight is written.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/role/mon_record.h"

namespace script_ops {
namespace {

// Ids and counts of an enemy's five record slots: the carried instruction fills slots 0 to 2 and
// the attack items fill slots 3 and 4.
struct Slots {
    uint16_t id[5], count[5];
};
// Reads every pair straight from the monster record, so a snapshot taken before a run can be
// compared with one taken after.
Slots SlotsOf(const MonRole& e) {
    Slots s{};
    for (int i = 0; i < 5; ++i) {
        s.id[i] = MonSlotId(e.monRecord, i);
        s.count[i] = MonSlotCount(e.monRecord, i);
    }
    return s;
}

TEST_F(ScriptPinTest, TheCarriedObjectsTakeTheirIdsAndCountsInPairs) {
    const struct {
        const char* line;
        uint16_t id[3], count[3];
    } cases[] = {{"carried 1 11 2 12 3 13 4", {11, 12, 13}, {2, 3, 4}},
                 {"carried 1 11 0 0 5 13 0", {11, 0, 13}, {0, 5, 0}},
                 {"carried 1 0 0 0 0 0 0", {0, 0, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        // Enemy 0 is also snapshotted: only enemy 1 is named in the line, so enemy 0 must come out
        // unchanged.
        const Slots before = SlotsOf(gMonRoles[1]);
        const Slots other = SlotsOf(gMonRoles[0]);
        RunFightScript();
        const Slots after = SlotsOf(gMonRoles[1]);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // A 0 word keeps the slot's old value; in the second case, id 0 for slot 1 means
            // after.id[1] must equal before.id[1], while count 5 must land there.
            EXPECT_EQ(after.id[i], c.id[i] ? c.id[i] : before.id[i]);
            EXPECT_EQ(after.count[i], c.count[i] ? c.count[i] : before.count[i]);
        }
        // Slots 3 and 4 hold the attack items, which carried must not reach.
        for (int i = 3; i < 5; ++i) {
            EXPECT_EQ(after.id[i], before.id[i]);
            EXPECT_EQ(after.count[i], before.count[i]);
        }
        const Slots untouched = SlotsOf(gMonRoles[0]);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(untouched.id[i], other.id[i]);
    }
}

TEST_F(ScriptPinTest, TheAttackItemsTakeTheirTwoSlots) {
    const struct {
        const char* line;
        uint16_t id[2], count[2];
    } cases[] = {{"attackitems 1 21 2 22 3", {21, 22}, {2, 3}}, {"attackitems 1 0 7 23 0", {0, 23}, {7, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        const Slots before = SlotsOf(gMonRoles[1]);
        RunFightScript();
        const Slots after = SlotsOf(gMonRoles[1]);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            // The two attack-item pairs land at slot offset 3, so entry i is compared with slot 3
            // + i.
            EXPECT_EQ(after.id[3 + i], c.id[i] ? c.id[i] : before.id[3 + i]);
            EXPECT_EQ(after.count[3 + i], c.count[i] ? c.count[i] : before.count[3 + i]);
        }
        // The three carried slots must stay as they were.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(after.id[i], before.id[i]);
    }
}

TEST_F(ScriptPinTest, TheElementsTakeFiveSignedBytes) {
    LoadOne("elements 1 1 -2 3 -4 127");
    RunFightScript();
    // -2, -4 and 127 check that the sign and the top of the int8_t range survive; enemy 0's
    // elements stay 0.
    const int8_t want[5] = {1, -2, 3, -4, 127};
    for (int e = 0; e < 5; ++e) {
        EXPECT_EQ(MonElementOf(gMonRoles[1].monRecord, e), want[e]) << e;
        EXPECT_EQ(MonElementOf(gMonRoles[0].monRecord, e), 0) << e;
    }
}

// The record instructions refuse a party role, an enemy past the count
// and a negative id; the script goes on.
TEST_F(ScriptPinTest, TheRecordInstructionsWriteOnlyAnEnemyOfTheFight) {
    // Every role word is tried with every instruction, giving sixteen lines; the single R
    // placeholder is replaced by the role.
    for (const char* role : {"2", "20", "-1", "19"}) {
        for (const char* op : {"carried R 11 2 12 3 13 4", "attackitems R 21 2 22 3", "elements R 1 2 3 4 5",
                               "level R 12"}) {
            std::string line = op;
            line.replace(line.find('R'), 1, role);
            SCOPED_TRACE(line);
            LoadOne(line);
            const Slots a = SlotsOf(gMonRoles[0]), b = SlotsOf(gMonRoles[1]);
            // The level instruction's target is word88 of the object record, so it is snapshotted
            // for both enemies.
            const uint16_t level0 = gMonRoles[0].objRecord->word88, level1 = gMonRoles[1].objRecord->word88;
            EXPECT_EQ(CallsToFlag9(10), 2);
            const Slots a2 = SlotsOf(gMonRoles[0]), b2 = SlotsOf(gMonRoles[1]);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(a2.id[i], a.id[i]);
                EXPECT_EQ(b2.id[i], b.id[i]);
                EXPECT_EQ(a2.count[i], a.count[i]);
            }
            for (int e = 0; e < 5; ++e) EXPECT_EQ(MonElementOf(gMonRoles[0].monRecord, e), 0);
            EXPECT_EQ(gMonRoles[0].objRecord->word88, level0);
            EXPECT_EQ(gMonRoles[1].objRecord->word88, level1);
        }
    }
}

// 80: a reload reads the record again: a changed life comes back.
TEST_F(ScriptPinTest, AReloadReadsTheRecordAgain) {
    // Life and extraLife are changed after loading but before the run, so the reload must restore
    // kSlimeLife and clear extraLife.
    LoadOne("reload 1 2001");
    gMonRoles[1].SetMonLife(3);
    gMonRoles[1].extraLife = 40;
    RunFightScript();
    EXPECT_EQ(gMonRoles[1].MonLife(), uint32_t(kSlimeLife));
    EXPECT_EQ(gMonRoles[1].extraLife, 0);
}

}  // namespace
}  // namespace script_ops
