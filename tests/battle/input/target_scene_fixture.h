// A target being chosen on a screen of two enemies and one member: enemy 0's
// wait frame from (96, 160) to (116, 200), enemy 1's from (296, 160) to
// (316, 200) (from (284, 160) to (304, 200) facing the other way), member
// 0's from (484, 260) to (504, 300) (the party's frames drawn mirrored);
// member 0 choosing from the first
// command set, the enemies in their target order, no key held.
#pragma once
#include "battle/battle_frame.h"
#include "battle/input/battle_input.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "tests/battle/role/role_screen_fixture.h"
#include "world/walk/key_state.h"

class TargetSceneTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        ClearKeyStates();
        PlacedEnemy(0, 100, 200);
        PlacedEnemy(1, 300, 200);
        PlacedMember(0, 500, 300);
        gEnemyTargetOrder[0] = 0;
        gEnemyTargetOrder[1] = 1;
        SEL = 20;
        si = 1;
        gManCommands[0].commandSet = 0;
    }
    void TearDown() override {
        ClearKeyStates();
        RoleScreenTest::TearDown();
    }
};
