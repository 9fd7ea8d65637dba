// What a confirmed choice does, field by field: the icon entries by code,
// the target's confirm, the confused member's draws, the guard's summon,
// the icon menu's availability and the issued command's words.
#include "base/random.h"
#include "battle/battle_start.h"
#include "battle/input/input_texts.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "tests/battle/input/input_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/support/sound_recorder.h"
#include "world/org/count_list.h"
#include "world/story_flags.h"

namespace {

class MenuChoicePinTest : public IconChoiceTest {
protected:
    static void MousePos(int32_t* x, int32_t* y) { gInput.ReadMouse(x, y); }
};

TEST_F(MenuChoicePinTest, IconEntriesExistAndCarryTheirCodes) {
    gExtraCodes[0] = 21;
    gExtraCodes[1] = 27;
    gExtraCodes[2] = 38;
    gExtraCodes[3] = 41;
    struct Case {
        int entry, extras;
        bool exists;
        int code;
    };
    const Case cases[] = {
        {-1, 4, false, -1}, {0, 4, false, 0}, {1, 0, true, 1},  {5, 0, true, 5},  {6, 0, false, 21},
        {6, 1, true, 21},   {7, 1, false, 27}, {7, 2, true, 27}, {8, 3, true, 38}, {9, 3, false, 41},
        {9, 4, true, 41},   {10, 4, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " with " << c.extras);
        gExtraCount = c.extras;
        EXPECT_EQ(IconEntryExists(c.entry), c.exists);
        EXPECT_EQ(IconEntryCode(c.entry), c.code);
    }
}

// Each code of the icon menu, chosen from the keyboard: the state it opens
// and the words it sets.
TEST_F(MenuChoicePinTest, IconCodesTable) {
    struct Case {
        int code;
        int menu, si, sel, chosen, wholeSide, seld, openStep;
        int listCursor, listTop, skillCursor, magicTop;
        uint32_t controlWord, aimWord;
        bool pointer;  // the pointer put on the list (240, 198)
    };
    const Case cases[] = {
        {1, kMenuTarget, 1, 20, 0, 0, 1, 0, 4, 3, 5, 6, 0, 9, false},
        {2, kMenuMagic, 2, 20, 0, 0, 0, 0, 4, 3, 5, 0, 0, 9, true},
        {3, kMenuItems, 3, 20, 0, 0, 0, 0, 1, 0, 5, 6, 0, 9, true},
        {21, kMenuTarget, 21, 20, 0, 0, 1, 0, 4, 3, 5, 6, 0, 9, false},
        {22, kMenuTarget, 22, 20, 0, 1, 1, 0, 4, 3, 5, 6, 0, 9, false},
        {24, kMenuTarget, 24, 20, 0, 1, 1, 0, 4, 3, 5, 6, 0, 9, false},
        {25, kMenuTarget, 25, 20, 0, 0, 1, 0, 4, 3, 5, 6, 0x10, 9, false},
        {26, kMenuTarget, 26, 20, 0, 0, 1, 0, 4, 3, 5, 6, 0, 0, false},
        {27, kMenuThrow, 27, 20, 0, 0, 0, 0, 1, 0, 5, 6, 0, 9, true},
        {28, kMenuNone, 28, 0, 28, 0, 0, 0, 4, 3, 5, 6, 0, 9, false},
        {29, kMenuTarget, 29, 20, 0, 0, 1, 0, 4, 3, 5, 6, 0, 9, false},
        {30, kMenuRefine, 30, 20, 0, 0, 0, 0, 1, 3, 5, 6, 0, 9, true},
        {31, kMenuTarget, 31, 20, 0, 0, 1, 0, 4, 3, 5, 6, 0, 9, false},
        {32, kMenuNone, 32, 0, 32, 0, 0, 0, 4, 3, 5, 6, 0, 9, false},
        {33, kMenuTarget, 33, 20, 0, 0, 1, 0, 4, 3, 5, 6, 0, 9, false},
        {34, kMenuNone, 34, 0, 34, 0, 0, 0, 4, 3, 5, 6, 0, 9, false},
        {35, kMenuNone, 35, 0, 35, 0, 0, 0, 4, 3, 5, 6, 0, 9, false},
        {36, kMenuNone, 36, 0, 36, 0, 0, 0, 4, 3, 5, 6, 0, 9, false},
        {37, kMenuTarget, 37, 20, 0, 0, 1, 0, 4, 3, 5, 6, 0, 9, false},
        {41, kMenuFusionList, 41, 20, 0, 0, 0, 0, 1, 0, 5, 6, 0, 9, true},
        {38, kMenuIcons, 38, 20, 0, 0, 0, 6, 4, 3, 5, 6, 0, 9, false},
        {7, kMenuIcons, 7, 20, 0, 0, 0, 6, 4, 3, 5, 6, 0, 9, false},
        {6, kMenuIcons, 6, 20, 0, 0, 0, 6, 4, 3, 5, 6, 0, 9, false},
        {42, kMenuIcons, 42, 20, 0, 0, 0, 0, 4, 3, 5, 6, 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        SEL = 20;
        fMenu = kMenuIcons;
        gChosenCommand[0] = 0;
        gWholeSide = 0;
        gControlWord = 0;
        gAimWord = 9;
        gListCursor = 4;
        gListTop = 3;
        gSkillCursor = 5;
        gMagicTop = 6;
        gElementMenuOpen = gCaptureMenuOpen = gOrderMenuOpen = 0;
        gTargetEnemy = 0;
        gInput.SetMousePos(10, 10);
        Extra(c.code);
        ChooseEntry(6);
        EXPECT_EQ(fMenu, c.menu);
        EXPECT_EQ(si, c.si);
        EXPECT_EQ(SEL, c.sel);
        EXPECT_EQ(gChosenCommand[0], c.chosen);
        EXPECT_EQ(gWholeSide, c.wholeSide);
        EXPECT_EQ(Seld, c.seld);
        EXPECT_EQ(gPanelOpenStep, c.openStep);
        EXPECT_EQ(gListCursor, c.listCursor);
        EXPECT_EQ(gListTop, c.listTop);
        EXPECT_EQ(gSkillCursor, c.skillCursor);
        EXPECT_EQ(gMagicTop, c.magicTop);
        EXPECT_EQ(gControlWord, c.controlWord);
        EXPECT_EQ(gAimWord, c.aimWord);
        EXPECT_EQ(gSavedEntry, 6);
        int32_t x = 0, y = 0;
        MousePos(&x, &y);
        EXPECT_EQ(x, c.pointer ? 240 : 10);
        EXPECT_EQ(y, c.pointer ? 198 : 10);
        // The keyboard's target cursor on the first enemy for a single target.
        if (c.menu == kMenuTarget) {
            EXPECT_EQ(MS, 1);
        }
    }
}

// The sub-menus opened from the icons: the capture ways, the spirit's
// orders (the cursor on the spirit's own order), the elements.
TEST_F(MenuChoicePinTest, SubMenusOpenWithTheirCursors) {
    ManRole& spirit = MembersSpirit();
    for (int order : {0, 3, 8, 11}) {
        SCOPED_TRACE(order);
        spirit.spiritOrder = uint16_t(order);
        fMenu = kMenuIcons;
        gOrderMenuOpen = 0;
        gOrderCursor = 5;
        Extra(7);
        ChooseEntry(6);
        EXPECT_EQ(gOrderMenuOpen, 1);
        EXPECT_EQ(gOrderCursor, std::clamp(order, 1, 8));
        EXPECT_EQ(si, 7);
    }
    gOrderMenuOpen = 0;
    gCaptureChoice = 2;
    Extra(6);
    ChooseEntry(6);
    EXPECT_EQ(gCaptureMenuOpen, 1);
    EXPECT_EQ(gCaptureChoice, 1);
    EXPECT_EQ(fMenu, kMenuIcons);
    gCaptureMenuOpen = 0;
    gElementChoice = 4;
    Extra(38);
    ChooseEntry(6);
    EXPECT_EQ(gElementMenuOpen, 1);
    EXPECT_EQ(gElementChoice, 1);
}

// The capture sub-menu's two ways: the lure list (80) or the capture aimed
// at a target.
TEST_F(MenuChoicePinTest, CaptureWays) {
    Extra(6);
    gCaptureMenuOpen = 1;
    gCaptureChoice = 2;
    gListCursor = 5;
    gListTop = 4;
    ChooseEntry(6);
    EXPECT_EQ(fMenu, kMenuCaptureItems);
    EXPECT_EQ(gCaptureMenuOpen, 128);
    EXPECT_EQ(gListCursor, 1);
    EXPECT_EQ(gListTop, 0);
    EXPECT_EQ(SEL, 20);
    // The first way: the target follows, the capture code kept.
    fMenu = kMenuIcons;
    gCaptureMenuOpen = 1;
    gCaptureChoice = 1;
    ChooseEntry(6);
    EXPECT_EQ(fMenu, kMenuTarget);
    EXPECT_EQ(gCaptureMenuOpen, 128);
    EXPECT_EQ(si, 6);
    EXPECT_EQ(gCaptureChoice, 1);
    EXPECT_EQ(MS, 1);
}

TEST_F(MenuChoicePinTest, SpiritOrderRowsTable) {
    ManRole& spirit = MembersSpirit();
    for (int row = 0; row <= 9; ++row) {
        SCOPED_TRACE(row);
        spirit.spiritOrder = 2;
        fMenu = kMenuIcons;
        gOrderMenuOpen = 1;
        gOrderCursor = row;
        gEnemyPick = 2;
        MS = 0;
        ChooseEntry(7);
        EXPECT_EQ(gOrderMenuOpen, 0);
        EXPECT_EQ(si, 7);
        EXPECT_EQ(spirit.GetGhostOrder(), row >= 1 && row <= 7 ? row : 2);
        EXPECT_EQ(fMenu, row == 8 ? kMenuSpiritTarget : kMenuIcons);
        EXPECT_EQ(MS, row == 8 ? 2 : 0);  // the first enemy standing from the cursor's place
    }
}

// Unavailable or missing entries refuse with the sound and keep the menu.
TEST_F(MenuChoicePinTest, RefusedEntries) {
    struct Case {
        int entry, extras, enabled;
    };
    const Case cases[] = {{6, 0, 1}, {2, 0, 0}, {7, 1, 1}, {6, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << " " << c.extras << " " << c.enabled);
        fMenu = kMenuIcons;
        for (int e = 1; e <= 9; ++e) gIconEnabled[e] = 1;
        gIconEnabled[c.entry] = uint8_t(c.enabled);
        gExtraCount = c.extras;
        gExtraCodes[0] = 21;
        SoundRecorder heard;
        ChooseEntry(c.entry);
        EXPECT_EQ(heard.Count(kSfxMenuRefused), 1);
        EXPECT_EQ(fMenu, kMenuIcons);
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(si, c.entry);
        EXPECT_EQ(gPanelOpenStep, 6);
    }
    // An entry out of 1..9 is taken as entry 1.
    for (int entry : {0, 10}) {
        fMenu = kMenuIcons;
        ChooseEntry(entry);
        EXPECT_EQ(fMenu, kMenuTarget) << entry;
        EXPECT_EQ(si, 1) << entry;
    }
    // A panel still opening, or nothing armed: no choice.
    fMenu = kMenuIcons;
    si = 1;
    Seld = 1;
    gPanelOpenStep = 5;
    DoMenuChoice();
    EXPECT_EQ(fMenu, kMenuIcons);
    gPanelOpenStep = 6;
    Seld = 0;
    DoMenuChoice();
    EXPECT_EQ(fMenu, kMenuIcons);
}

// The mouse leaves the target to the pointer; the keyboard puts the cursor
// on the first enemy. Either way the key bindings are reset when the mouse
// chose or a list opens.
TEST_F(MenuChoicePinTest, AttackByMouseOrKeyboard) {
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse);
        fMenu = kMenuIcons;
        gEnemyPick = 2;  // the order's second place: enemy 1
        gTargetEnemy = 0;
        MS = 0;
        gMonRoles[1].highlight = 0;
        gKeyState[kKeyConfirm].framesHeld = 1;
        ChooseEntry(1, mouse);
        EXPECT_EQ(fMenu, kMenuTarget);
        EXPECT_EQ(MS, mouse ? 0 : 2);
        EXPECT_EQ(gMonRoles[1].highlight, mouse ? 0u : 1u);
        EXPECT_EQ(gKeyState[kKeyConfirm].framesHeld, mouse ? 2u : 1u);
        EXPECT_EQ(gPanelOpenStep, 0);
    }
    // A list opened from the keyboard resets them too.
    fMenu = kMenuIcons;
    gKeyState[kKeyConfirm].framesHeld = 1;
    ChooseEntry(2);
    EXPECT_EQ(gKeyState[kKeyConfirm].framesHeld, 2u);
    // The whole side from the keyboard takes no single target.
    fMenu = kMenuIcons;
    MS = 0;
    Extra(22);
    ChooseEntry(6);
    EXPECT_EQ(MS, 0);
}

