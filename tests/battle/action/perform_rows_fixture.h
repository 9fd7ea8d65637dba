// Set-up shared by the party command rows' pins.
#pragma once

#include "battle/hud/hud_state.h"
#include "tests/battle/action/action_fixture.h"

class PerformPinsTest : public ActionTest {
protected:
    // From a clean battle: the first member (20) with its turn begun
    // against one enemy of `enemyLife`.
    ManRole& FreshMemberActing(uint32_t enemyLife = 300) {
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Party(0, 0);
        Enemy(0, enemyLife);
        Turn(20);
        m.BeginRoleAction(0);
        return m;
    }
    // The first member (20) with its turn begun against one enemy of
    // `enemyLife`, on `command`.
    ManRole& MemberOn(uint16_t command, uint32_t enemyLife = 300) {
        ManRole& m = Party(0, 0);
        Enemy(0, enemyLife);
        Turn(20);
        m.BeginRoleAction(0);
        m.command = command;
        return m;
    }
    // From a clean battle with the performers' fakes cleared: the first
    // battle role (20, set up through Member) with its turn begun against
    // one enemy of 1000 life, on `command`.
    ManRole& FreshRoleOn(uint16_t command) {
        ResetBattleServices();
        ResetActionState();
        gFakes = {};
        ManRole& m = Member(0, 0);
        Enemy(0, 1000);
        Turn(20);
        m.BeginRoleAction(0);
        m.command = command;
        return m;
    }
};

// The pins on a beast (record 1000) in the object table.
class BeastRowsTest : public PerformPinsTest {
protected:
    void SetUp() override {
        PerformPinsTest::SetUp();
        Table({{1000, ObjectRecordBytes("beast", 0, {})}});
    }
};

// The pins on a beast (record 1000) and a herb (record 300) in the object
// table.
class BeastHerbRowsTest : public PerformPinsTest {
protected:
    void SetUp() override {
        PerformPinsTest::SetUp();
        Table({{1000, ObjectRecordBytes("beast", 0, {})}, {300, ObjectRecordBytes("herb", 0, {})}});
    }
};

// The chained attack's pins: a beast in the table and the HUD (its timing
// bar) clean.
class ChainPromptTest : public BeastRowsTest {
protected:
    void SetUp() override {
        BeastRowsTest::SetUp();
        gHud = HudState{};
    }
};
