// The mouse moved to a point of the battle screen, as the key update leaves
// it, and what the battle's hit test finds there.
#pragma once
#include "battle/input/battle_input.h"
#include "battle/input/input_state.h"
#include "world/walk/key_state.h"

// The mouse at (x, y), moved since the last test: the hit test's answer.
inline int MouseAt(int x, int y) {
    gKeyInput.mouseX = x;
    gKeyInput.mouseY = y;
    gBattleInput.lastMouseX = x + 1;
    return BattleMouseHitTest();
}
