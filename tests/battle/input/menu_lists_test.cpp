// The list states of the command menus with real records: the action is
// prepared, the target chosen, and the command issued at the target.
#include <set>
#include <string>

#include "battle/battle_start.h"
#include "battle/input/command_menu.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/input/input_fixture.h"
#include "tools/sample_story.h"
#include "world/org/obj_record.h"

namespace {

constexpr uint16_t kBattleUse = 0x10;
constexpr uint16_t kFlameAct = 6004;  // the flame's id word: the act its hit plays

enum : uint16_t {
    kFire = 100, kStorm = 101, kFlame = 102, kHerb = 200, kTonic = 201, kIdol = 207,
    kActionHit = 1, kActionHeal = 2, kActionAll = 3,
};

class MenuListTest : public BattleInputTest {
protected:
    void SetUp() override {
        BattleInputTest::SetUp();
        const uint16_t use = kBattleUse;
        ObjFixedFields one;
        one.kind = 17;
        Table(
            {
                {kFire, ObjectRecordBytes("Fire", 0x10, {{11, use}, {13, kActionHit}, {14, 0x8006}}, one)},
                {kStorm, ObjectRecordBytes("Storm", 0x10, {{11, use}, {13, kActionAll}, {14, 0x8006}}, one)},
                {kFlame, ObjectRecordBytes("Flame", 0x10, {{11, use}, {13, kActionHit}, {14, 0x8006}, {20, kFlameAct}}, one)},
                {kHerb, ObjectRecordBytes("Herb", 0x4, {{11, use}, {13, kActionHeal}, {8, 50}})},
                {kIdol, ObjectRecordBytes("Idol", 0x800, {{11, use}, {13, kActionHit}})},
            },
            {{kActionHit, ActionRecordBytes(Hit(0))},
             {kActionHeal, ActionRecordBytes(40, 0, 0)},
             {kActionAll, ActionRecordBytes(Hit(0x1))}});
    }
    // The list state `menu` with one entry under the cursor, chosen by the
    // keyboard as the icon entry `entry`.
    static void ChooseFirst(int menu, int entry, int count = 1) {
        si = entry;
        fMenu = menu;
        gMagicCount = uint8_t(count);
        gListCount = uint16_t(count);
        gMagicCursor = gListCursor = 1;
        Seld = 1;
        mMove = 0;
        DoMenuChoice();
    }
};

// A spell chosen from the magic list by the keyboard prepares its action:
// the target state with the cursor on the first enemy, or the enemy count
// for a whole-side spell, and the act its hit plays is the object's id word
// as the script's use instruction takes it (none without one). The target's
// confirm then issues the magic (2), keeps the whole side, lets time run at
// once and starts the action timer.
TEST_F(MenuListTest, ASpellFromTheListAimsAndItsConfirmIssuesIt) {
    const struct {
        const char* what;
        uint16_t spell;
        int wholeSide, ms;
        uint16_t hitAct;
    } cases[] = {
        {"one enemy", kFire, 0, 1, 0},
        {"the whole side", kStorm, 1, 2, 0},
        {"its id word as the act", kFlame, 0, 1, kFlameAct},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) {  // a clean battle for each later case
            TearDown();
            SetUp();
        }
        Learn(0, c.spell);
        gMagicTab = 0;
        ChooseFirst(kMenuMagic, 2);
        ASSERT_EQ(fMenu, kMenuTarget);
        EXPECT_EQ(gWholeSide, c.wholeSide);
        EXPECT_EQ(MS, c.ms);  // the keyboard's cursor, or the enemy count
        EXPECT_EQ(gManCommands[0].commandSet, 0);
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(gManHitAct[0], c.hitAct);
        Stop = mStop = 1;
        DoMenuChoice();
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(gChosenCommand[0], 2);
        EXPECT_EQ(gManCommands[0].wholeSide, c.wholeSide);
        EXPECT_EQ(Stop, 0);  // magic lets time run at once
        EXPECT_GT(gManRoles[0].actionTimer, 0);  // the action timer started
    }
}

