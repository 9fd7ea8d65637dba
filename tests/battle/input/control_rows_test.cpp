// The controlled enemy's panel with things to use: the rows it counts (the
// attack, each carried object, each attack object, the release) and what
// each row chooses for the control.
#include <array>

#include "battle/role/mon_record.h"
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class ControlRowsPinTest : public BattleInputTest {
protected:
    // Enemy 1 carries `carried` (slots 0..2) and attacks with `attacks`
    // (slots 3..4); 0 leaves a slot empty.
    static void Carries(std::array<uint16_t, 3> carried, std::array<uint16_t, 2> attacks) {
        ObjRecord& r = gMonRoles[1].monRecord;
        for (int k = 0; k < 3; ++k) SetMonSlotId(&r, mon::kCarriedSlot + k, carried[size_t(k)]);
        for (int k = 0; k < 2; ++k) SetMonSlotId(&r, mon::kAttackSlot + k, attacks[size_t(k)]);
    }
    static void Open(int controller, int enemy) {
        SEL = 20;
        fMenu = kMenuNone;
        gController = controller;
        gControlledEnemy = enemy;
        gControlRows = 0;
        si = 3;
        OpenIconMenu();
    }
};

// The rows: the attack, one per carried object, one per attack object, and
// the release.
TEST_F(ControlRowsPinTest, TheRowsCountedByWhatTheEnemyHas) {
    struct Case {
        std::array<uint16_t, 3> carried;
        std::array<uint16_t, 2> attacks;
        int rows;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0}, 2},     {{300, 0, 0}, {0, 0}, 3},     {{0, 0, 302}, {0, 0}, 3},
        {{300, 301, 302}, {0, 0}, 5}, {{0, 0, 0}, {400, 0}, 3},   {{0, 0, 0}, {0, 401}, 3},
        {{0, 0, 0}, {400, 401}, 4},   {{300, 301, 302}, {400, 401}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "carried " << c.carried[0] << " " << c.carried[1] << " " << c.carried[2]
                                        << ", attacks " << c.attacks[0] << " " << c.attacks[1]);
        Carries(c.carried, c.attacks);
        SoundRecorder heard;
        Open(0, 1);
        EXPECT_EQ(fMenu, kMenuControl);
        EXPECT_EQ(gControlRows, c.rows);
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(si, 3);
        EXPECT_EQ(heard.Count(kSfxMenuOpen), 1);
    }
}

// Another member's command, or a controlled enemy past the battle's
// enemies: the usual icon menu.
TEST_F(ControlRowsPinTest, TheIconMenuWhenThisMemberControlsNothing) {
    Carries({300, 0, 0}, {0, 0});
    struct Case {
        int controller, enemy;
        int menu, rows;
    };
    const Case cases[] = {{0, 1, kMenuControl, 3}, {1, 1, kMenuIcons, 0}, {-1, 1, kMenuIcons, 0},
                          {0, -1, kMenuIcons, 0},  {0, 2, kMenuIcons, 0}, {0, 0, kMenuControl, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "controller " << c.controller << ", enemy " << c.enemy);
        Open(c.controller, c.enemy);
        EXPECT_EQ(fMenu, c.menu);
        EXPECT_EQ(gControlRows, c.rows);
        EXPECT_EQ(si, c.menu == kMenuIcons ? 1 : 3);
    }
}

// Row 1 attacks; each later row is the carried object's id, then the attack
// object's slot (1 or 2) with bit 15; the choice goes to the target on the
// first enemy standing.
TEST_F(ControlRowsPinTest, WhatEachRowChooses) {
    struct Case {
        std::array<uint16_t, 3> carried;
        std::array<uint16_t, 2> attacks;
        int enemy, row;
        int choice;
    };
    const Case cases[] = {
        {{300, 301, 302}, {400, 401}, 1, 1, 1},
        {{300, 301, 302}, {400, 401}, 1, 2, 300},
        {{300, 301, 302}, {400, 401}, 1, 4, 302},
        {{300, 301, 302}, {400, 401}, 1, 5, 0x8001},
        {{300, 301, 302}, {400, 401}, 1, 6, 0x8002},
        {{0, 301, 0}, {400, 401}, 1, 2, 301},
        {{0, 301, 0}, {400, 401}, 1, 3, 0x8001},
        {{0, 0, 0}, {0, 401}, 1, 2, 0x8002},
        {{300, 0, 0}, {0, 0}, 1, 2, 300},
        // A controlled enemy outside the battle's enemies has only the attack.
        {{300, 301, 302}, {400, 401}, -1, 2, 1},
        {{300, 301, 302}, {400, 401}, 2, 2, 1},
        // Enemy 0 carries nothing.
        {{300, 301, 302}, {400, 401}, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.enemy << ", row " << c.row << ", first carried "
                                        << c.carried[0]);
        Carries(c.carried, c.attacks);
        SEL = 20;
        fMenu = kMenuControl;
        gController = 0;
        gControlledEnemy = c.enemy;
        gControlRows = 8;
        gControlCursor = c.row;
        gBattleInput.controlChoice = 77;
        gEnemyPick = 1;
        MS = 0;
        si = 1;
        DoMenuChoice();
        EXPECT_EQ(gBattleInput.controlChoice, c.choice);
        EXPECT_EQ(si, 25);
        EXPECT_EQ(fMenu, kMenuTarget);
        EXPECT_EQ(MS, 1);
        EXPECT_EQ(gTargetEnemy, 0);
        EXPECT_EQ(gMonRoles[0].highlight, 1u);
        EXPECT_EQ(SEL, 20);
    }
}

// The release row with the control's words: the member's command is taken
// with code 99 and the target on the member itself.
TEST_F(ControlRowsPinTest, TheReleaseRowIssuesForTheMember) {
    Carries({300, 0, 0}, {400, 0});
    for (int sel : {20, 21}) {
        SCOPED_TRACE(sel);
        SEL = sel;
        fMenu = kMenuControl;
        gControlledEnemy = 1;
        gControlRows = 4;
        gControlCursor = 4;
        gChosenCommand[sel - 20] = 5;
        gManRoles[sel - 20].commandChosen = 0;
        gCommandIssued = 0;
        gExtraCount = 2;
        Seld = 1;
        MS = 0;
        DoMenuChoice();
        EXPECT_EQ(gLastCommand, 99);
        EXPECT_EQ(gChosenCommand[sel - 20], 99) << "the turn takes the release";
        EXPECT_EQ(gManRoles[sel - 20].commandChosen, 1u);
        EXPECT_EQ(MS, sel - 19);
        EXPECT_EQ(gLastSel, sel);
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(fMenu, kMenuNone);
        EXPECT_EQ(Seld, 0);
        EXPECT_EQ(gCommandIssued, 1u);
        EXPECT_EQ(gExtraCount, 0);
    }
}

}  // namespace
