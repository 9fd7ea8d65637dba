// Set-up shared by the turn steps' tests: a battle with no guards whose opening
// is over, the attack queue as a list, and an enemy's choosing turn.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "battle/action/performers.h"
#include "battle/battle_start.h"
#include "battle/screen/battle_messages.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/attack_queue_fixture.h"

// The queue hands enemy `id` its turn.
inline void HandTurnToEnemy(int id) {
    gCurRole = EmptyOrderEntry();
    gCurRole.id = id;
    gCurRole.kind = 2;
    GetCom = 1;
}

// A choosing turn given back: nobody holds the turn, time runs again and no
// target is chosen.
inline void ExpectTurnGivenBack() {
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(GetCom, 0);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
    EXPECT_EQ(gMonTargetChosen, 0);
}

template <class Base>
class OpeningOverTest : public NoGuardsTest<Base> {
protected:
    void SetUp() override {
        NoGuardsTest<Base>::SetUp();
        gOpeningSlot = 0x80;
    }
    // A clean battle again, for the next case of a table.
    void Again() {
        this->Fresh();
        gOpeningSlot = 0x80;
    }
    // A clean battle again with four members and enemy 0; returns member
    // `slot`.
    ManRole& AgainWithParty(int slot) {
        Again();
        for (int s = 0; s < 4; ++s) this->Member(s, s);
        this->Enemy(0);
        return gManRoles[slot];
    }
    // The ids in the attack queue, front first.
    static std::vector<int> Queue() { return QueuedIds(); }
    // Enemy `id`'s choosing turn, handed to it by the queue.
    static void ChoosingTurn(int id) {
        gMonTarget = -1;
        gMonTargetChosen = 0;
        HandTurnToEnemy(id);
        Stop = mStop = 1;
        gBattleLive = 0;  // the action timer does not run in this frame
    }
    // Member `slot`'s own turn, opened, with `command` begun; `onParty` is
    // the turn's party bit.
    static void MemberTurn(ManRole& m, int slot, int command, int32_t onParty = 0) {
        gCurRole = EmptyOrderEntry();
        gCurRole.id = 20 + slot;
        gCurRole.manCommandSet = onParty;
        gAllyQueued[slot] = 1;
        gTurnOpened = 1;
        m.BeginRoleAction(0);
        m.SetCommand(command);
    }
};

// A turn with the opening over; the battle's messages, its options and the
// performers are back at their defaults after it.
template <class Base>
class TurnTest : public OpeningOverTest<Base> {
protected:
    void SetUp() override {
        OpeningOverTest<Base>::SetUp();
        ClearBattleMessages();
    }
    void TearDown() override {
        ClearBattleMessages();
        gBattleOptions = 0;
        UseDefaultPerformers();
        OpeningOverTest<Base>::TearDown();
    }
};
