// The cursor steps of the command menus at their bounds: list rows and
// pages by count and first row, the tabs and columns, the small menus'
// wrap, the target steps over enemies and members, the back operation by
// state, and the member switching.
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

// List state `menu` open with `count` entries at row `cursor` from `top`:
// the magic list keeps its own cursor and top, the other lists share theirs.
struct ListPlace {
    int32_t& cursor;
    int32_t& top;
};
ListPlace OpenList(int menu, int count, int cursor, int top) {
    fMenu = menu;
    const bool magic = menu == kMenuMagic;
    ListPlace list{magic ? gMagicCursor : gListCursor, magic ? gMagicTop : gListTop};
    gMagicCount = uint8_t(count);
    gListCount = uint16_t(count);
    list.cursor = cursor;
    list.top = top;
    return list;
}

class EntryStepTest : public BattleInputTest {
protected:
    // Three enemies in the target order 2, 0, 1.
    void ThreeEnemiesInOrder() {
        Enemy(2);
        gEnemyTargetOrder[0] = 2;
        gEnemyTargetOrder[1] = 0;
        gEnemyTargetOrder[2] = 1;
    }
};

using Step = void (*)();

// One row up or down: within rows 1..7 (a shorter list ends at its last
// entry), scrolling by one past the ends, the first row kept within
// 0 .. count - 7. Every step sounds and selects.
TEST_F(EntryStepTest, ListRowStepsTable) {
    struct Case {
        int menu, count, cursor, top;
        Step step;
        int toCursor, toTop;
    };
    const Case cases[] = {
        {kMenuItems, 20, 3, 5, BattleNextEntry, 4, 5},  {kMenuItems, 20, 3, 5, BattlePrevEntry, 2, 5},
        {kMenuItems, 20, 7, 0, BattleNextEntry, 7, 1},  {kMenuItems, 20, 7, 12, BattleNextEntry, 7, 13},
        {kMenuItems, 20, 7, 13, BattleNextEntry, 7, 13}, {kMenuItems, 20, 1, 3, BattlePrevEntry, 1, 2},
        {kMenuItems, 20, 1, 0, BattlePrevEntry, 1, 0},  {kMenuItems, 20, 4, 15, BattleNextEntry, 5, 13},
        {kMenuItems, 8, 7, 0, BattleNextEntry, 7, 1},   {kMenuItems, 8, 7, 1, BattleNextEntry, 7, 1},
        {kMenuItems, 7, 7, 0, BattleNextEntry, 7, 0},   {kMenuItems, 3, 3, 0, BattleNextEntry, 3, 0},
        {kMenuThrow, 20, 7, 0, BattleNextEntry, 7, 1},  {kMenuFusionList, 20, 1, 2, BattlePrevEntry, 1, 1},
        {kMenuCaptureItems, 9, 6, 2, BattleNextEntry, 7, 2},
        {kMenuMagic, 20, 7, 0, BattleNextEntry, 7, 1},  {kMenuMagic, 20, 1, 4, BattlePrevEntry, 1, 3},
        {kMenuMagic, 9, 7, 2, BattleNextEntry, 7, 2},   {kMenuMagic, 9, 2, 2, BattlePrevEntry, 1, 2},
        {kMenuMagic, 3, 3, 0, BattleNextEntry, 3, 0},   {kMenuThrow, 1, 1, 0, BattleNextEntry, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << ", " << c.count << " entries, row " << c.cursor << " from "
                                        << c.top);
        const ListPlace list = OpenList(c.menu, c.count, c.cursor, c.top);
        int32_t& cursor = list.cursor;
        int32_t& top = list.top;
        Seld = 0;
        SoundRecorder heard;
        c.step();
        EXPECT_EQ(cursor, c.toCursor);
        EXPECT_EQ(top, c.toTop);
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(heard.Count(kSfxMenuStep), 1);
    }
}

// The item list remembers the row and first row of the tab it steps in;
// the other lists remember nothing.
TEST_F(EntryStepTest, TheItemListRemembersItsRowByTab) {
    for (int menu : {int(kMenuItems), int(kMenuThrow)}) {
        SCOPED_TRACE(menu);
        for (int t = 0; t < 4; ++t) gItemTabCursor[t] = gItemTabTop[t] = 0;
        fMenu = menu;
        gItemTab = 2;
        gListCount = 20;
        gListCursor = 7;
        gListTop = 4;
        BattleNextEntry();
        EXPECT_EQ(gItemTabCursor[2], menu == kMenuItems ? 7 : 0);
        EXPECT_EQ(gItemTabTop[2], menu == kMenuItems ? 5 : 0);
        EXPECT_EQ(gItemTabCursor[1], 0);
        EXPECT_EQ(gItemTabTop[3], 0);
    }
}

