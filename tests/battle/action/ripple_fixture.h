// Set-up shared by the ripple hit act's pins.
#pragma once

#include "battle/action/command_common.h"
#include "tests/battle/action/action_fixture.h"

class RipplePinsTest : public ActionTest {
protected:
    void TearDown() override {
        command::ReleaseActionRipple();
        FreeActionRipple();
        ActionTest::TearDown();
    }
    // A member's plain attack with a prepared power on enemy 0.
    static void Attack(ManRole& m) {
        m.SetCommand(1);
        m.skillAmount = 200;
        m.BeginRoleAction(0);
    }
};