// The target's confirm, field by field: the command is issued for the
// member and the targets counted when the player marked them.
TEST_F(MenuChoicePinTest, TargetConfirmTable) {
    Enemy(2);
    struct Case {
        int si, wholeSide, commandSet, outs;
        int chosen, wholeWord, targetCount, marked;
        uint32_t stop;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 1, 0, 1, 1, 1},   {1, 1, 0, 0, 1, 1, 3, 1, 1},  {1, 1, 0, 0x2, 1, 1, 2, 1, 1},
        {1, 0, 1, 0, 1, 0, 0, 0, 1},   {1, 1, 1, 0, 1, 1, 0, 0, 1},  {2, 0, 0, 0, 2, 0, 1, 1, 0},
        {21, 0, 0, 0, 21, 0, 1, 1, 1}, {22, 1, 0, 0x5, 22, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "si " << c.si << ", whole " << c.wholeSide << ", set " << c.commandSet);
        for (int i = 0; i < 3; ++i) {
            gMonRoles[i].SetOut((c.outs >> i) & 1);
            gMonRoles[i].highlight = 1;
        }
        gManRoles[1].highlight = 1;
        SEL = 20;
        fMenu = kMenuTarget;
        si = c.si;
        MS = 1;
        Seld = 1;
        mMove = 1;
        gWholeSide = c.wholeSide;
        gAutoAttack = 0;
        gManCommands[0] = StoredCommand{};
        gManCommands[0].commandSet = uint8_t(c.commandSet);
        gManCommands[0].targetCount = 0;
        gOrder.targetsMarked = 0;
        gManRoles[0].commandChosen = 0;
        gCommandIssued = 0;
        gCaptureMenuOpen = 128;
        gListCursor = 5;
        gExtraCount = 3;
        Stop = mStop = 1;
        gKeyState[kKeyConfirm].framesHeld = 1;
        DoMenuChoice();
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(gLastSel, 20);
        EXPECT_EQ(gLastCommand, c.si);
        EXPECT_EQ(gChosenCommand[0], c.chosen);
        EXPECT_EQ(gManCommands[0].wholeSide, c.wholeWord);
        EXPECT_EQ(gManCommands[0].targetCount, c.targetCount);
        EXPECT_EQ(gOrder.targetsMarked, uint32_t(c.marked));
        EXPECT_EQ(gManRoles[0].commandChosen, 1u);
        EXPECT_EQ(gCommandIssued, 1u);
        EXPECT_EQ(fMenu, kMenuNone);
        EXPECT_EQ(mMove, 0);
        EXPECT_EQ(Seld, 0);
        EXPECT_EQ(si, 1);
        EXPECT_EQ(gCaptureMenuOpen, 0);
        EXPECT_EQ(gListCursor, 1);
        EXPECT_EQ(gExtraCount, 0);
        EXPECT_EQ(Stop, c.stop);
        EXPECT_EQ(mStop, c.stop);
        EXPECT_EQ(gKeyState[kKeyConfirm].framesHeld, 2u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gMonRoles[i].highlight, 0u) << i;
        EXPECT_EQ(gManRoles[1].highlight, 0u);
        EXPECT_EQ(MS, 1);
    }
}

