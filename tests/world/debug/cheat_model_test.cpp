// The cheat dialog's model: tabs, rows, and what the five buttons change.
#include "world/debug/cheat_model.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/nick_names.h"
#include "tests/world/world_fixture.h"
#include "world/role/role_def.h"
#include "world/role/role_record.h"
#include "world/talk_state.h"

namespace {

// Tests the cheat dialog's model, which keeps its whole state in the global gCheat (tab, rows,
// selection, typed fields, scroll top, result) and writes into the bag, the magic lists, the
// member stats and the talk variables when a button is pressed. Most tests seed those globals,
// call CheatInitDialog to build the rows, then drive the model with CheatSelectTab,
// CheatSelectRow, typed digits and CheatPressButton. They read back both the rows and the globals
// the rows stand for. A refused action is checked by the message box it leaves, through
// LastBoxText and BoxCount.
const char kAddFailed[] = "\xAA\xAB\xAB\x7E\xB4\xA1\xA4\x4A\xB5\x6F\xA5\xCD\xBF\xF9\xBB\x7E";
// The box a refused delete leaves; LastBoxText is compared with it byte for byte, as with
// kAddFailed.
const char kDeleteFailed[] = "\xAA\xAB\xAB\x7E\xA7\x52\xB0\xA3\xB5\x6F\xA5\xCD\xBF\xF9\xBB\x7E";

class CheatModelTest : public WorldTablesTest {
protected:
    // The base fixture runs first so the world tables exist before the model, talk state, party
    // line and nick names are reset on top of them.
    void SetUp() override {
        WorldTablesTest::SetUp();
        ResetCheatModel();
        ResetTalkState();
        ResetPartyLine();
        InitNickNames();
        // Ids 1 to 3 are the bag's items and 40 to 42 give the magic rows their names; no record
        // has id 9, which the bag test uses for a refused add.
        WriteMon({{1, Item("Herb")}, {2, Item("Sword")}, {3, Item("Robe")}, {40, Item("Fire")}, {41, Item("Ice")},
                  {42, Item("Wind")}});
    }
    // The model and nick names are reset before the base fixture tears down the tables they read.
    void TearDown() override {
        ResetCheatModel();
        ResetNickNames();
        WorldTablesTest::TearDown();
    }
    // The text of cell c down every row, in row order, so a test can compare a whole column at
    // once.
    static std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        for (const CheatRow& r : gCheat.rows) out.push_back(r.cell[c]);
        return out;
    }
    // Clears the field and then feeds each character through CheatTypeDigit, so the model's digit
    // filter and length limit apply as they would to a player's typing.
    static void Type(int field, const std::string& digits) {
        gCheat.field[field].clear();
        for (char d : digits) CheatTypeDigit(field, d);
    }
    // Walks the list through next until null; an empty list gives an empty vector.
    static std::vector<uint16_t> Ids(const ItemRecord* list) {
        std::vector<uint16_t> ids;
        for (const ItemRecord* n = list; n; n = n->next) ids.push_back(n->id);
        return ids;
    }
};

// Every tab below kCheatTabStats is a list tab with Add, Delete, Fill and the extra field; Modify
// and Close are enabled on every tab.
TEST_F(CheatModelTest, TheTabsNameTheMembersAndOnlyTheListTabsAddDeleteAndFill) {
    CheatInitDialog();
    EXPECT_EQ(gCheat.tab, kCheatTabItems);
    EXPECT_EQ(gCheat.selected, kCheatNoRow);
    EXPECT_EQ(CheatTabLabel(0), "\xAA\xAB\xAB\x7E");
    EXPECT_EQ(CheatTabLabel(2), std::string(NickName(1, 0)) + NickName(1, 1) + "\xAA\x6B\xB3\x4E");
    EXPECT_EQ(CheatTabLabel(8), std::string(NickName(3, 0)) + NickName(3, 1) + "\xC4\xDD\xA9\xCA");
    EXPECT_EQ(CheatTabLabel(9), "\xC5\xDC\xBC\xC6");
    EXPECT_EQ(CheatTabLabel(10), "");
    for (int tab = 0; tab < kCheatTabs; ++tab) {
        CheatSelectTab(tab);
        const bool list = tab < kCheatTabStats;
        EXPECT_EQ(CheatButtonEnabled(kCheatFill), list) << tab;
        EXPECT_EQ(CheatButtonEnabled(kCheatDelete), list) << tab;
        EXPECT_EQ(CheatButtonEnabled(kCheatAdd), list) << tab;
        EXPECT_TRUE(CheatButtonEnabled(kCheatModify)) << tab;
        EXPECT_TRUE(CheatButtonEnabled(kCheatClose)) << tab;
        EXPECT_EQ(CheatFieldEnabled(kCheatFieldExtra), list) << tab;
        EXPECT_EQ(gCheat.heading[0], "\xB8\xB9\xBD\x58") << tab;
        EXPECT_EQ(gCheat.heading[1], list ? "\xAA\xAB\xAB\x7E" : "\xB6\xB5\xA5\xD8") << tab;
    }
    // After the loop the last tab selected is kCheatTabVars, so an index of kCheatTabs must leave
    // it there.
    CheatSelectTab(kCheatTabs);  // no such tab: nothing changes
    EXPECT_EQ(gCheat.tab, kCheatTabVars);
}

