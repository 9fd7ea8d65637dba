// An effect node carried by a role, as the effects of a turn leave it: the
// node heads the role's list (freed with the role's effects).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "base/memory.h"
#include "battle/role/effect_node.h"
#include "battle/role/roles.h"

// Role `r` carries an effect of `kind` for `turns` turns; `raise` also
// raises its bit among the role's effect bits, as an ailment in force.
inline void CarryEffect(Role& r, uint32_t kind, bool raise = false, uint16_t turns = 5) {
    auto* n = static_cast<EffectNode*>(AllocZero(int(sizeof(EffectNode))));
    ASSERT_NE(n, nullptr);
    n->kind = kind;
    n->turnsLeft = turns;
    n->next = r.effects;
    r.effects = n;
    if (raise) r.effectBits |= kind;
}