// No target (MS -1), or nobody commanding without the automatic attack:
// the confirm does nothing. The automatic attack lets time run.
TEST_F(MenuChoicePinTest, TargetConfirmGuards) {
    fMenu = kMenuTarget;
    si = 1;
    MS = -1;
    Seld = 0;
    DoMenuChoice();
    EXPECT_EQ(Seld, 0);
    MS = 1;
    SEL = 0;
    gAutoAttack = 0;
    DoMenuChoice();
    EXPECT_EQ(Seld, 0);
    EXPECT_EQ(fMenu, kMenuTarget);
    // The automatic attack with a member commanding.
    SEL = 20;
    gAutoAttack = 1;
    Seld = 1;
    Stop = mStop = 1;
    DoMenuChoice();
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
}

// The release and the charge end when the member they wait for commands.
TEST_F(MenuChoicePinTest, TargetConfirmEndsTheReleaseAndTheCharge) {
    struct Case {
        int si, release, charging;
        int releaseAfter, chargingAfter;
    };
    const Case cases[] = {
        {40, 20, 20, -1, -1}, {1, 20, 21, 20, 21}, {40, 21, 20, 21, -1}, {1, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.si << " " << c.release << " " << c.charging);
        SEL = 20;
        fMenu = kMenuTarget;
        si = c.si;
        MS = 1;
        Seld = 1;
        gReleaseAlly = c.release;
        gChargingAlly = c.charging;
        DoMenuChoice();
        EXPECT_EQ(gReleaseAlly, c.releaseAfter);
        EXPECT_EQ(gChargingAlly, c.chargingAfter);
    }
}

