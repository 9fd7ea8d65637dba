#include "battle/battle_state.h"

#include "battle/action/action_state.h"
#include "battle/input/input_state.h"
#include "battle/turn/turn_state.h"

BattleState gBattle;

void ResetBattleFlow() {
    // The gauge-full value lasts from battle to battle, and the number of the
    // last battle stays readable after it. The mirrored layout lasts until a
    // script's mirror instruction clears it: a fight that switches to the
    // next battle of its script keeps its sides where they stand.
    const int32_t full = gBattle.gaugeFull;
    const uint16_t scene = gBattle.sceneNo;
    const uint32_t mirrored = gBattle.battleMirrored;
    gBattle = BattleState{};
    gBattle.gaugeFull = full;
    gBattle.sceneNo = scene;
    gBattle.battleMirrored = mirrored;
    gBattle.battleResult = 1;
    gBattle.battleLive = 1;
    gBattle.lastDowned = -1;
    gBattle.releaseAlly = -1;
    // The menus' cursors start on their first entry (and go back to it after
    // every action): the first target, 1-based.
    gBattle.MS = 1;
    // The party's screen order, top to bottom, until the load sets the
    // order of the party it places.
    static constexpr uint32_t kScreenOrder[4] = {2, 1, 0, 3};
    for (int i = 0; i < 4; ++i) gBattle.partyPickOrder[i] = kScreenOrder[i];
    for (int32_t& p : gBattle.pendingDefeat) p = -1;
    for (int32_t& a : gBattle.arrangeOrder) a = 0;
    ResetAttackOrder();
    ResetTurnState();
    ResetActionState();
    ResetBattleInput();
}

void ResetBattleState() {
    ResetBattleFlow();
    gGaugeFull = kGaugeFullStart;
    gSceneNo = 0;
    gBattleMirrored = 0;
}