// A magic list shorter than its window stops at its last entry: Down there
// leaves the bar on the last spell, and the confirm takes that spell (the
// cursor stepped on to the empty rows below, no bar showed, and the confirm
// was refused).
TEST_F(MenuListTest, DownAtTheMagicListsLastSpellKeepsItChosen) {
    Learn(0, kFire);
    Learn(0, kStorm);
    Learn(0, kFlame);
    gMagicTab = 0;
    si = 2;
    Press(kKeyConfirm);
    ASSERT_EQ(fMenu, kMenuMagic);
    for (int frame = 0; frame < 8; ++frame) DrawCommandMenu();  // the list's opening
    ASSERT_EQ(gMagicCount, 3);
    for (int down = 0; down < 4; ++down) {
        Press(kKeyDown);
        DrawCommandMenu();
    }
    EXPECT_EQ(gMagicCursor, 3);
    EXPECT_EQ(gMagicTop, 0);
    EXPECT_EQ(gPanelEntry, 3) << "the bar stands on the last spell";
    Press(kKeyConfirm);
    ASSERT_EQ(fMenu, kMenuTarget) << "the confirm takes the last spell";
    EXPECT_EQ(gManHitAct[0], kFlameAct);
}

// An object without an id word leaves no act of an earlier action behind.
TEST_F(MenuListTest, AnObjectWithoutAnIdWordLeavesNoEarlierHitAct) {
    Bag(kHerb, 3);
    gItemTab = 1;
    gManHitAct[0] = kFlameAct;  // from an earlier spell
    ChooseFirst(kMenuItems, 3);
    ASSERT_EQ(fMenu, kMenuTarget);
    EXPECT_EQ(gManHitAct[0], 0);
}

TEST_F(MenuListTest, AHealingItemAimsAtTheMemberItself) {
    Bag(kHerb, 3);
    gItemTab = 1;
    ChooseFirst(kMenuItems, 3);
    ASSERT_EQ(fMenu, kMenuTarget);
    EXPECT_EQ(gManCommands[0].commandSet, 1);
    EXPECT_EQ(MS, 1);
    EXPECT_EQ(gManRoles[0].highlight, 1u);
    // Back returns to the item list and drops the prepared action.
    BattleKeyBack();
    EXPECT_EQ(fMenu, kMenuItems);
    EXPECT_EQ(gManCommands[0].commandSet, 0);
}

TEST_F(MenuListTest, GuardSummonByTheGuardsStanding) {
    struct Case {
        uint32_t guards;
        int menu, place;
    };
    const Case cases[] = {{0, kMenuNone, 0}, {1, kMenuGuardPlace, 2}, {2, kMenuGuardPlace, 1}};
    for (const Case& c : cases) {
        SEL = 20;
        gBattleStart.guardCount = c.guards;
        gPlaceChoice = 0;
        gChosenCommand[0] = 0;
        FreeItemLists();
        Bag(kIdol, 2);
        gItemTab = 3;
        ChooseFirst(kMenuItems, 3);
        EXPECT_EQ(fMenu, c.menu) << c.guards;
        if (c.menu == kMenuNone) {
            // Summoned at once into place 1, the next free party slot.
            EXPECT_EQ(gChosenCommand[0], 15);
            EXPECT_EQ(gBattleStart.partySlots[2].spriteSet, kIdol);
            EXPECT_EQ(gBattleStart.partySlots[2].homeX, 375);
            EXPECT_EQ(gBattleStart.partySlots[2].homeY, 200);
            EXPECT_EQ(GetItemUseCount(kIdol), 1);
            EXPECT_EQ(gManRoles[0].guardSlot, 2);  // the member remembers it for its summon
            // The place's guard item word holds the item (given back at
            // the battle's end), not the summoning member's id.
            EXPECT_EQ(gGuardItems[0], kIdol);
        } else {
            EXPECT_EQ(gPlaceChoice, c.place) << c.guards;
        }
    }
    gBattleStart.guardCount = 0;
    gGuardItems[0] = gGuardItems[1] = 0;
}

