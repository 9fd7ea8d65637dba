// The roles fixture with no guards and no spirit in the battle's start
// record, before and after each test.
#pragma once

#include "battle/battle_start.h"
#include "tests/battle/role/role_fixture.h"

class TargetingFixture : public RoleTest {
protected:
    void SetUp() override {
        RoleTest::SetUp();
        gBattleStart.guardCount = 0;
        gBattleStart.spiritFlags = 0;
    }
    void TearDown() override {
        gBattleStart.guardCount = 0;
        gBattleStart.spiritFlags = 0;
        RoleTest::TearDown();
    }
};
