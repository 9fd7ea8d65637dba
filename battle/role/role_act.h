// The act-block helper of the performers: start a block on an act. Stepping
// and drawing the blocks belong to the act players.
#pragma once
#include <cstdint>

struct ActBlock;

// Starts `block` on act `act` of sprite set `spriteSet`; false (the block
// left empty) when the act gives no frame.
bool StartBlockAct(ActBlock* block, uint16_t spriteSet, int32_t act);
