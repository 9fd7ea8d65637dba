// The values every role holds as built, whether the battle's set-up built it
// or its own constructor did: hit slots empty (-1), no target, the teleport's
// and fades' counters at their starts, the pulse at 2 rising to 24, the pair
// of colours, no command, defeat effect or effects.
#pragma once

#include <gtest/gtest.h>

#include "battle/role/roles.h"

inline void ExpectRoleAsBuilt(const Role& r) {
    for (const int32_t s : r.hitSlots) EXPECT_EQ(s, -1);
    EXPECT_EQ(r.target, -1);
    EXPECT_EQ(r.fadeCounter, 15);
    EXPECT_EQ(r.fadeInLevel, 1);
    EXPECT_EQ(r.appearCounter, 1);
    EXPECT_EQ(r.actNumberSlot, 4);
    EXPECT_EQ(r.pulse[0], 0);
    EXPECT_EQ(r.pulse[1], 2);
    EXPECT_EQ(r.pulse[2], 24);
    EXPECT_EQ(r.command, 0);
    EXPECT_EQ(r.defeatEffect, 0);
    EXPECT_EQ(r.colourPair, 0x062B062Bu);
    EXPECT_EQ(r.effects, nullptr);
}