// A lure magic's target: the member marks the enemy, then aims at itself.
TEST_F(MenuChoicePinTest, TheLureMarksItsEnemyAndAimsAtTheMember) {
    SEL = 21;
    fMenu = kMenuTarget;
    si = 2;
    MS = 2;
    Seld = 1;
    gBattleInput.lurePending = 1;
    gManCommands[1].commandSet = 0;
    DoMenuChoice();
    EXPECT_EQ(gBattleInput.lurePending, 0);
    EXPECT_EQ(MS, 2);  // slot 1 + 1
    EXPECT_EQ(gManCommands[1].commandSet, 1);
    EXPECT_EQ(gManCommands[1].targetCount, 0);
    EXPECT_EQ(gChosenCommand[1], 2);
}

// The issued command's words: MS on the member, its stored command on the
// party, and defend ends the member's turn.
TEST_F(MenuChoicePinTest, IssueCommandNowWords) {
    for (int code : {5, 17, 28}) {
        SCOPED_TRACE(code);
        SEL = 21;
        fMenu = kMenuIcons;
        Seld = 1;
        gCommandIssued = 0;
        gManCommands[1].commandSet = 0;
        gManRoles[1].commandChosen = 0;
        gExtraCount = 2;
        IssueCommandNow(code);
        EXPECT_EQ(gLastCommand, code);
        EXPECT_EQ(gChosenCommand[1], code);
        EXPECT_EQ(MS, 2);
        EXPECT_EQ(gManCommands[1].commandSet, 1);
        EXPECT_EQ(gLastSel, 21);
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(fMenu, kMenuNone);
        EXPECT_EQ(Seld, 0);
        EXPECT_EQ(gCommandIssued, 1u);
        EXPECT_EQ(gExtraCount, 0);
        EXPECT_EQ(gManRoles[1].commandChosen, 1u);
    }
    // Nobody commanding: nothing.
    SEL = 0;
    gLastCommand = 0;
    IssueCommandNow(5);
    EXPECT_EQ(gLastCommand, 0);
}