// With the spirit fighting it holds the slot after the members: a guard
// summoned from the list takes the slot after the spirit, and the spirit's
// own slot record is left as it was.
TEST_F(MenuListTest, AGuardFromTheListTakesTheSlotAfterTheSpirit) {
    struct Case {
        uint32_t spiritFlags;
        int slot;
    };
    for (const Case c : {Case{0, 2}, Case{1 | (2u << 16), 3}}) {
        SCOPED_TRACE(c.slot);
        for (BattleSlot& b : gBattleStart.partySlots) b = BattleSlot{};
        gBattleStart.partySlots[2].spriteSet = 92;  // the spirit's record, when it fights
        gBattleStart.spiritFlags = c.spiritFlags;
        gBattleStart.guardCount = 0;
        SEL = 20;
        FreeItemLists();
        Bag(kIdol, 1);
        gItemTab = 3;
        ChooseFirst(kMenuItems, 3);
        EXPECT_EQ(gChosenCommand[0], 15);
        EXPECT_EQ(gBattleStart.partySlots[c.slot].spriteSet, kIdol);
        EXPECT_EQ(gBattleStart.partySlots[c.slot].homeX, 375);
        if (c.slot != 2) EXPECT_EQ(gBattleStart.partySlots[2].spriteSet, 92) << "the spirit's record";
    }
    gBattleStart.spiritFlags = 0;
    gGuardItems[0] = gGuardItems[1] = 0;
}

TEST_F(MenuListTest, AnItemTheMemberCannotPayForIsRefusedWithTheMessage) {
    // A tab-2 item costing 30 stamina, with none left.
    Table({{kTonic, ObjectRecordBytes("Tonic", 0x1, {{11, kBattleUse}, {13, kActionHeal}, {14, 0x4000 | 30}})}},
          {{kActionHeal, ActionRecordBytes(40, 0, 0)}});
    Bag(kTonic, 3);
    gMemberStats[0].gauge[2] = 0;
    gItemTab = 2;
    ChooseFirst(kMenuItems, 3);
    EXPECT_EQ(fMenu, kMenuItems);
    EXPECT_EQ(Messages(), 1);
    // On tab 1 the refusal is the sound alone.
    gItemTab = 1;
    ChooseFirst(kMenuItems, 3);
    EXPECT_EQ(Messages(), 1);
}

// The sample's Tonic (the training fight's item, a heal of 40 life) as the
// sample's own record: on the item tab that lists it, a confirm aims it at
// the commanding member itself (a party target), and the arrows step over
// every member of a party of four.
TEST_F(MenuListTest, TheSampleTonicAimsAtThePartyAndTheArrowsReachEveryMember) {
    constexpr uint16_t kSampleTonic = 471;
    SampleStory story;
    std::string error;
    ASSERT_TRUE(LoadSampleStory(SampleSourceFolder(), &story, &error)) << error;
    ASSERT_TRUE(story.objects.count(kSampleTonic));
    const std::vector<uint8_t>& bytes = story.objects.at(kSampleTonic);
    ObjRecord tonic{};
    ASSERT_TRUE(ParseObjRecord(bytes.data(), bytes.size(), &tonic));
    const uint16_t action = tonic.w[13];
    FreeRecordText(&tonic);
    ASSERT_TRUE(story.actions.count(action));
    Table({{kSampleTonic, bytes}}, {{action, story.actions.at(action)}});
    Party(2, 2);
    Party(3, 3);
    gBattle.partyMask = 0xF;
    Bag(kSampleTonic, 2);
    int tab = -1;
    for (int t = 0; t < 4 && tab < 0; ++t) {
        int count = 0;
        gManRoles[0].CountItemsOfKind(uint32_t(t), &count);
        if (count > 0) tab = t;
    }
    ASSERT_GE(tab, 0) << "the Tonic is on an item tab";
    gItemTab = tab;
    ChooseFirst(kMenuItems, 3);
    ASSERT_EQ(fMenu, kMenuTarget);
    EXPECT_EQ(gManCommands[0].commandSet, 1) << "tab " << tab << " aims at the party";
    EXPECT_EQ(MS, 1) << "the member itself first";
    std::set<int> reached = {MS};
    for (int press = 0; press < 4; ++press) {
        Press(kKeyRight);
        reached.insert(MS);
    }
    EXPECT_EQ(reached, (std::set<int>{1, 2, 3, 4}));
}

}  // namespace