// AddItem puts each item at the front of the bag, so the rows read 3, 2, 1 for items added as 1,
// 2, 3.
TEST_F(CheatModelTest, TheRowsShowTheBagTheMagicTheAttributesAndTheVariables) {
    AddItem(&gInventory, 1, 5, kAddCount);
    AddItem(&gInventory, 2, 1, kAddCount)->spare = 7;
    AddItem(&gInventory, 3, 2, kAddNew);
    AddMagic(1, 40);
    AddMagic(1, 41);
    gMemberStats[1].level = 12;
    gMemberStats[1].gauge[0] = 30;
    gMemberStats[1].gaugeMax[0] = 80;
    gMemberStats[1].stat[3] = 44;
    gMemberStats[1].experience = 900;
    gMemberStats[1].nextExperience = 1000;
    gTalkVar[2] = 3;
    gTalkVar[63] = 123456;
    TotalRole = 3;
    gRole[2].guid = 77;
    gPartyLine[1] = 2;

    // The stats tab for member 1 is kCheatTabStats + 1; the companion row shows party slot 1's
    // role (gPartyLine[1] = 2, whose guid is 77), and the talisman row shows gTalkVar[2].
    CheatInitDialog();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Robe", "Sword", "Herb"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"0/2", "1", "5"}));  // a new count shows beside the count
    EXPECT_EQ(Column(3), (std::vector<std::string>{"0", "7", "0"}));
    CheatSelectTab(kCheatTabMagic + 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Fire", "Ice"}));
    CheatSelectTab(kCheatTabStats + 1);
    ASSERT_EQ(gCheat.rows.size(), size_t(kStatRows));
    EXPECT_EQ(gCheat.rows[kStatRowLevel].cell[2], "12");
    EXPECT_EQ(gCheat.rows[kStatRowLife].cell[2], "30/80");
    EXPECT_EQ(gCheat.rows[kStatRowWord0 + 3].cell[2], "44");
    EXPECT_EQ(gCheat.rows[kStatRowExperience].cell[2], "900/1000");
    EXPECT_EQ(gCheat.rows[kStatRowBonus0].cell[1], "Cmpy1");
    EXPECT_EQ(gCheat.rows[kStatRowBonus0].cell[2], "77");
    EXPECT_EQ(gCheat.rows[kStatRowBonus1].cell[2], "");
    EXPECT_EQ(gCheat.rows[kStatRowTalisman].cell[2], "3");
    CheatSelectTab(kCheatTabVars);
    ASSERT_EQ(gCheat.rows.size(), size_t(kTalkVarCount));
    EXPECT_EQ(gCheat.rows[63].cell[0], "63");
    EXPECT_EQ(gCheat.rows[63].cell[2], "123456");
    // The role table is cleared again so no other test sees this companion.
    gRole[2] = RoleRecord{};
    TotalRole = 0;
}

// With no row selected, Modify shows no box and Delete on a list tab shows exactly one; the
// globals checked at the end prove neither changed anything.
TEST_F(CheatModelTest, DeleteAndModifyWithNoRowSelectedChangeNothing) {
    AddItem(&gInventory, 1, 5, kAddCount);
    AddMagic(0, 40);
    for (int tab : {int(kCheatTabItems), int(kCheatTabMagic), int(kCheatTabStats), int(kCheatTabVars)}) {
        CheatInitDialog();
        CheatSelectTab(tab);
        CheatSelectRow(kCheatNoRow);
        Type(kCheatFieldCount, "42");
        const size_t boxes = BoxCount();
        CheatPressButton(kCheatModify);
        EXPECT_EQ(BoxCount(), boxes) << tab;
        CheatPressButton(kCheatDelete);
        if (tab < kCheatTabStats) {
            EXPECT_EQ(BoxCount(), boxes + 1) << tab;
            EXPECT_EQ(LastBoxText(), kDeleteFailed);
        }
        CheatPressButton(kCheatFill);
    }
    // 99 is past the single bag row, so the selection falls back to kCheatNoRow.
    CheatSelectRow(99);  // past the rows: nothing selected
    EXPECT_EQ(gCheat.selected, kCheatNoRow);
    EXPECT_EQ(Ids(gInventory), (std::vector<uint16_t>{1}));
    EXPECT_EQ(gInventory->count, 5);
    EXPECT_EQ(Ids(gMagicLists[0]), (std::vector<uint16_t>{40}));
    EXPECT_EQ(gTalkVar[0], 0u);
    EXPECT_EQ(gMemberStats[0].level, 0);
}

// The added item goes to the front of the bag with its typed count and its extra value in spare.
TEST_F(CheatModelTest, AddDeleteFillAndModifyOnTheBag) {
    AddItem(&gInventory, 1, 5, kAddCount);
    CheatInitDialog();
    Type(kCheatFieldNumber, "2");
    Type(kCheatFieldCount, "3");
    Type(kCheatFieldExtra, "12");
    CheatPressButton(kCheatAdd);
    EXPECT_EQ(Ids(gInventory), (std::vector<uint16_t>{2, 1}));
    EXPECT_EQ(gInventory->count, 3);
    EXPECT_EQ(gInventory->spare, 12);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"2", "1"}));

    // An id without a record is refused with the dialog's box.
    Type(kCheatFieldNumber, "9");
    const size_t boxes = BoxCount();
    CheatPressButton(kCheatAdd);
    EXPECT_EQ(LastBoxText(), kAddFailed);
    // At least one box, as the refused add may show more than one.
    EXPECT_GE(BoxCount(), boxes + 1);
    EXPECT_EQ(gCheat.rows.size(), 2u);

    // Row 1 is item 1, the older one, now second in the bag.
    CheatSelectRow(1);
    CheatPressButton(kCheatFill);
    EXPECT_EQ(gInventory->next->count, 99);
    EXPECT_EQ(gCheat.rows[1].cell[2], "99");
    EXPECT_EQ(gCheat.selected, 1);  // the selection stays on the row

    // Eight digits fit the count field, yet the count stays at 99, the same value Fill gives.
    Type(kCheatFieldCount, "12345678");
    Type(kCheatFieldExtra, "4");
    CheatPressButton(kCheatModify);
    EXPECT_EQ(gInventory->next->count, 99);  // the count is kept to its range
    EXPECT_EQ(gInventory->next->spare, 4);

    // Row 0 is item 2, the item added last; deleting it leaves item 1.
    CheatSelectRow(0);
    CheatPressButton(kCheatDelete);
    EXPECT_EQ(Ids(gInventory), (std::vector<uint16_t>{1}));
    EXPECT_EQ(gCheat.rows.size(), 1u);
}

