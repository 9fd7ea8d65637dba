// Set-up shared by the turn steps' tests: a battle with no guards whose opening
// is over, the attack queue as a list, and an enemy's choosing turn.
#pragma once

#include <vector>

#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"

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
    static std::vector<int> Queue() {
        std::vector<int> ids;
        for (const AttackOrderEntry& e : gAttackOrder) {
            if (e.id == -1) break;
            ids.push_back(e.id);
        }
        return ids;
    }
    // Enemy `id`'s choosing turn, handed to it by the queue.
    static void ChoosingTurn(int id) {
        gMonTarget = -1;
        gMonTargetChosen = 0;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = id;
        gCurRole.kind = 2;
        GetCom = 1;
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
