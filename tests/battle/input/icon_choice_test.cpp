// The icon menu's choice at its bounds: the element sub-menu's change of
// the member's element, the charging member's two entries, the codes that
// issue at once or refuse, the attack's enemy under a mouse choice, and a
// target confirm with nobody commanding.
#include "battle/input/input_texts.h"
#include "tests/battle/input/input_fixture.h"
#include "tests/battle/input/refusal_strip.h"
#include "tests/support/sound_recorder.h"

namespace {

using IconChoicePinTest = IconChoiceTest;

// The element chosen in the sub-menu becomes the member's element (its
// index and the own-element percentage moved onto it), and the command is
// issued at once; a choice outside 1..5 changes no element.
TEST_F(IconChoicePinTest, TheElementChoiceSetsTheMembersElement) {
    struct Case {
        int choice;
        int index;
        int8_t element[5];
    };
    const Case cases[] = {
        {0, 4, {0, 0, 0, 0, 9}},  {1, 0, {60, 0, 0, 0, 0}}, {2, 1, {0, 0, 0, 0, 0}},
        {5, 4, {0, 0, 0, 0, 0}},  {6, 4, {0, 0, 0, 0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.choice);
        MemberStats& m = gMemberStats[0];
        for (int8_t& e : m.element) e = 0;
        m.element[4] = 9;
        m.elementIndex = 4;
        m.firstElement = 0;
        m.ownElement = 60;
        SEL = 20;
        fMenu = kMenuIcons;
        gChosenCommand[0] = 0;
        gElementMenuOpen = 1;
        gElementChoice = c.choice;
        ChooseEntry(6);
        EXPECT_EQ(m.elementIndex, c.index);
        for (int e = 0; e < 5; ++e) EXPECT_EQ(m.element[e], c.element[e]) << e;
        EXPECT_EQ(gElementMenuOpen, 0);
        EXPECT_EQ(gChosenCommand[0], 38);
        EXPECT_EQ(gLastCommand, 38);
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(MS, 1);
        EXPECT_EQ(fMenu, kMenuNone);
    }
}

// A charging member's menu has two entries: the first raises the stack (or
// is refused when greyed), any other attacks whatever it would be.
TEST_F(IconChoicePinTest, TheChargingMembersEntriesTable) {
    struct Case {
        int entry, enabled1, extras;
        int menu, si, sel, refusedSounds, messages, saved;
    };
    const Case cases[] = {
        {1, 1, 0, kMenuIcons, 1, 20, 1, 1, 1},   // the skill allows no raise: refused with the message
        {1, 0, 0, kMenuIcons, 1, 20, 1, 0, 0},   // greyed: the sound alone
        {2, 1, 0, kMenuTarget, 1, 20, 0, 0, 2},  // the attack
        {2, 0, 0, kMenuTarget, 1, 20, 0, 0, 2},
        {5, 1, 0, kMenuTarget, 1, 20, 0, 0, 5},  // not a defend
        {9, 1, 0, kMenuTarget, 1, 20, 0, 0, 9},  // an entry that does not exist still attacks
        {0, 1, 0, kMenuIcons, 1, 20, 1, 1, 1},   // out of 1..9: entry 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << ", entry 1 available " << c.enabled1);
        ClearBattleMessages();
        ResetCommandFlags();
        gIconEnabled[1] = uint8_t(c.enabled1);
        gExtraCount = c.extras;
        gChargingAlly = 20;
        gSavedEntry = 0;
        SEL = 20;
        fMenu = kMenuIcons;
        MS = 0;
        SoundRecorder heard;
        ChooseEntry(c.entry);
        EXPECT_EQ(fMenu, c.menu);
        EXPECT_EQ(si, c.si);
        EXPECT_EQ(SEL, c.sel);
        EXPECT_EQ(heard.Count(kSfxMenuRefused), c.refusedSounds);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(gSavedEntry, c.saved);
        EXPECT_EQ(Seld, c.menu == kMenuTarget ? 1 : (c.saved ? 0 : 1));
        EXPECT_EQ(gChargingAlly, 20);
        if (c.menu == kMenuTarget) {
            EXPECT_EQ(MS, 1);
            EXPECT_EQ(gPanelOpenStep, 0);
        }
        if (c.messages) {
            ExpectRefusalStrip(kChargeTooLowText);
        }
    }
    // Another member charging: member 0's menu is the usual one.
    ResetCommandFlags();
    gChargingAlly = 21;
    fMenu = kMenuIcons;
    ChooseEntry(2);
    EXPECT_EQ(fMenu, kMenuMagic);
    EXPECT_EQ(si, 2);
}

// The stack skill's entry issues at once and makes the member the charging
// one; a release with none pending issues and remembers the member.
TEST_F(IconChoicePinTest, TheStackAndReleaseEntriesIssueAtOnce) {
    struct Case {
        int sel, code;
        int charging, release;
    };
    const Case cases[] = {{20, 39, 20, -1}, {21, 39, 21, -1}, {20, 40, -1, 20}, {21, 40, -1, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "member " << c.sel << ", code " << c.code);
        SEL = c.sel;
        gChargingAlly = -1;
        gReleaseAlly = -1;
        fMenu = kMenuIcons;
        gManCommands[c.sel - 20].commandSet = 0;
        gChosenCommand[c.sel - 20] = 0;
        Extra(c.code);
        ChooseEntry(6);
        EXPECT_EQ(gChargingAlly, c.charging);
        EXPECT_EQ(gReleaseAlly, c.release);
        EXPECT_EQ(gChosenCommand[c.sel - 20], c.code);
        EXPECT_EQ(gLastCommand, c.code);
        EXPECT_EQ(gManCommands[c.sel - 20].commandSet, 1);
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(gLastSel, c.sel);
        EXPECT_EQ(MS, c.sel - 19);
        EXPECT_EQ(fMenu, kMenuNone);
        EXPECT_EQ(gExtraCount, 0);
    }
}

// A code the menu does not know is refused with the sound; the entry is
// still taken as chosen.
TEST_F(IconChoicePinTest, AnUnknownCodeIsRefusedWithTheSound) {
    for (int code : {0, 8, 20, 42}) {
        SCOPED_TRACE(code);
        SEL = 20;
        fMenu = kMenuIcons;
        Extra(code);
        SoundRecorder heard;
        ChooseEntry(6);
        EXPECT_EQ(heard.Count(kSfxMenuRefused), 1);
        EXPECT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(fMenu, kMenuIcons);
        EXPECT_EQ(SEL, 20);
        EXPECT_EQ(si, code);
        EXPECT_EQ(Seld, 0);
        EXPECT_EQ(gPanelOpenStep, 0);
    }
}

// The attack chosen with the mouse leaves the cursor to the pointer: the
// target word is the enemy at the target order's pick, 0 when the pick
// names none.
TEST_F(IconChoicePinTest, TheMouseAttacksTargetWordByThePick) {
    gEnemyTargetOrder[0] = 1;
    gEnemyTargetOrder[1] = 0;
    struct Case {
        int pick, target;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        SEL = 20;
        fMenu = kMenuIcons;
        gEnemyPick = c.pick;
        gTargetEnemy = 7;
        MS = 0;
        ChooseEntry(1, true);
        EXPECT_EQ(fMenu, kMenuTarget);
        EXPECT_EQ(gTargetEnemy, c.target);
        EXPECT_EQ(MS, 0);
        EXPECT_EQ(gEnemyPick, c.pick);
    }
}

// The spirit's orders with no spirit fighting: the cursor stays where it
// was, and an order chosen changes nobody's.
TEST_F(IconChoicePinTest, TheSpiritsOrdersWithoutASpirit) {
    gOrderCursor = 5;
    Extra(7);
    ChooseEntry(6);
    EXPECT_EQ(gOrderMenuOpen, 1);
    EXPECT_EQ(gOrderCursor, 5);
    EXPECT_EQ(si, 7);
    gOrderCursor = 3;
    ChooseEntry(7);
    EXPECT_EQ(gOrderMenuOpen, 0);
    EXPECT_EQ(si, 7);
    EXPECT_EQ(fMenu, kMenuIcons);
    EXPECT_EQ(gManRoles[0].GetGhostOrder(), 0);
    EXPECT_EQ(gManRoles[1].GetGhostOrder(), 0);
}

// A spirit record past the battle's roles is not the spirit.
TEST_F(IconChoicePinTest, ASpiritPastTheRolesIsNotOrdered) {
    ManRole& spirit = MembersSpirit();
    spirit.spiritOrder = 4;
    gBattleManCount = 2;
    gOrderCursor = 6;
    Extra(7);
    ChooseEntry(6);
    EXPECT_EQ(gOrderCursor, 6);
    gOrderCursor = 2;
    ChooseEntry(7);
    EXPECT_EQ(spirit.GetGhostOrder(), 4);
}

// The automatic attack's confirm with nobody commanding issues nothing.
TEST_F(IconChoicePinTest, TheAutomaticAttacksConfirmWithNobodyCommanding) {
    for (int sel : {0, 19, 22}) {
        SCOPED_TRACE(sel);
        SEL = sel;
        gAutoAttack = 1;
        fMenu = kMenuTarget;
        si = 1;
        MS = 1;
        Seld = 1;
        Stop = mStop = 1;
        gCommandIssued = 0;
        gLastCommand = 0;
        gManRoles[0].commandChosen = 0;
        gManRoles[1].commandChosen = 0;
        DoMenuChoice();
        EXPECT_EQ(fMenu, kMenuTarget);
        EXPECT_EQ(SEL, sel);
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(Stop, 1u);
        EXPECT_EQ(mStop, 1u);
        EXPECT_EQ(gCommandIssued, 0u);
        EXPECT_EQ(gLastCommand, 0);
        EXPECT_EQ(gManRoles[0].commandChosen, 0u);
        EXPECT_EQ(gManRoles[1].commandChosen, 0u);
    }
    gAutoAttack = 0;
}

}  // namespace