// The first press goes to row 1 or row 7 (the last row when fewer), the
// next pages by 7; a click on the track pages at once.
TEST_F(EntryStepTest, PageStepsTable) {
    struct Case {
        int menu, count, cursor, top, scrollStep;
        Step step;
        int toCursor, toTop;
    };
    const Case cases[] = {
        {kMenuItems, 20, 3, 0, 0, BattlePageDown, 7, 0},   {kMenuItems, 20, 7, 0, 0, BattlePageDown, 7, 7},
        {kMenuItems, 20, 7, 7, 0, BattlePageDown, 7, 13},  {kMenuItems, 20, 7, 13, 0, BattlePageDown, 7, 13},
        {kMenuItems, 20, 3, 0, 4, BattlePageDown, 3, 7},   {kMenuItems, 20, 3, 0, 3, BattlePageDown, 7, 0},
        {kMenuItems, 20, 5, 10, 0, BattlePageUp, 1, 10},   {kMenuItems, 20, 1, 10, 0, BattlePageUp, 1, 3},
        {kMenuItems, 20, 1, 3, 0, BattlePageUp, 1, 0},     {kMenuItems, 20, 5, 10, 3, BattlePageUp, 5, 3},
        {kMenuItems, 20, 5, 10, 4, BattlePageUp, 1, 10},   {kMenuItems, 5, 1, 0, 0, BattlePageDown, 5, 0},
        {kMenuItems, 5, 5, 0, 0, BattlePageDown, 5, 0},    {kMenuItems, 0, 1, 0, 0, BattlePageDown, 1, 0},
        {kMenuItems, 0, 3, 0, 0, BattlePageDown, 1, 0},    {kMenuItems, 8, 7, 0, 0, BattlePageDown, 7, 1},
        {kMenuThrow, 20, 2, 0, 0, BattlePageDown, 7, 0},   {kMenuFusionList, 20, 7, 0, 0, BattlePageDown, 7, 7},
        {kMenuCaptureItems, 20, 1, 7, 0, BattlePageUp, 1, 0},
        {kMenuMagic, 6, 2, 0, 0, BattlePageDown, 2, 0},    {kMenuMagic, 7, 2, 0, 0, BattlePageDown, 7, 0},
        {kMenuMagic, 7, 7, 0, 0, BattlePageDown, 7, 0},    {kMenuMagic, 10, 7, 0, 0, BattlePageDown, 7, 3},
        {kMenuMagic, 10, 1, 3, 0, BattlePageUp, 1, 0},     {kMenuMagic, 6, 4, 0, 0, BattlePageUp, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << ", " << c.count << " entries, row " << c.cursor << " from "
                                        << c.top << ", bar " << c.scrollStep);
        const bool magic = c.menu == kMenuMagic;
        const ListPlace list = OpenList(c.menu, c.count, c.cursor, c.top);
        int32_t& cursor = list.cursor;
        int32_t& top = list.top;
        gScrollStep = c.scrollStep;
        Seld = 0;
        SoundRecorder heard;
        c.step();
        EXPECT_EQ(cursor, c.toCursor);
        EXPECT_EQ(top, c.toTop);
        const bool paged = !(magic && c.count < kListRows);
        EXPECT_EQ(Seld, paged ? 1 : 0);
        EXPECT_EQ(heard.Count(kSfxMenuStep), paged ? 1 : 0);
    }
    // Other states take no page step.
    for (int menu : {int(kMenuIcons), int(kMenuSkills), int(kMenuRefine), int(kMenuTarget)}) {
        fMenu = menu;
        gListCursor = 3;
        gListTop = 2;
        gListCount = 20;
        SoundRecorder heard;
        BattlePageDown();
        BattlePageUp();
        EXPECT_EQ(gListCursor, 3) << menu;
        EXPECT_EQ(gListTop, 2) << menu;
        EXPECT_TRUE(heard.sounds.empty()) << menu;
    }
    // A page in the item list is remembered for its tab.
    fMenu = kMenuItems;
    gItemTab = 1;
    gListCount = 20;
    gListCursor = 7;
    gListTop = 0;
    gScrollStep = 0;
    BattlePageDown();
    EXPECT_EQ(gItemTabCursor[1], 7);
    EXPECT_EQ(gItemTabTop[1], 7);
}