// "加入" on the bag also sets the added item's uses in the weapon-use list
// to the typed extra value, out of the item's own use maximum (w16): the
// equipment page's bonus line reads them from there. An item without a use
// maximum gets no entry.
TEST_F(CheatModelTest, AddingAWeaponSetsItsUsesInTheWeaponUseList) {
    // The sword's use maximum is 50 (w16) and its bonus ceiling 30 (w15).
    WriteMon({{1, Item("Herb")}, {2, Item("Sword", {{16, 50}, {15, 30}})}});
    CheatInitDialog();
    const struct {
        const char* id;
        const char* extra;
        int uses, percent;
    } cases[] = {{"2", "10", 10, 20}, {"2", "80", 50, 100}, {"1", "10", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " extra " << c.extra);
        Type(kCheatFieldNumber, c.id);
        Type(kCheatFieldCount, "1");
        Type(kCheatFieldExtra, c.extra);
        CheatPressButton(kCheatAdd);
        EXPECT_EQ(GetCount(&gFameList1, uint16_t(std::atoi(c.id))), c.uses);
        EXPECT_EQ(GetListValue(&gFameList1, uint16_t(std::atoi(c.id))), c.percent);
    }
    EXPECT_EQ(gFameList1.id, 1);  // one entry: the sword's
    int percent = 0, bonus = 0;
    GetScaledRecordValue(&gFameList1, 2, &percent, &bonus);
    EXPECT_EQ(bonus, 30);  // the whole bonus ceiling at the use maximum
}