// ---- The confused member ----

// The first draw (of 3, or 2 under option bit 0x200): 0 defends, 1
// attacks, 2 retreats.
TEST_F(MenuChoicePinTest, ConfusedMemberDrawTable) {
    struct Case {
        uint32_t options;
        std::vector<int> rolls;
        int chosen, ms, commandSet;
        uint32_t stop;
    };
    const std::vector<Case> cases = {
        {0, {0}, 5, 1, 1, 0},
        {0, {2}, 17, 1, 1, 1},
        {0, {1, 0, 1}, 1, 2, 0, 1},        // on the enemies: enemy 1
        {0, {1, 0, 0}, 1, 1, 0, 1},
        {0, {1, 1, 1}, 1, 2, 1, 1},        // on the party: member 1
        {kOptionBit200, {2}, 5, 1, 1, 0},  // 2 of 2 is 0: defend
        {kOptionBit200, {1, 0, 1}, 1, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << ", first roll " << c.rolls[0]);
        gBattleOptions = c.options;
        SEL = 0;
        fMenu = kMenuNone;
        gBattleEnding = 0;
        Stop = mStop = 0;
        gChosenCommand[0] = 0;
        gManCommands[0] = StoredCommand{};
        gManRoles[0].state = 0;
        ScriptRandom(c.rolls);
        ChooseConfusedCommand(20);
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(gChosenCommand[0], c.chosen);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(gManCommands[0].commandSet, c.commandSet);
        EXPECT_EQ(Stop, c.stop);
        EXPECT_EQ(mStop, c.stop);
        EXPECT_EQ((gManRoles[0].state & 0x10000000u) != 0, c.chosen == 1 && c.commandSet == 1);
    }
    gBattleOptions = 0;
}

