// The talisman spirit as the battle's start names it.
#pragma once
#include <cstdint>

#include "battle/battle_start.h"
#include "battle/role/roles.h"

// Party slot `slot`'s role made member 0's talisman spirit, the slot named
// as the spirit's by the battle's start.
inline ManRole& SpiritInSlot(int slot) {
    ManRole& g = gManRoles[slot];
    g.member = 0;
    g.spirit = 1;
    gBattleStart.spiritFlags = 1 | (uint32_t(slot) << 16);
    return g;
}