// A magic list keeps its first magic first: new magic is appended
// (AddMagic) and a deleted one leaves the others in their order.
TEST_F(CheatModelTest, MagicIsAddedAtTheEndAndDeletedInPlace) {
    // Member 2 starts with magic 40 and 41; 42 is typed on that member's tab, and member 1's list
    // must stay empty.
    AddMagic(2, 40);
    AddMagic(2, 41);
    CheatInitDialog();
    CheatSelectTab(kCheatTabMagic + 2);
    Type(kCheatFieldNumber, "42");
    Type(kCheatFieldCount, "2");
    CheatPressButton(kCheatAdd);
    EXPECT_EQ(Ids(gMagicLists[2]), (std::vector<uint16_t>{40, 41, 42}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"40", "41", "42"}));
    EXPECT_EQ(Ids(gMagicLists[1]), (std::vector<uint16_t>{}));
    // A magic already known is not added twice.
    CheatPressButton(kCheatAdd);
    EXPECT_EQ(LastBoxText(), kAddFailed);
    EXPECT_EQ(Ids(gMagicLists[2]).size(), 3u);
    CheatSelectRow(1);
    CheatPressButton(kCheatDelete);
    EXPECT_EQ(Ids(gMagicLists[2]), (std::vector<uint16_t>{40, 42}));
    EXPECT_EQ(Ids(gInventory), (std::vector<uint16_t>{}));
}

TEST_F(CheatModelTest, TheAttributeAndVariableTabsWriteTheTypedValue) {
    // Member 3's spirit maximum is 50, so a typed 40 shows 40/50 and a typed 70 raises the maximum
    // to 70.
    gMemberStats[3].gaugeMax[1] = 50;
    CheatInitDialog();
    CheatSelectTab(kCheatTabStats + 3);
    struct Case {
        int row;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {kStatRowSpirit, "40", "40/50"},
        {kStatRowSpirit, "70", "70/70"},  // a maximum below the value is raised
        {kStatRowWord0 + 7, "65535", "65535"},
        {kStatRowExperience, "1234", "1234/0"},
        {kStatRowTalisman, "5", "5"},
        {kStatRowTalisman, "6", "5"},     // no sixth element: refused
        {kStatRowBonus0, "9", ""},        // the companions are shown, not typed
    };
    for (const Case& c : cases) {
        CheatSelectRow(c.row);
        Type(kCheatFieldCount, c.typed);
        CheatPressButton(kCheatModify);
        EXPECT_EQ(gCheat.rows[size_t(c.row)].cell[2], c.shown) << c.row << " " << c.typed;
    }
    // The talisman row writes gTalkVar[2]; the refused 6 left it at 5.
    EXPECT_EQ(gTalkVar[2], 5u);
    CheatSelectTab(kCheatTabVars);
    CheatSelectRow(17);
    Type(kCheatFieldCount, "99999999");
    CheatPressButton(kCheatModify);
    // A variable takes the full eight typed digits without clamping.
    EXPECT_EQ(gTalkVar[17], 99999999u);
    CheatPressButton(kCheatClose);
    EXPECT_EQ(gCheat.result, 1);
}

