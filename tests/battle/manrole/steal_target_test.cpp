// The theft has nothing to take from no target and from a target without a
// record: both give "nothing to steal" rather than a failed roll.
#include "battle/role/mon_record.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

using StealTargetPins = ManRoleTest;

TEST_F(StealTargetPins, NoTargetOrNoRecordGivesNothingToSteal) {
    ManRole& m = Member(0, 0);
    m.skillValue = 0;
    ScriptRandom({0});
    EXPECT_EQ(m.TryStealItem(nullptr), kStealNothing);
    MonRole& e = Enemy(1);
    SetObjWordAt(e.objRecord, mon::kStealObject, 55);
    SetObjByteAt(e.objRecord, mon::kStealChance, 9);
    ObjRecord* const record = e.objRecord;
    e.objRecord = nullptr;
    ScriptRandom({0});
    EXPECT_EQ(m.TryStealItem(&e), kStealNothing);
    e.objRecord = record;
    EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kStealObject), 55);
    ScriptRandom({0});
    EXPECT_EQ(m.TryStealItem(&e), 55u);
    EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kStealObject), 0);
}

}  // namespace