// The attack's enemy: a random one, stepped forward past those that are
// out, wrapping.
TEST_F(MenuChoicePinTest, ConfusedAttackOnTheEnemiesSkipsTheOut) {
    Enemy(2);
    struct Case {
        int roll, outs, ms;
    };
    const Case cases[] = {{0, 0, 1}, {2, 0, 3}, {0, 0x1, 2}, {1, 0x2, 3}, {2, 0x4, 1}, {2, 0x5, 2}, {1, 0x3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roll " << c.roll << ", out " << c.outs);
        for (int i = 0; i < 3; ++i) gMonRoles[i].SetOut((c.outs >> i) & 1);
        ScriptRandom({1, 0, c.roll});
        ChooseConfusedCommand(20);
        EXPECT_EQ(gChosenCommand[0], 1);
        EXPECT_EQ(MS, c.ms);
    }
    // Every enemy down: the attack keeps the member's own place.
    for (int i = 0; i < 3; ++i) gMonRoles[i].SetOut(1);
    ScriptRandom({1, 1, 1});
    ChooseConfusedCommand(21);
    EXPECT_EQ(gChosenCommand[1], 1);
    EXPECT_EQ(MS, 2);
    EXPECT_EQ(gManCommands[1].commandSet, 1);
}

// The attack on the party: only with more than one member able to act; the
// draw skips the out, the spirit and the member itself.
TEST_F(MenuChoicePinTest, ConfusedAttackOnThePartyDrawsAnotherMember) {
    Party(2, 2);
    MembersSpirit(3);
    gBattle.partyMask = 0x7;
    struct Case {
        std::vector<int> rolls;
        int held;  // a member held by an ailment (-1 none)
        int outs;
        int ms, commandSet;
    };
    const std::vector<Case> cases = {
        {{1, 1, 1}, -1, 0, 2, 1},        {{1, 1, 2}, -1, 0, 3, 1},
        {{1, 1, 0, 3, 2}, -1, 0, 3, 1},  // itself, then the spirit, then member 2
        {{1, 1, 1, 2}, -1, 0x2, 3, 1},   // member 1 is out
        {{1, 0, 1}, -1, 0, 2, 0},        // the coin keeps it on the enemies
        // Only the member itself able: no coin; the enemies' draw takes the
        // second roll.
        {{1, 0}, 1, 0x4, 1, 0},
        {{1, 1, 0}, 1, 0x4, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rolls " << c.rolls.size() << ", held " << c.held << ", out " << c.outs);
        for (int s = 0; s < 3; ++s) {
            gManRoles[s].SetOut((c.outs >> s) & 1);
            gManRoles[s].status = s == c.held ? kStatusHeld : 0;
            gManRoles[s].state = 0;
        }
        ScriptRandom(c.rolls);
        ChooseConfusedCommand(20);
        EXPECT_EQ(gChosenCommand[0], 1);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(gManCommands[0].commandSet, c.commandSet);
        EXPECT_EQ((gManRoles[0].state & 0x10000000u) != 0, c.commandSet == 1);
    }
}

// Only the roles the battle has are counted as able: a member record left
// past them does not make the coin toss.
TEST_F(MenuChoicePinTest, ConfusedAttackCountsOnlyTheBattlesRoles) {
    Party(2, 2);
    gBattleManCount = 2;
    gManRoles[1].status = kStatusHeld;
    ScriptRandom({1, 1, 0});
    ChooseConfusedCommand(20);
    EXPECT_EQ(gChosenCommand[0], 1);
    EXPECT_EQ(MS, 2);  // the enemies' draw took the second roll
    EXPECT_EQ(gManCommands[0].commandSet, 0);
}

TEST_F(MenuChoicePinTest, ConfusedIdsOutsideTheParty) {
    for (int id : {19, 22, 0}) {
        SEL = 7;
        gChosenCommand[0] = gChosenCommand[1] = 0;
        ScriptRandom({2});
        ChooseConfusedCommand(id);
        EXPECT_EQ(SEL, 7) << id;
        EXPECT_EQ(gChosenCommand[0], 0) << id;
        EXPECT_EQ(gChosenCommand[1], 0) << id;
    }
}

// ---- The icon menu's availability ----

TEST_F(MenuChoicePinTest, TreasureSkillsOfferedByCode) {
    struct Case {
        int code;
        int extras;
        const char* name;
    };
    const Case cases[] = {
        {20, 0, nullptr}, {21, 1, kSkillNames[0]}, {27, 1, kSkillNames[6]}, {41, 1, kSkillNames[20]},
        {42, 1, ""},      {49, 1, ""},             {50, 0, nullptr},         {0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ManRole& r = gManRoles[0];
        r.treasureId[0] = 700;
        r.treasure[0].w[17] = uint16_t(c.code);
        r.treasureId[1] = 0;
        r.treasure[1].w[17] = 22;
        ResetCommandFlags();
        ASSERT_EQ(gExtraCount, c.extras);
        if (c.extras) {
            EXPECT_EQ(gExtraCodes[0], c.code);
            EXPECT_STREQ(gExtraNames[0], c.name);
        }
    }
    // Both treasures, and one without an id.
    ManRole& r = gManRoles[0];
    r.treasureId[0] = 700;
    r.treasure[0].w[17] = 27;
    r.treasureId[1] = 701;
    r.treasure[1].w[17] = 30;
    ResetCommandFlags();
    ASSERT_EQ(gExtraCount, 2);
    EXPECT_EQ(gExtraCodes[0], 27);
    EXPECT_EQ(gExtraCodes[1], 30);
    EXPECT_EQ(gIconEnabled[6], 1);
    EXPECT_EQ(gIconEnabled[7], 1);
    EXPECT_EQ(gIconEnabled[8], 0);
    r.treasureId[0] = 0;
    ResetCommandFlags();
    ASSERT_EQ(gExtraCount, 1);
    EXPECT_EQ(gExtraCodes[0], 30);
}

// The first member in a scene that allows captures gets the capture entry,
// and the spirit's entry once the story has the spirit.
TEST_F(MenuChoicePinTest, CaptureAndSpiritEntriesOfTheFirstMember) {
    struct Case {
        int sel;
        uint32_t allowed;
        bool spirit;
        int extras;
    };
    const Case cases[] = {{20, 1, false, 1}, {20, 1, true, 2}, {20, 0, true, 0}, {21, 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sel << " " << c.allowed << " " << c.spirit);
        SEL = c.sel;
        gCaptureAllowed = c.allowed;
        if (c.spirit) SetFlag(90); else ClearFlag(90);
        ResetCommandFlags();
        ASSERT_EQ(gExtraCount, c.extras);
        if (c.extras >= 1) {
            EXPECT_EQ(gExtraCodes[0], 6);
            EXPECT_STREQ(gExtraNames[0], kCaptureLabel);
            EXPECT_EQ(gIconEnabled[6], 1);
        }
        if (c.extras == 2) {
            EXPECT_EQ(gExtraCodes[1], 7);
            EXPECT_STREQ(gExtraNames[1], kSpiritLabel);
        }
    }
    ClearFlag(90);
    gCaptureAllowed = 0;
}

// The release's label while a release is pending; the magic entry closed
// to the member whose release waits, unless its skill is full.
TEST_F(MenuChoicePinTest, ReleasePendingTable) {
    ManRole& r = gManRoles[0];
    r.treasureId[0] = 700;
    r.treasure[0].w[17] = 40;
    struct Case {
        int release, sel;
        const char* name;
        int magic;
    };
    const Case cases[] = {{-1, 20, kSkillNames[19], 1}, {20, 20, kReleaseLabel, 0}, {21, 20, kReleaseLabel, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        gReleaseAlly = c.release;
        SEL = c.sel;
        ResetCommandFlags();
        ASSERT_EQ(gExtraCount, 1);
        EXPECT_STREQ(gExtraNames[0], c.name);
        EXPECT_EQ(gIconEnabled[2], c.magic);
    }
    gReleaseAlly = -1;
}

TEST_F(MenuChoicePinTest, AvailabilityByTheMembersState) {
    ManRole& r = gManRoles[0];
    r.treasureId[0] = 700;
    r.treasure[0].w[17] = 27;
    struct Case {
        uint32_t status;
        bool charged;
        int enabled[7];  // entries 1..7
    };
    const Case cases[] = {
        {0, false, {1, 1, 1, 0, 1, 1, 0}},
        {0, true, {1, 1, 1, 1, 1, 1, 0}},
        {kStatusSlowed, true, {1, 0, 1, 1, 1, 1, 0}},
        {kStatusWeakened, true, {1, 0, 0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.charged);
        r.status = c.status;
        gMemberBattle[0].charge = c.charged ? kChargeFull : 0;
        ResetCommandFlags();
        for (int e = 1; e <= 7; ++e) EXPECT_EQ(gIconEnabled[e], c.enabled[e - 1]) << e;
    }
    r.status = 0;
    // Nobody commanding: the five entries, no extras.
    SEL = 0;
    ResetCommandFlags();
    EXPECT_EQ(gExtraCount, 0);
    for (int e = 1; e <= 9; ++e) EXPECT_EQ(gIconEnabled[e], e <= 5 ? 1 : 0) << e;
}

// ---- The guard's summon ----

TEST_F(MenuChoicePinTest, TheGuardTakesItsPlaceOnTheSide) {
    struct Case {
        int place;
        bool mirrored;
        int16_t x, y;
    };
    const Case cases[] = {{1, false, 375, 200}, {2, false, 400, 350}, {1, true, 265, 200}, {2, true, 240, 350}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << c.place << (c.mirrored ? " mirrored" : ""));
        SEL = 20;
        gBattleMirrored = c.mirrored ? 1 : 0;
        gManRoles[0].guardSlot = -1;
        const int slot = GuardPlaceSlot(c.place);
        ASSERT_GE(slot, 0);
        BattleSlot& b = gBattleStart.partySlots[slot];
        b = BattleSlot{};
        SummonGuard(c.place, true);
        EXPECT_EQ(b.homeX, c.x);
        EXPECT_EQ(b.homeY, c.y);
        EXPECT_EQ(b.side, 1);
        EXPECT_EQ(gManRoles[0].guardSlot, slot);
        EXPECT_EQ(gChosenCommand[0], 15);
        EXPECT_EQ(SEL, 0);
    }
    gBattleMirrored = 0;
    // Places outside 1..2, or nobody commanding: nothing.
    for (int place : {0, 3}) {
        SEL = 20;
        gChosenCommand[0] = 0;
        SummonGuard(place, true);
        EXPECT_EQ(SEL, 20) << place;
        EXPECT_EQ(gChosenCommand[0], 0) << place;
    }
}

}  // namespace

namespace {

// A charging member's first entry raises the stack while its skill allows
// one more (a tenth of the skill value); its second entry attacks.
TEST_F(MenuChoicePinTest, AChargingMemberBelowItsLimitRaisesTheStack) {
    struct Case {
        int value, stack;
        int chosen, messages;
    };
    const Case cases[] = {{20, 0, 39, 0}, {20, 1, 39, 0}, {20, 2, 0, 1}, {9, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.value << ", stack " << c.stack);
        TearDown();
        SetUp();
        ManRole& r = StackSkill(c.value);
        r.stackCount = int16_t(c.stack);
        gChargingAlly = 20;
        fMenu = kMenuIcons;
        ChooseEntry(1);
        EXPECT_EQ(gChosenCommand[0], c.chosen);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(SEL, c.chosen ? 0 : 20);
        EXPECT_EQ(fMenu, c.chosen ? kMenuNone : kMenuIcons);
        EXPECT_EQ(gChargingAlly, 20);
    }
}

}  // namespace
