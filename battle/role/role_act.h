// The act-block helper of the performers: start a block on an act. Stepping
// and drawing the blocks belong to the act players.
#pragma once
#include <cstdint>

struct ActBlock;

// Starts `block` on act `act` of sprite set `spriteSet`; false (the block
// left empty) when the act gives no frame.
bool StartBlockAct(ActBlock* block, uint16_t spriteSet, int32_t act);

// How far below a frame's top its drop shadow starts: a third of the frame's
// height above the role's point (`hotY` rows below the top), so the squashed
// shadow ends on the point, under the role's feet.
constexpr int32_t ShadowDrop(int32_t hotY, int32_t height) { return hotY - height / 3; }
