// The strip message a refused choice leaves: `text` centred at (280, 10) on
// the strip for 20 frames, at the head of the battle's messages.
#pragma once
#include <gtest/gtest.h>

#include "battle/screen/battle_messages.h"

inline void ExpectRefusalStrip(const char* text) {
    ASSERT_NE(gBattleMsgs, nullptr);
    EXPECT_STREQ(gBattleMsgs->text, text);
    EXPECT_EQ(gBattleMsgs->x, 280);
    EXPECT_EQ(gBattleMsgs->y, 10);
    EXPECT_EQ(gBattleMsgs->life, 20);
    EXPECT_EQ(gBattleMsgs->flags, kMsgStrip | kMsgCentred);
}