TEST_F(EntryStepTest, SmallMenusWrapTable) {
    struct Case {
        int menu;
        int32_t* cursor;
        int from;
        Step step;
        int to;
    };
    gControlRows = 4;
    gSkillCount = 3;
    const Case cases[] = {
        {kMenuGuardPlace, &gPlaceChoice, 1, BattleNextEntry, 2}, {kMenuGuardPlace, &gPlaceChoice, 2, BattleNextEntry, 1},
        {kMenuFusion, &gPlaceChoice, 1, BattlePrevEntry, 2},     {kMenuFusion, &gPlaceChoice, 2, BattlePrevEntry, 1},
        {kMenuControl, &gControlCursor, 4, BattleNextEntry, 1},  {kMenuControl, &gControlCursor, 1, BattlePrevEntry, 4},
        {kMenuControl, &gControlCursor, 2, BattleNextEntry, 3},  {kMenuControl, &gControlCursor, 3, BattlePrevEntry, 2},
        {kMenuSkills, &gSkillCursor, 3, BattleNextEntry, 1},     {kMenuSkills, &gSkillCursor, 1, BattlePrevEntry, 3},
        {kMenuSkills, &gSkillCursor, 2, BattleNextEntry, 3},     {kMenuRefine, &gListCursor, 10, BattleNextEntry, 1},
        {kMenuRefine, &gListCursor, 1, BattlePrevEntry, 10},     {kMenuRefine, &gListCursor, 9, BattleNextEntry, 10},
        {kMenuRefine, &gListCursor, 1, NextSubEntry, 6},         {kMenuRefine, &gListCursor, 5, NextSubEntry, 10},
        {kMenuRefine, &gListCursor, 6, PrevSubEntry, 1},         {kMenuRefine, &gListCursor, 10, NextSubEntry, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << " from " << c.from);
        fMenu = c.menu;
        *c.cursor = c.from;
        Seld = 0;
        SoundRecorder heard;
        c.step();
        EXPECT_EQ(*c.cursor, c.to);
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(heard.Count(kSfxMenuStep), 1);
    }
    // No skills: nothing to step to.
    fMenu = kMenuSkills;
    gSkillCount = 0;
    gSkillCursor = 1;
    Seld = 0;
    SoundRecorder heard;
    BattleNextEntry();
    EXPECT_EQ(gSkillCursor, 1);
    EXPECT_EQ(Seld, 0);
    EXPECT_TRUE(heard.sounds.empty());
    // A panel without rows keeps its cursor on 1.
    fMenu = kMenuControl;
    gControlRows = 0;
    gControlCursor = 1;
    BattleNextEntry();
    EXPECT_EQ(gControlCursor, 1);
}

TEST_F(EntryStepTest, IconSubMenusStepTable) {
    struct Case {
        int order, capture, element, charging;
        int32_t* cursor;
        int from;
        Step step;
        int to;
        int sounds;
    };
    const Case cases[] = {
        {1, 0, 0, 0, &gOrderCursor, 8, BattleNextEntry, 1, 1},   {1, 0, 0, 0, &gOrderCursor, 1, BattlePrevEntry, 8, 1},
        {1, 0, 0, 0, &gOrderCursor, 4, BattleNextEntry, 5, 1},   {1, 0, 0, 0, &gOrderCursor, 4, NextSubEntry, 4, 0},
        {0, 1, 0, 0, &gCaptureChoice, 2, BattleNextEntry, 1, 1}, {0, 1, 0, 0, &gCaptureChoice, 1, BattlePrevEntry, 2, 1},
        {0, 1, 0, 0, &gCaptureChoice, 1, PrevSubEntry, 1, 0},
        {0, 0, 1, 0, &gElementChoice, 5, NextSubEntry, 1, 1},    {0, 0, 1, 0, &gElementChoice, 1, PrevSubEntry, 5, 1},
        {0, 0, 1, 0, &gElementChoice, 3, NextSubEntry, 4, 1},    {0, 0, 1, 0, &gElementChoice, 3, BattleNextEntry, 3, 0},
        {0, 0, 0, 1, &si, 1, NextSubEntry, 2, 1},                {0, 0, 0, 1, &si, 2, PrevSubEntry, 1, 1},
        {0, 0, 0, 1, &si, 4, NextSubEntry, 1, 1},                {0, 0, 0, 1, &si, 1, BattleNextEntry, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.order << c.capture << c.element << c.charging << " from " << c.from);
        fMenu = kMenuIcons;
        gOrderMenuOpen = uint8_t(c.order);
        gCaptureMenuOpen = uint8_t(c.capture);
        gElementMenuOpen = uint8_t(c.element);
        gChargingAlly = c.charging ? 20 : -1;
        si = 1;
        *c.cursor = c.from;
        SoundRecorder heard;
        c.step();
        EXPECT_EQ(*c.cursor, c.to);
        EXPECT_EQ(heard.Count(kSfxMenuStep), c.sounds);
    }
}

