// The enemy side's battle-side words.
#include "battle/role/mon_battle.h"

#include <cstring>

#include "battle/battle_frame.h"
#include "battle/battle_state.h"
#include "battle/effects/effect_layers.h"

MonBattleState gMonBattle;

// The wash is the effect background's: its three colour targets go to
// kTriggerTint and the field is drawn on the effect path, so the colours
// slide down a step a frame; at the end the closing branch brings them
// back to 0 and puts the scene back.
void BeginTriggerDisplay() {
    for (int32_t& t : gEffects.colourTarget) t = kTriggerTint;
    gEffects.backgroundOn = 1;
    gFrame.skipBackground = 0;
    Stop = 1;
    gMonBattle.triggerDisplay = 1;
    gMonBattle.triggerHold = 1;
}

void EndTriggerDisplay() {
    if (gMonBattle.triggerDisplay == 1 && gEffects.backgroundOn) SkipBattleBackground();
    gMonBattle.triggerDisplay = 0;
    gMonBattle.triggerHold = 0;
    gMonBattle.triggerOwner = 0;
    Stop = 0;
}

void ResetMonBattle() { std::memset(&gMonBattle, 0, sizeof gMonBattle); }
