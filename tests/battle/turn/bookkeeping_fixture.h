// The party fixture for the booking of defeats: no guards, no spirit and no
// repeated scene around each test, and enemies with their rewards.
#pragma once

#include "battle/battle_start.h"
#include "battle/role/mon_record.h"
#include "battle/script/fight_script.h"
#include "battle/turn/bookkeeping.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/manrole/man_fixture.h"

class BookkeepingFixture : public NoGuardsTest<ManRoleTest> {
protected:
    void SetUp() override {
        NoGuardsTest::SetUp();
        gSceneRepeat = 0;
    }
    void TearDown() override {
        gSceneRepeat = 0;
        NoGuardsTest::TearDown();
    }
    // Enemy i with the experience and silver its record gives.
    MonRole& Foe(int i, uint16_t exp, uint16_t silver) {
        MonRole& e = Enemy(i);
        SetObjWordAt(e.objRecord, mon::kExperience, exp);
        SetObjWordAt(e.objRecord, mon::kSilver, silver);
        e.slot.spriteSet = uint16_t(300 + i);
        return e;
    }
    static void Down(Role& r) { r.DamageRole(30000, 0, 0); }
};