// The magic tabs wrap 0..2 from row 1 of the list's top; the item tabs
// wrap 0..3 and bring back the row and first row of the tab.
TEST_F(EntryStepTest, TabStepsTable) {
    struct Case {
        int menu, tab;
        Step step;
        int toTab, toCursor, toTop;
    };
    const Case cases[] = {
        {kMenuMagic, 0, NextSubEntry, 1, 1, 0}, {kMenuMagic, 2, NextSubEntry, 0, 1, 0},
        {kMenuMagic, 0, PrevSubEntry, 2, 1, 0}, {kMenuMagic, 1, PrevSubEntry, 0, 1, 0},
        {kMenuItems, 0, NextSubEntry, 1, 4, 6}, {kMenuItems, 3, NextSubEntry, 0, 2, 3},
        {kMenuItems, 0, PrevSubEntry, 3, 1, 0}, {kMenuItems, 2, PrevSubEntry, 1, 4, 6},
        {kMenuItems, 1, NextSubEntry, 2, 7, 9},
    };
    // Each item tab holds 16 entries: the rows remembered lie within them.
    Table({{400, ObjectRecordBytes("Herb", 0x101D, {{11, 0x10}})}});
    for (int i = 0; i < 16; ++i) Bag(400, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << " tab " << c.tab);
        fMenu = c.menu;
        gMagicTab = gItemTab = c.tab;
        gMagicCursor = 5;
        gMagicTop = 4;
        // The rows remembered by tab; tab 3 has a cursor of 0 (row 1) and a
        // first row of -2 (row 0).
        const int32_t rows[4] = {2, 4, 7, 0}, tops[4] = {3, 6, 9, -2};
        for (int t = 0; t < 4; ++t) {
            gItemTabCursor[t] = rows[t];
            gItemTabTop[t] = tops[t];
        }
        gListCursor = 5;
        gListTop = 8;
        SoundRecorder heard;
        c.step();
        if (c.menu == kMenuMagic) {
            EXPECT_EQ(gMagicTab, c.toTab);
            EXPECT_EQ(gMagicCursor, c.toCursor);
            EXPECT_EQ(gMagicTop, c.toTop);
        } else {
            EXPECT_EQ(gItemTab, c.toTab);
            EXPECT_EQ(gListCursor, c.toCursor);
            EXPECT_EQ(gListTop, c.toTop);
            // The tab left keeps the row it was on.
            EXPECT_EQ(gItemTabCursor[c.tab], 5);
            EXPECT_EQ(gItemTabTop[c.tab], 8);
        }
        EXPECT_EQ(heard.Count(kSfxMenuStep), 1);
    }
    // Other states have no tab or column step.
    for (int menu : {int(kMenuSkills), int(kMenuThrow), int(kMenuGuardPlace)}) {
        fMenu = menu;
        gListCursor = 3;
        SoundRecorder heard;
        NextSubEntry();
        EXPECT_EQ(gListCursor, 3) << menu;
        EXPECT_TRUE(heard.sounds.empty()) << menu;
    }
}

