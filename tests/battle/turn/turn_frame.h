// The turns of a battle frame for the tests that run whole turns: the
// combatants' order and one frame of their steps, as the battle frame runs
// them.
#pragma once
#include "battle/action/action_perform.h"
#include "battle/action/action_state.h"
#include "battle/battle_state.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_steps.h"

// The enemies, then the party slots, in the order the steps run.
inline void ArrangeCombatants() {
    int n = 0;
    for (uint32_t i = 0; i < gBattleMonCount; ++i) gArrangeOrder[n++] = int(i);
    for (uint32_t s = 0; s < gBattleManCount; ++s) gArrangeOrder[n++] = kFirstManId + int(s);
    for (int i = n; i < kCombatantIds; ++i) gArrangeOrder[i] = -1;
}

// One frame: the automatic attack, the queue's next turn, every
// combatant's step and the roles' update; with `perform`, the running
// action's performance too (its over bit set when it ends).
inline void RunTurnFrame(bool perform = false) {
    RunAutoAttack();
    if (gAttackOrder[0].id != -1 && GetCom == 0 && gBattleLive == 1 && fMenu == 0) {
        PopAttackOrder(&gCurRole);
        if (gCurRole.id != -1) GetCom = 1;
    }
    for (int id : gArrangeOrder) {
        if (id >= kFirstManId) RunPartyMemberStep(id - kFirstManId);
        else if (id >= 0) RunEnemyStep(id);
    }
    UpdateBattleRoles();
    if (perform && RunCurrentAction() == 1) gActionFlags |= kActionOver;
}