// Each stat is written and read back through GetMemberStat; the read column shows each clamp, e.g.
// stat 3 sets 120 and stat 0 is then held to that 120, while stat 4 stops at 32767 and stat 13 at
// 65535.
TEST_F(CheatModelTest, ApplyCheatEditsNumbersTheStatsAsGetMemberStat) {
    struct Case {
        int stat;
        int32_t value;
        int32_t read;  // GetMemberStat afterwards
    };
    gMemberStats[2].gaugeMax[0] = 100;
    const Case cases[] = {
        {3, 120, 120}, {0, 150, 120}, {0, -5, 0}, {0, 60, 60}, {4, 40000, 32767}, {6, 7, 7}, {13, 70000, 65535},
        {14, 5000, 5000}, {15, 77, 77}, {16, 42, 42},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyCheatEdits(c.stat, c.value, 2), 1) << c.stat;
        EXPECT_EQ(GetMemberStat(c.stat, 2), c.read) << c.stat << " " << c.value;
    }
    // Stat 17 and members 4 and -1 are out of range: the call returns 0.
    EXPECT_EQ(ApplyCheatEdits(17, 5, 2), 0);
    EXPECT_EQ(ApplyCheatEdits(0, 5, 4), 0);
    EXPECT_EQ(ApplyCheatEdits(0, 5, -1), 0);
}

// The level table's rows follow each other member by member: level 100 of
// one member would be level 0 of the next. The level stops at 99.
TEST_F(CheatModelTest, ALevelOverNinetyNineReadsNoOtherMembersRow) {
    LevelSpec a{{10, 10, 10}, {}, 1111, {}};
    LevelSpec next{{10, 10, 10}, {}, 7777, {}};
    ASSERT_TRUE(WriteLevelDat(install.Path(), {{{1, 6}, LevelRecordBytes(a)}, {{2, 1}, LevelRecordBytes(next)},
                                               {{2, 0}, LevelRecordBytes(next)}}));
    // Level 5 takes its next-experience value from record a, 1111.
    EXPECT_EQ(ApplyCheatEdits(16, 5, 0), 1);
    EXPECT_EQ(gMemberStats[0].level, 5);
    EXPECT_EQ(gMemberStats[0].nextExperience, 1111u);
    // A marker no level row holds: if a level over 99 read any row, nextExperience would change
    // from 3.
    gMemberStats[0].nextExperience = 3;
    for (int32_t level : {100, 101, 250, 99}) {
        EXPECT_EQ(ApplyCheatEdits(16, level, 0), 1);
        EXPECT_EQ(gMemberStats[0].level, 99) << level;
        EXPECT_EQ(gMemberStats[0].nextExperience, 3u) << level;
    }
}

// Letters and signs are dropped; the number field keeps four digits, the count field eight, and
// erasing drops the last digit or does nothing on an empty field.
TEST_F(CheatModelTest, FieldsTakeDigitsUpToTheirLength) {
    CheatInitDialog();
    for (char c : std::string("12a-345")) CheatTypeDigit(kCheatFieldNumber, c);
    EXPECT_EQ(gCheat.field[kCheatFieldNumber], "1234");
    for (char c : std::string("9876543210")) CheatTypeDigit(kCheatFieldCount, c);
    EXPECT_EQ(gCheat.field[kCheatFieldCount], "98765432");
    CheatErase(kCheatFieldCount);
    EXPECT_EQ(gCheat.field[kCheatFieldCount], "9876543");
    CheatErase(kCheatFieldExtra);
    EXPECT_EQ(gCheat.field[kCheatFieldExtra], "");
    CheatSelectTab(kCheatTabVars);
    CheatTypeDigit(kCheatFieldExtra, '1');  // the extra field does not act here
    EXPECT_EQ(gCheat.field[kCheatFieldExtra], "");
}

// On the variables tab with 12 rows in view, scrolling to row 30 sets top to 30 - 12 + 1 = 19 so
// it is the last row shown; row 5 above the top becomes the top; scrolling by 100 stops at 52, the
// last top that still fills the view, and by -100 at 0.
TEST_F(CheatModelTest, ScrollingKeepsTheSelectionInView) {
    CheatInitDialog();
    CheatSelectTab(kCheatTabVars);
    CheatScrollTo(30, 12);
    EXPECT_EQ(gCheat.top, 19);
    CheatScrollTo(5, 12);
    EXPECT_EQ(gCheat.top, 5);
    CheatScroll(100, 12);
    EXPECT_EQ(gCheat.top, 52);
    CheatScroll(-100, 12);
    EXPECT_EQ(gCheat.top, 0);
}

} // namespace