// Three enemies in the target order 2, 0, 1: the cursor walks the order,
// wrapping, past those that are out.
TEST_F(EntryStepTest, EnemyTargetStepsTable) {
    ThreeEnemiesInOrder();
    struct Case {
        int pick, out;  // out: enemy index put out, -1 none
        Step step;
        int toPick, ms;
    };
    const Case cases[] = {
        {1, -1, BattleNextEntry, 2, 1}, {2, -1, BattleNextEntry, 3, 2}, {3, -1, BattleNextEntry, 1, 3},
        {1, -1, BattlePrevEntry, 3, 2}, {3, -1, BattlePrevEntry, 2, 1}, {2, -1, BattlePrevEntry, 1, 3},
        {1, 0, BattleNextEntry, 3, 2},  {3, 2, BattleNextEntry, 2, 1},  {2, 2, BattlePrevEntry, 3, 2},
        {0, -1, BattleNextEntry, 2, 1}, {9, -1, BattlePrevEntry, 2, 1}, {9, -1, BattleNextEntry, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pick " << c.pick << ", out " << c.out);
        for (int i = 0; i < 3; ++i) {
            gMonRoles[i].SetOut(i == c.out ? 1 : 0);
            gMonRoles[i].highlight = 1;
        }
        fMenu = kMenuTarget;
        gEnemyPick = c.pick;
        MS = 0;
        Seld = 0;
        SoundRecorder heard;
        c.step();
        EXPECT_EQ(gEnemyPick, c.toPick);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(gTargetEnemy, c.ms - 1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gMonRoles[i].highlight, i == c.ms - 1 ? 1u : 0u) << i;
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(heard.Count(kSfxMenuStep), 1);
    }
    // The only enemy standing: the cursor comes back to it.
    gMonRoles[0].SetOut(1);
    gMonRoles[2].SetOut(1);
    gMonRoles[1].SetOut(0);
    gEnemyPick = 3;
    BattleNextEntry();
    EXPECT_EQ(gEnemyPick, 3);
    EXPECT_EQ(MS, 2);
    // None: no step, no sound.
    gMonRoles[1].SetOut(1);
    MS = 7;
    SoundRecorder heard;
    BattlePrevEntry();
    EXPECT_EQ(MS, 7);
    EXPECT_TRUE(heard.sounds.empty());
    // The spirit's target steps the same way.
    for (int i = 0; i < 3; ++i) gMonRoles[i].SetOut(0);
    fMenu = kMenuSpiritTarget;
    gEnemyPick = 1;
    BattleNextEntry();
    EXPECT_EQ(MS, 1);
    EXPECT_EQ(gEnemyPick, 2);
}

// With fewer than three members the party target walks all the party's
// roles by slot, wrapping, past guards, the spirit, the flagged and the
// targeted.
TEST_F(EntryStepTest, PartyTargetStepsWithTwoMembers) {
    MembersGuard();
    struct Case {
        int ms, unfit;  // unfit: slot made unfit (1 flag E, 2 targeted, 3 spirit), on slot 1
        Step step;
        int to;
    };
    const Case cases[] = {
        {1, 0, BattleNextEntry, 2}, {2, 0, BattleNextEntry, 1}, {1, 0, BattlePrevEntry, 2},
        {2, 0, BattlePrevEntry, 1}, {3, 0, BattleNextEntry, 1}, {3, 0, BattlePrevEntry, 2},
        {1, 1, BattleNextEntry, 1}, {1, 2, BattlePrevEntry, 1}, {1, 3, BattleNextEntry, 1},
        {0, 0, BattleNextEntry, 1}, {0, 0, BattlePrevEntry, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MS " << c.ms << ", unfit " << c.unfit);
        ManRole& one = gManRoles[1];
        one.spareFlag = c.unfit == 1 ? 1 : 0;
        one.SetRoleTargetFlag(c.unfit == 2 ? 1 : 0);
        one.spirit = c.unfit == 3 ? 1 : 0;
        fMenu = kMenuTarget;
        si = 3;
        gManCommands[0].commandSet = 1;
        MS = c.ms;
        SoundRecorder heard;
        c.step();
        EXPECT_EQ(MS, c.to);
        EXPECT_EQ(gManRoles[c.to - 1].highlight, 1u);
        EXPECT_EQ(heard.Count(kSfxMenuStep), 1);
    }
}

// With three or four members the cursor walks the battle's pick order by
// position (gEnemyPick), past the unfit: 2, 1, 0, 3 for four, and for three
// members (0, 1, 2) the start's 1, 0, 2, their places from the top down.
TEST_F(EntryStepTest, PartyTargetStepsByTheScreenOrder) {
    Party(2, 2);
    Party(3, 3);
    struct Case {
        int mask, pick, unfit;
        Step step;
        int toPick, ms;
    };
    const Case cases[] = {
        {0xF, 1, -1, BattleNextEntry, 2, 2}, {0xF, 2, -1, BattleNextEntry, 3, 1}, {0xF, 3, -1, BattleNextEntry, 4, 4},
        {0xF, 4, -1, BattleNextEntry, 1, 3}, {0xF, 1, -1, BattlePrevEntry, 4, 4}, {0xF, 4, -1, BattlePrevEntry, 3, 1},
        {0xF, 1, 1, BattleNextEntry, 3, 1},  {0xF, 2, 3, BattleNextEntry, 3, 1},  {0xF, 3, 3, BattleNextEntry, 1, 3},
        {0x7, 3, -1, BattleNextEntry, 1, 2}, {0x7, 1, -1, BattlePrevEntry, 3, 3}, {0x7, 4, -1, BattleNextEntry, 1, 2},
        {0x7, 0, -1, BattlePrevEntry, 3, 3}, {0x7, 1, -1, BattleNextEntry, 2, 1}, {0x7, 1, 0, BattleNextEntry, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << ", pick " << c.pick << ", unfit " << c.unfit);
        gBattle.partyMask = uint32_t(c.mask);
        // The pick order the battle's start gives the party.
        const uint32_t three[4] = {1, 0, 2, 3}, four[4] = {2, 1, 0, 3};
        for (int i = 0; i < 4; ++i) gPartyPickOrder[i] = c.mask == 0x7 ? three[i] : four[i];
        for (int s = 0; s < 4; ++s) {
            gManRoles[s].SetRoleTargetFlag(s == c.unfit ? 1 : 0);
            gManRoles[s].highlight = 0;
        }
        fMenu = kMenuTarget;
        si = 3;
        gManCommands[0].commandSet = 1;
        gEnemyPick = c.pick;
        MS = 0;
        c.step();
        EXPECT_EQ(gEnemyPick, c.toPick);
        EXPECT_EQ(MS, c.ms);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(gManRoles[s].highlight, s == c.ms - 1 ? 1u : 0u) << s;
    }
    // Four members counted but three roles in the battle: the fourth screen
    // place names no role and is passed over.
    gBattle.partyMask = 0xF;
    gBattleManCount = 3;
    const uint32_t four[4] = {2, 1, 0, 3};
    for (int i = 0; i < 4; ++i) gPartyPickOrder[i] = four[i];
    for (int s = 0; s < 4; ++s) gManRoles[s].SetRoleTargetFlag(0);
    gEnemyPick = 3;
    MS = 0;
    BattleNextEntry();
    EXPECT_EQ(gEnemyPick, 1);
    EXPECT_EQ(MS, 3);
}

// The fusion target: the last guard standing, searched down from the
// second-last role.
TEST_F(EntryStepTest, FusionTargetIsTheLastGuardStanding) {
    struct Case {
        int guards;  // bit s: slot s (2..4) is a guard
        int outs;    // bit s: slot s is out
        int ms;      // 0: no step
    };
    const Case cases[] = {
        {0x04, 0, 3}, {0x0C, 0, 4}, {0x0C, 0x08, 3}, {0x0C, 0x0C, 0}, {0x10, 0, 0}, {0x14, 0, 3}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "guards " << c.guards << ", out " << c.outs);
        for (int s = 2; s < 5; ++s) {
            ManRole& r = Member(s, s - 1);
            r.member = 0;
            r.SetGuardFlag((c.guards >> s) & 1);
            r.SetOut((c.outs >> s) & 1);
        }
        fMenu = kMenuTarget;
        si = 41;
        gManCommands[0].commandSet = 1;
        MS = 0;
        SoundRecorder heard;
        BattleNextEntry();
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(heard.Count(kSfxMenuStep), c.ms ? 1 : 0);
    }
}

// The keyboard's first target: the enemy under gTargetEnemy when it stands,
// else the next standing one along the order from gEnemyPick.
TEST_F(EntryStepTest, NextEnemyTargetTable) {
    ThreeEnemiesInOrder();
    struct Case {
        int target, pick, out;
        int ms, toPick, menu;
    };
    const Case cases[] = {
        {1, 1, 0, 2, 1, kMenuTarget},  {0, 1, 0x1, 2, 3, kMenuTarget}, {0, 3, 0x1, 3, 1, kMenuTarget},
        {2, 2, 0x4, 2, 3, kMenuTarget}, {3, 1, 0, 1, 1, kMenuTarget}, {-1, 1, 0, 1, 1, kMenuTarget},
        {3, 1, 0x1, 2, 3, kMenuTarget}, {0, 1, 0x7, 0, 1, kMenuIcons}, {2, 9, 0x4, 1, 2, kMenuTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << ", pick " << c.pick << ", out " << c.out);
        for (int i = 0; i < 3; ++i) gMonRoles[i].SetOut((c.out >> i) & 1);
        fMenu = kMenuTarget;
        gTargetEnemy = c.target;
        gEnemyPick = c.pick;
        MS = 0;
        Seld = 0;
        NextEnemyTarget();
        EXPECT_EQ(fMenu, c.menu);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(gEnemyPick, c.toPick);
        EXPECT_EQ(Seld, c.ms ? 1 : 0);
        if (c.ms) {
            EXPECT_EQ(gMonRoles[c.ms - 1].highlight, 1u);
        }
    }
}

TEST_F(EntryStepTest, TargetCommandingMemberFindsItsScreenPlace) {
    Party(2, 2);
    Party(3, 3);
    struct Case {
        int mask, sel, pick;
        int toPick, ms;
    };
    const Case cases[] = {
        {0xF, 20, 1, 3, 1}, {0xF, 21, 1, 2, 2}, {0xF, 22, 1, 1, 3}, {0xF, 23, 1, 4, 4},
        {0xF, 20, 4, 3, 1}, {0xF, 22, 2, 1, 3}, {0x7, 23, 2, 2, 4}, {0x3, 20, 1, 1, 1},
        {0x3, 21, 5, 2, 2}, {0x1, 20, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << ", SEL " << c.sel << ", pick " << c.pick);
        gBattle.partyMask = uint32_t(c.mask);
        SEL = c.sel;
        gEnemyPick = c.pick;
        gTargetEnemy = 2;
        MS = 0;
        Seld = 0;
        TargetCommandingMember();
        EXPECT_EQ(gEnemyPick, c.toPick);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(gTargetEnemy, 0);
        EXPECT_EQ(Seld, 1);
    }
    SEL = 0;
    gEnemyPick = 4;
    MS = 9;
    TargetCommandingMember();
    EXPECT_EQ(MS, 9);
    EXPECT_EQ(gEnemyPick, 4);
}

// Back from each state: where it goes, what it restores, and whether the
// icon panel opens anew.
TEST_F(EntryStepTest, BackTableWithWhatItRestores) {
    struct Case {
        int from, entry;
        int to, si, openStep;
    };
    const Case cases[] = {
        {kMenuMagic, 2, kMenuIcons, 2, 6},         {kMenuItems, 3, kMenuIcons, 3, 6},
        {kMenuGuardPlace, 3, kMenuItems, 3, 0},    {kMenuControl, 25, kMenuNone, 1, 0},
        {kMenuSkills, 4, kMenuIcons, 4, 6},        {kMenuSpiritTarget, 7, kMenuIcons, 7, 6},
        {kMenuFusion, 41, kMenuFusionList, 41, 0}, {kMenuThrow, 27, kMenuIcons, 8, 6},
        {kMenuRefine, 30, kMenuIcons, 8, 6},       {kMenuFusionList, 41, kMenuIcons, 8, 6},
        {kMenuCaptureItems, 80, kMenuIcons, 6, 6}, {kMenuTarget, 2, kMenuMagic, 2, 0},
        {kMenuTarget, 3, kMenuItems, 3, 0},        {kMenuTarget, 4, kMenuSkills, 4, 0},
        {kMenuTarget, 27, kMenuThrow, 27, 0},      {kMenuTarget, 30, kMenuRefine, 30, 0},
        {kMenuTarget, 80, kMenuCaptureItems, 80, 0}, {kMenuTarget, 1, kMenuIcons, 8, 6},
        {kMenuTarget, 25, kMenuIcons, 8, 6},       {kMenuNone, 1, kMenuNone, 1, 6},
        {110, 1, 110, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.from << ", entry " << c.entry);
        fMenu = c.from;
        si = c.entry;
        gSavedEntry = 8;
        gPanelOpenStep = 6;
        gOrderMenuOpen = gCaptureMenuOpen = gElementMenuOpen = 0;
        gMagicCursor = gListCursor = 4;
        gListTop = 3;
        gControlCursor = 3;
        gControlRows = 5;
        gWholeSide = 1;
        gControlWord = 0x11;
        gManCommands[0].commandSet = 1;
        gManCommands[0].wholeSide = 1;
        gManCommands[0].targetCount = 2;
        gMonRoles[0].highlight = gManRoles[1].highlight = 1;
        mMove = 1;
        Seld = 0;
        BattleKeyBack();
        EXPECT_EQ(fMenu, c.to);
        EXPECT_EQ(si, c.entry == 2 && c.from == kMenuMagic ? 2 : c.si);
        EXPECT_EQ(gPanelOpenStep, c.openStep);
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(mMove, 0);
        const bool fromTarget = c.from == kMenuTarget;
        EXPECT_EQ(gWholeSide, fromTarget ? 0 : 1);
        EXPECT_EQ(gControlWord, fromTarget ? 0x1u : 0x11u);
        EXPECT_EQ(gManCommands[0].commandSet, fromTarget || c.from == kMenuFusionList ? 0 : 1);
        EXPECT_EQ(gManCommands[0].wholeSide, fromTarget ? 0 : 1);
        EXPECT_EQ(gManCommands[0].targetCount, fromTarget ? 0 : 2);
        EXPECT_EQ(gMonRoles[0].highlight, fromTarget || c.from == kMenuSpiritTarget ? 0u : 1u);
        EXPECT_EQ(gManRoles[1].highlight, fromTarget ? 0u : 1u);
        EXPECT_EQ(gMagicCursor, c.from == kMenuMagic ? 1 : 4);
        EXPECT_EQ(gListCursor, c.from == kMenuItems ? 1 : 4);
        EXPECT_EQ(gListTop, c.from == kMenuItems ? 0 : 3);
        EXPECT_EQ(gControlCursor, c.from == kMenuControl ? 1 : 3);
        EXPECT_EQ(gControlRows, c.from == kMenuControl ? 2 : 5);
        EXPECT_EQ(gOrderMenuOpen, c.from == kMenuSpiritTarget ? 1 : 0);
        EXPECT_EQ(gCaptureMenuOpen, c.from == kMenuCaptureItems ? 1 : 0);
    }
}

// Back in the icon menu closes its open sub-menu.
TEST_F(EntryStepTest, BackClosesTheIconSubMenus) {
    ManRole& spirit = MembersSpirit();
    struct Case {
        int order, capture, element, ghostOrder;
        int si, orderCursor, elementChoice;
    };
    const Case cases[] = {
        {1, 0, 0, 5, 7, 5, 3}, {1, 0, 0, 0, 7, 1, 3}, {1, 0, 0, 12, 7, 8, 3},
        {0, 1, 0, 5, 6, 4, 3}, {0, 128, 0, 5, 6, 4, 3}, {0, 0, 1, 5, 9, 4, 1}, {0, 0, 0, 5, 2, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.order << "/" << c.capture << "/" << c.element);
        fMenu = kMenuIcons;
        gOrderMenuOpen = uint8_t(c.order);
        gCaptureMenuOpen = uint8_t(c.capture);
        gElementMenuOpen = uint8_t(c.element);
        spirit.spiritOrder = uint16_t(c.ghostOrder);
        si = 2;
        gSavedEntry = 9;
        gOrderCursor = 4;
        gElementChoice = 3;
        BattleKeyBack();
        EXPECT_EQ(fMenu, kMenuIcons);
        EXPECT_EQ(gOrderMenuOpen, 0);
        EXPECT_EQ(gCaptureMenuOpen, 0);
        EXPECT_EQ(gElementMenuOpen, 0);
        EXPECT_EQ(si, c.si);
        EXPECT_EQ(gOrderCursor, c.orderCursor);
        EXPECT_EQ(gElementChoice, c.elementChoice);
    }
}

// Back from the target: the member controlling an enemy returns to its
// panel; a capture way chosen reopens the capture sub-menu.
TEST_F(EntryStepTest, BackFromTheTargetToTheControlPanelOrTheCaptureMenu) {
    fMenu = kMenuTarget;
    si = 25;
    gController = 0;
    gControlledEnemy = 1;
    BattleKeyBack();
    EXPECT_EQ(fMenu, kMenuControl);
    EXPECT_EQ(gPanelOpenStep, 0);
    gControlledEnemy = -1;
    fMenu = kMenuTarget;
    si = 6;
    gSavedEntry = 6;
    gCaptureMenuOpen = 128;
    BattleKeyBack();
    EXPECT_EQ(fMenu, kMenuIcons);
    EXPECT_EQ(si, 6);
    EXPECT_EQ(gCaptureMenuOpen, 1);
    // Another member controls the enemy: the icons.
    gController = 1;
    gControlledEnemy = 1;
    gCaptureMenuOpen = 0;
    fMenu = kMenuTarget;
    si = 25;
    BattleKeyBack();
    EXPECT_EQ(fMenu, kMenuIcons);
}

TEST_F(EntryStepTest, BackEndsTheAutomaticAttackOnly) {
    for (int sel : {20, 0}) {
        SCOPED_TRACE(sel);
        SEL = sel;
        gAutoAttack = 1;
        fMenu = kMenuTarget;
        si = 2;
        gExtraCount = 2;
        Stop = mStop = 1;
        gMonRoles[1].highlight = 1;
        gPanelOpenStep = 4;
        BattleKeyBack();
        EXPECT_EQ(gAutoAttack, 0);
        EXPECT_EQ(fMenu, sel ? kMenuIcons : kMenuNone);
        EXPECT_EQ(Stop, sel ? 1 : 0);
        EXPECT_EQ(mStop, sel ? 1 : 0);
        EXPECT_EQ(gExtraCount, 0);
        EXPECT_EQ(gMonRoles[1].highlight, 0u);
        EXPECT_EQ(si, 2);
        EXPECT_EQ(gPanelOpenStep, 4);
    }
}

TEST_F(EntryStepTest, WaitingMembersAndTheSwap) {
    Party(2, 2);
    gBattle.partyMask = 0x7;
    gWaitOrder[0] = 22;
    gWaitOrder[1] = 21;
    gWaitOrder[2] = 0;
    EXPECT_EQ(IsAllyWaitingFree(21), 1);
    EXPECT_EQ(IsAllyWaitingFree(22), 1);
    EXPECT_EQ(IsAllyWaitingFree(20), 0);
    EXPECT_EQ(IsAllyWaitingFree(0), 0);  // an enemy's id
    EXPECT_EQ(IsAllyWaitingFree(29), 0);
    gManRoles[1].status |= kStatusHeld;
    EXPECT_EQ(IsAllyWaitingFree(21), 0);
    gManRoles[1].status = 0;
    // A menu open and no hover: no swap.
    fMenu = kMenuIcons;
    gHoverAlly = kNoHover;
    gExtraCount = 2;
    SwapCommandingAlly(21);
    EXPECT_EQ(SEL, 20);
    EXPECT_EQ(gExtraCount, 2);
    // Hovered: the slot of the id in the wait order takes SEL.
    gHoverAlly = 21;
    SwapCommandingAlly(21);
    EXPECT_EQ(SEL, 21);
    EXPECT_EQ(gWaitOrder[1], 20);
    EXPECT_EQ(gExtraCount, 0);
    // The first two slots only (party count - 1).
    gWaitOrder[0] = 0;
    gWaitOrder[1] = 0;
    gWaitOrder[2] = 22;
    SwapCommandingAlly(22);
    EXPECT_EQ(SEL, 21);
    gWaitOrder[1] = 22;
    SwapCommandingAlly(22);
    EXPECT_EQ(SEL, 22);
    EXPECT_EQ(gWaitOrder[1], 21);
    // Itself, or one member alone: nothing.
    SwapCommandingAlly(22);
    EXPECT_EQ(SEL, 22);
    gBattle.partyMask = 0x1;
    gWaitOrder[0] = 20;
    SwapCommandingAlly(20);
    EXPECT_EQ(SEL, 22);
}

// The member ring 10, 9, 8, 11 holds no party id: the keys switch nobody.
TEST_F(EntryStepTest, TheMemberRingFindsNoPartyMember) {
    gWaitOrder[0] = 21;
    EXPECT_EQ(NextRingMember(20), 0);
    EXPECT_EQ(PrevRingMember(21), 0);
    SelectNextMember();
    SelectPrevMember();
    EXPECT_EQ(SEL, 20);
}

TEST_F(EntryStepTest, KeyBindingsAfterAChoice) {
    gKeyState[kKeyConfirm].framesHeld = 1;
    gKeyState[kKeyMouseLeft].framesHeld = 0;
    gKeyState[kKeyMenu].framesHeld = 5;
    ResetBattleKeyBindings();
    EXPECT_EQ(gKeyState[kKeyConfirm].framesHeld, 2u);
    EXPECT_EQ(gKeyState[kKeyMouseLeft].framesHeld, 2u);
    EXPECT_EQ(gKeyState[kKeyMenu].framesHeld, 1u);
}

}  // namespace
