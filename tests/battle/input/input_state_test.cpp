// The command input's words after the battle's reset, every one of them,
// and the extra entries' clearing.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/input/input_state.h"

namespace {

class InputStateTest : public testing::Test {
protected:
    void TearDown() override { ResetBattleInput(); }
    static void Dirty() {
        std::memset(static_cast<void*>(&gBattleInput), 0x5A, sizeof gBattleInput);
    }
};

// Cursors on row 1, the first place, order, control row, capture and
// element choices 1, two control rows, no hover, no charge, the icon panel
// at (240, 140), no tab waiting, no drag, no event rectangle; every other
// word 0.
TEST_F(InputStateTest, TheResetPutsEveryWordAtItsStart) {
    Dirty();
    ResetBattleInput();
    const BattleInputState& s = gBattleInput;
    EXPECT_EQ(s.savedEntry, 0);
    EXPECT_EQ(s.targetEnemy, 0);
    EXPECT_EQ(s.enemyPick, 1);
    EXPECT_EQ(s.magicCursor, 1);
    EXPECT_EQ(s.magicTop, 0);
    EXPECT_EQ(s.magicTab, 0);
    EXPECT_EQ(s.magicCount, 0);
    EXPECT_EQ(s.listCursor, 1);
    EXPECT_EQ(s.listTop, 0);
    EXPECT_EQ(s.listCount, 0);
    EXPECT_EQ(s.itemTab, 0);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(s.itemTabCursor[t], 1) << t;
        EXPECT_EQ(s.itemTabTop[t], 0) << t;
    }
    EXPECT_EQ(s.skillCursor, 1);
    EXPECT_EQ(s.skillCount, 0);
    EXPECT_EQ(s.placeChoice, 1);
    EXPECT_EQ(s.orderCursor, 1);
    EXPECT_EQ(s.controlCursor, 1);
    EXPECT_EQ(s.controlRows, 2);
    EXPECT_EQ(s.orderMenuOpen, 0);
    EXPECT_EQ(s.captureMenuOpen, 0);
    EXPECT_EQ(s.elementMenuOpen, 0);
    EXPECT_EQ(s.captureChoice, 1);
    EXPECT_EQ(s.elementChoice, 1);
    EXPECT_EQ(s.hoverAlly, kNoHover);
    EXPECT_EQ(s.scrollZone, 0);
    EXPECT_EQ(s.scrollStep, 0);
    EXPECT_EQ(s.panelOpenStep, 0);
    EXPECT_EQ(s.chargingAlly, -1);
    EXPECT_EQ(s.menuPosX, 240);
    EXPECT_EQ(s.menuPosY, 140);
    for (int e = 0; e <= kIconEntries; ++e) EXPECT_EQ(s.iconEnabled[e], 0) << e;
    for (int e = 0; e < kExtraEntries; ++e) {
        EXPECT_EQ(s.extraCodes[e], 0) << e;
        for (int b = 0; b < kExtraNameBytes; ++b) EXPECT_EQ(s.extraNames[e][b], 0) << e << " " << b;
    }
    EXPECT_EQ(s.extraCount, 0);
    EXPECT_EQ(s.pendingTab, -1);
    EXPECT_EQ(s.lastMouseX, 0);
    EXPECT_EQ(s.lastMouseY, 0);
    EXPECT_EQ(s.mouseMoved, 0);
    EXPECT_EQ(s.mouseOnTarget, 0);
    EXPECT_EQ(s.digitsDown, 0u);
    EXPECT_EQ(s.dragY, -1);
    EXPECT_EQ(s.lurePending, 0);
    EXPECT_EQ(s.targetCapturable, 0);
    EXPECT_EQ(s.controlChoice, 0);
    EXPECT_EQ(s.keyboardWord, 0);
    EXPECT_EQ(s.eventRect, -1);
    EXPECT_EQ(s.panelEntry, 0);
}

// Clearing the extra entries empties their codes, names and count and
// nothing else.
TEST_F(InputStateTest, ClearingTheExtrasLeavesTheOtherWords) {
    Dirty();
    ClearExtraEntries();
    const BattleInputState& s = gBattleInput;
    for (int e = 0; e < kExtraEntries; ++e) {
        EXPECT_EQ(s.extraCodes[e], 0) << e;
        for (int b = 0; b < kExtraNameBytes; ++b) EXPECT_EQ(s.extraNames[e][b], 0) << e << " " << b;
    }
    EXPECT_EQ(s.extraCount, 0);
    EXPECT_EQ(s.menuPosX, 0x5A5A5A5A);
    EXPECT_EQ(s.iconEnabled[kIconEntries], 0x5A);
    EXPECT_EQ(s.pendingTab, 0x5A5A5A5A);
}

}  // namespace
