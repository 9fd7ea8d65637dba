// The lists' choices at their bounds: the tab a click left waiting, the
// entry under the cursor against the list's count, the side a prepared
// spell or item aims at by tab, the throw, capture and fusion lists'
// refusals, the controlled enemy's rows and the spirit's target.
#include "battle/battle_start.h"
#include "battle/input/input_texts.h"
#include "battle/turn/attack_order.h"
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

constexpr uint16_t kBattleUse = 0x10;
enum : uint16_t {
    kFire = 100, kStorm = 101, kMend = 102, kMassMend = 103, kLure = 104, kLureMend = 105, kHerb = 200, kDart = 300, kCharm = 301, kBait = 302,
    kActionHit = 1, kActionHeal = 2, kActionAll = 3, kActionLure = 4,
};

class ListChoicePinTest : public BattleInputTest {
protected:
    void SetUp() override {
        BattleInputTest::SetUp();
        ObjFixedFields magic;
        magic.kind = 17;
        Table(
            {
                {kFire, ObjectRecordBytes("Fire", 0x10, {{11, kBattleUse}, {13, kActionHit}, {14, 0x8006}}, magic)},
                {kStorm, ObjectRecordBytes("Storm", 0x10, {{11, kBattleUse}, {13, kActionAll}, {14, 0x8006}}, magic)},
                {kHerb, ObjectRecordBytes("Herb", 0x4, {{11, kBattleUse}, {13, kActionHeal}, {8, 50}})},
                {kMend, ObjectRecordBytes("Mend", 0x4, {{11, kBattleUse}, {13, kActionHeal}, {14, 0x8006}}, magic)},
                {kMassMend, ObjectRecordBytes("MassMend", 0x1000, {{11, kBattleUse}, {13, kActionAll}, {14, 0x8006}}, magic)},
                {kLure, ObjectRecordBytes("Lure", 0x10, {{11, kBattleUse}, {13, kActionLure}, {14, 0x8006}}, magic)},
                {kLureMend, ObjectRecordBytes("LureMend", 0x4, {{11, kBattleUse}, {13, kActionLure}, {14, 0x8006}}, magic)},
                {kDart, ObjectRecordBytes("Dart", 0x1, {{11, kBattleUse}, {13, kActionHit}, {14, 0x2000}})},
                {kCharm, ObjectRecordBytes("Charm", 0x800, {{11, kBattleUse}, {13, kActionHit}})},
                {kBait, ObjectRecordBytes("Bait", 0x2, {{11, kBattleUse}, {13, kActionHit}})},
            },
            {{kActionHit, ActionRecordBytes(Hit(0))}, {kActionHeal, ActionRecordBytes(40, 0, 0)},
             {kActionAll, ActionRecordBytes(Hit(0x1))}, {kActionLure, ActionRecordBytes(Hit(0x20002))}});
    }
    static void Choose(int menu, bool mouse = false) {
        fMenu = menu;
        Seld = 1;
        mMove = mouse ? 1 : 0;
        gScrollStep = 0;
        gScrollZone = 0;
        DoMenuChoice();
    }
};

// A tab clicked in the magic or item list is taken by the next confirm:
// the tab (kept within the list's tabs), row 1 of its top, the step sound.
TEST_F(ListChoicePinTest, TheWaitingTabTable) {
    struct Case {
        int menu, pending;
        int tab;
    };
    const Case cases[] = {
        {kMenuMagic, 0, 0}, {kMenuMagic, 2, 2}, {kMenuMagic, 3, 2}, {kMenuItems, 1, 1}, {kMenuItems, 3, 3}, {kMenuItems, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << ", tab " << c.pending);
        gMagicTab = gItemTab = 1;
        gMagicCursor = gListCursor = 5;
        gMagicTop = gListTop = 4;
        gBattleInput.pendingTab = c.pending;
        SoundRecorder heard;
        Choose(c.menu);
        EXPECT_EQ(gBattleInput.pendingTab, -1);
        EXPECT_EQ(c.menu == kMenuMagic ? gMagicTab : gItemTab, c.tab);
        EXPECT_EQ(c.menu == kMenuMagic ? gMagicCursor : gListCursor, 1);
        EXPECT_EQ(c.menu == kMenuMagic ? gMagicTop : gListTop, 0);
        // The other list's words stay.
        EXPECT_EQ(c.menu == kMenuMagic ? gItemTab : gMagicTab, 1);
        EXPECT_EQ(c.menu == kMenuMagic ? gListCursor : gMagicCursor, 5);
        EXPECT_EQ(heard.Count(kSfxMenuStep), 1);
        EXPECT_EQ(Seld, 1);  // no entry was taken
        EXPECT_EQ(fMenu, c.menu);
    }
    // The skills take no tab.
    gBattleInput.pendingTab = 1;
    gSkillCount = 0;
    Choose(kMenuSkills);
    EXPECT_EQ(gBattleInput.pendingTab, 1);
}

// The entry is the first row plus the cursor (the skill and talisman
// lists' cursor alone; a first row past the list's end stands on its last
// entry, as the panel draws it): outside 1 .. count it is refused with the
// sound, and the list stays as it was.
TEST_F(ListChoicePinTest, EntryBoundsTable) {
    struct Case {
        int menu, top, cursor, count;
        bool refused;
    };
    const Case cases[] = {
        {kMenuMagic, 0, 0, 3, true},  {kMenuMagic, 0, 1, 3, false}, {kMenuMagic, 2, 1, 3, false},
        {kMenuMagic, 2, 2, 3, true},  {kMenuMagic, 0, 1, 0, true},  {kMenuMagic, 0, 5, 2, true},
        {kMenuItems, 0, 0, 3, true},
        {kMenuItems, 0, 3, 3, false}, {kMenuItems, 3, 1, 3, false},  {kMenuItems, 2, 1, 3, false},
        {kMenuSkills, 5, 1, 1, false}, {kMenuSkills, 0, 2, 1, true}, {kMenuSkills, 0, 0, 1, true},
        {kMenuRefine, 0, 0, 4, true}, {kMenuRefine, 0, 5, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << ", row " << c.cursor << " from " << c.top << " of "
                                        << c.count);
        gItemTab = 0;
        gMagicTop = gListTop = c.top;
        gMagicCursor = gListCursor = gSkillCursor = c.cursor;
        gMagicCount = uint8_t(c.count);
        gListCount = uint16_t(c.count);
        gSkillCount = uint8_t(c.count);
        SoundRecorder heard;
        Choose(c.menu);
        EXPECT_EQ(heard.Count(kSfxMenuRefused), c.refused ? 1 : 0);
        EXPECT_EQ(Seld, 0);
        EXPECT_EQ(fMenu, c.menu);
        if (c.refused && c.menu == kMenuMagic) {
            EXPECT_EQ(gMagicCursor, c.cursor);  // the list kept as it was
        }
    }
}

// Nothing is chosen while the selection is not armed, a scroll step or a
// scroll-bar zone is under way, or nobody commands.
TEST_F(ListChoicePinTest, ListChoiceGuards) {
    Learn(0, kFire);
    struct Case {
        const char* what;
        int seld, step, zone, sel;
    };
    const Case cases[] = {{"not armed", 0, 0, 0, 20}, {"scroll step", 1, 2, 0, 20}, {"bar zone", 1, 0, 4, 20},
                          {"nobody", 1, 0, 0, 0}};
    for (int menu : {int(kMenuMagic), int(kMenuThrow), int(kMenuFusionList)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "state " << menu << ": " << c.what);
            fMenu = menu;
            gMagicCount = 1;
            gMagicCursor = 1;
            gMagicTop = 0;
            gListCount = 1;
            gListCursor = 1;
            Seld = c.seld;
            gScrollStep = c.step;
            gScrollZone = c.zone;
            SEL = c.sel;
            SoundRecorder heard;
            DoMenuChoice();
            EXPECT_EQ(fMenu, menu);
            EXPECT_EQ(Seld, c.seld);
            EXPECT_TRUE(heard.sounds.empty());
        }
    }
}

// The side a prepared action aims at: the whole side for an all-target
// action; else the party for the magic of tabs 1 and 2 and the items of
// tabs 1..3 whose prepared action aims at nobody in particular, the
// enemies otherwise.
TEST_F(ListChoicePinTest, TheSideByListAndTab) {
    struct Case {
        int menu, tab;
        uint16_t id;
        bool mouse;
        int wholeSide, commandSet, ms, seld;
    };
    const Case cases[] = {
        {kMenuMagic, 0, kFire, false, 0, 0, 1, 1},   {kMenuMagic, 0, kFire, true, 0, 0, 0, 0},
        {kMenuMagic, 0, kStorm, false, 1, 0, 2, 1},  {kMenuItems, 1, kHerb, false, 0, 1, 1, 1},
        {kMenuItems, 1, kHerb, true, 0, 1, 1, 0},
        {kMenuMagic, 1, kMend, false, 0, 1, 1, 1},   {kMenuMagic, 1, kMend, true, 0, 1, 1, 0},
        {kMenuMagic, 2, kMassMend, false, 1, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << " tab " << c.tab << " item " << c.id
                                        << (c.mouse ? " by mouse" : ""));
        TearDown();
        SetUp();
        if (c.menu == kMenuMagic) {
            Learn(0, c.id);
            gMagicTab = c.tab;
        } else {
            Bag(c.id, 2);
            gItemTab = c.tab;
        }
        OneEntryLists();
        MS = 0;
        gPanelOpenStep = 6;
        gKeyState[kKeyConfirm].framesHeld = 1;
        Choose(c.menu, c.mouse);
        ASSERT_EQ(fMenu, kMenuTarget);
        EXPECT_EQ(gWholeSide, c.wholeSide);
        EXPECT_EQ(gManCommands[0].commandSet, c.commandSet);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(Seld, c.seld);
        EXPECT_EQ(gPanelOpenStep, 0);
        EXPECT_EQ(gKeyState[kKeyConfirm].framesHeld, 2u);
        EXPECT_EQ(gBattleInput.lurePending, 0);
    }
}

// A lure spell (action flag 17) waits for its enemy, on either magic tab;
// an action with flag 1 marks the command's side word.
TEST_F(ListChoicePinTest, TheLureWaitsForAnEnemy) {
    for (auto [id, tab] : {std::pair{kLure, 0}, std::pair{kLureMend, 1}}) {
        SCOPED_TRACE(tab);
        TearDown();
        SetUp();
        Learn(0, id);
        gMagicTab = tab;
        gMagicCount = 1;
        gMagicCursor = 1;
        gMagicTop = 0;
        MS = 0;
        Choose(kMenuMagic);
        ASSERT_EQ(fMenu, kMenuTarget);
        EXPECT_EQ(gBattleInput.lurePending, 1);
        EXPECT_EQ(gManCommands[0].sideFlag, 1);
        EXPECT_EQ(gManCommands[0].commandSet, 0);
        EXPECT_EQ(MS, 1);  // an enemy
    }
    // A plain spell clears both.
    TearDown();
    SetUp();
    Learn(0, kFire);
    gMagicTab = 0;
    gMagicCount = 1;
    gMagicCursor = 1;
    gBattleInput.lurePending = 1;
    gManCommands[0].sideFlag = 1;
    Choose(kMenuMagic);
    EXPECT_EQ(gBattleInput.lurePending, 0);
    EXPECT_EQ(gManCommands[0].sideFlag, 0);
}

// A party of four aims a party action at the commanding member through the
// screen order.
TEST_F(ListChoicePinTest, AFullPartyAimsAtTheMemberByItsScreenPlace) {
    Party(2, 2);
    Party(3, 3);
    gBattle.partyMask = 0xF;
    Bag(kHerb, 2);
    gItemTab = 1;
    gListCount = 1;
    gListCursor = 1;
    gListTop = 0;
    gEnemyPick = 1;
    Choose(kMenuItems, true);
    ASSERT_EQ(fMenu, kMenuTarget);
    EXPECT_EQ(MS, 1);
    EXPECT_EQ(gEnemyPick, 3);  // slot 0 stands third on the screen
    EXPECT_EQ(Seld, 1);
    EXPECT_EQ(gTargetEnemy, 0);
    EXPECT_EQ(gManRoles[0].highlight, 0u);
}

TEST_F(ListChoicePinTest, ThrowAndCaptureListRefusals) {
    // The capture list with nothing in it takes no confirm at all.
    gListCount = 0;
    gListCursor = 1;
    SoundRecorder heard;
    Choose(kMenuCaptureItems);
    EXPECT_EQ(Seld, 1);
    EXPECT_TRUE(heard.sounds.empty());
    // Past the list's end, or nothing under the cursor: the refusal.
    struct Case {
        int menu, count, top, cursor;
    };
    const Case cases[] = {{kMenuThrow, 2, 0, 3}, {kMenuThrow, 2, 2, 1}, {kMenuThrow, 2, 0, 1},
                          {kMenuCaptureItems, 1, 0, 2}, {kMenuCaptureItems, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << " " << c.count << " " << c.top << " " << c.cursor);
        heard.Clear();
        gListCount = uint16_t(c.count);
        gListTop = c.top;
        gListCursor = c.cursor;
        si = 27;
        Choose(c.menu);
        EXPECT_EQ(heard.Count(kSfxMenuRefused), 1);
        EXPECT_EQ(Seld, 0);
        EXPECT_EQ(fMenu, c.menu);
        EXPECT_EQ(si, 27);
    }
}

// A throwable or a lure chosen: the target follows, on the first enemy
// standing from the keyboard; the lure marks the capture's own entry (80).
TEST_F(ListChoicePinTest, ThrowAndLureChosen) {
    struct Case {
        int menu;
        uint16_t id;
        bool mouse;
        int si, ms;
    };
    const Case cases[] = {{kMenuThrow, kDart, false, 27, 1}, {kMenuThrow, kDart, true, 27, 0},
                          {kMenuCaptureItems, kBait, false, 80, 1}, {kMenuCaptureItems, kBait, true, 80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << (c.mouse ? " by mouse" : ""));
        TearDown();
        SetUp();
        Bag(c.id, 2);
        gListCount = 1;
        gListTop = 0;
        gListCursor = 1;
        si = 27;
        MS = 0;
        gTargetEnemy = 0;
        gKeyState[kKeyConfirm].framesHeld = 1;
        Choose(c.menu, c.mouse);
        EXPECT_EQ(fMenu, kMenuTarget);
        EXPECT_EQ(si, c.si);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(Seld, c.mouse ? 0 : 1);
        EXPECT_EQ(gKeyState[kKeyConfirm].framesHeld, c.mouse ? 2u : 1u);
    }
}

// A fusion item chosen with a guard standing: the guard is the target, the
// fusion panel opens on its first place.
TEST_F(ListChoicePinTest, FusionItemChosen) {
    for (int out : {0, 1}) {
        SCOPED_TRACE(out);
        TearDown();
        SetUp();
        for (int s = 2; s < 4; ++s) {
            ManRole& g = MembersGuard(s);
            g.SetOut(s == 2 ? out : 0);
        }
        Bag(kCharm, 1);
        gListCount = 1;
        gListTop = 0;
        gListCursor = 1;
        gPlaceChoice = 2;
        gPanelOpenStep = 6;
        Choose(kMenuFusionList);
        EXPECT_EQ(fMenu, kMenuFusion);
        EXPECT_EQ(MS, out ? 4 : 3);  // the first guard standing
        EXPECT_EQ(gManCommands[0].commandSet, 1);
        EXPECT_EQ(si, 41);
        EXPECT_EQ(gPlaceChoice, 1);
        EXPECT_EQ(gPanelOpenStep, 0);
        EXPECT_EQ(gKeyState[kKeyConfirm].framesHeld, 2u);
    }
}

// The fusion list: no guard standing refuses with the message; a guard
// standing but nothing under the cursor, with the sound.
TEST_F(ListChoicePinTest, FusionListRefusals) {
    gListCount = 1;
    gListCursor = 1;
    SoundRecorder heard;
    Choose(kMenuFusionList);
    EXPECT_EQ(Messages(), 1);
    ASSERT_NE(gBattleMsgs, nullptr);
    EXPECT_STREQ(gBattleMsgs->text, kNoGuardText);
    EXPECT_EQ(gBattleMsgs->x, 280);
    EXPECT_EQ(gBattleMsgs->y, 10);
    EXPECT_EQ(gBattleMsgs->life, 20);
    EXPECT_EQ(gBattleMsgs->flags, kMsgStrip | kMsgCentred);
    EXPECT_EQ(heard.Count(kSfxMenuRefused), 1);
    EXPECT_EQ(Seld, 0);
    // A guard out does not count.
    ManRole& g = MembersGuard();
    g.SetOut(1);
    Choose(kMenuFusionList);
    EXPECT_EQ(Messages(), 2);
    g.SetOut(0);
    heard.Clear();
    for (auto [top, cursor] : {std::pair{0, 2}, std::pair{0, 1}}) {
        gListTop = top;
        gListCursor = cursor;
        Choose(kMenuFusionList);
    }
    EXPECT_EQ(heard.Count(kSfxMenuRefused), 2);
    EXPECT_EQ(Messages(), 2);
    EXPECT_EQ(fMenu, kMenuFusionList);
}

// The fusion's place: no guard there, or a fused guard, refused with their
// messages.
TEST_F(ListChoicePinTest, FusionRefusals) {
    // Place 1 is slot 2 and place 2 slot 3 with two members and no guard
    // counted.
    ManRole& g = Member(2, 2);
    g.member = 0;
    struct Case {
        int place, guard;
        uint32_t state;
        const char* text;
    };
    const Case cases[] = {
        {2, 1, 0, kNoGuardText},             // slot 3 lies past the roles
        {1, 0, 0, kNoGuardText},             // slot 2 is no guard
        {1, 1, kStateFused, kFusedText},
        {1, 1, 0, kFusionTooLowText},        // nothing to fuse with
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place << " " << c.guard << " " << c.state);
        ClearBattleMessages();
        g.SetGuardFlag(uint32_t(c.guard));
        g.state = c.state;
        gPlaceChoice = c.place;
        SoundRecorder heard;
        Choose(kMenuFusion);
        ASSERT_NE(gBattleMsgs, nullptr);
        EXPECT_STREQ(gBattleMsgs->text, c.text);
        EXPECT_EQ(heard.Count(kSfxMenuRefused), 1);
        EXPECT_EQ(fMenu, kMenuFusion);
        EXPECT_EQ(SEL, 20);
    }
}

// The controlled enemy's panel: the last row releases it, any other row
// aims the control at the first enemy standing.
TEST_F(ListChoicePinTest, ControlRowsTable) {
    Enemy(2);
    gEnemyTargetOrder[2] = 2;
    struct Case {
        int cursor, rows, pick, outs;
        int menu, ms, last;
    };
    const Case cases[] = {
        {1, 2, 1, 0, kMenuTarget, 1, 0},  {1, 2, 2, 0, kMenuTarget, 2, 0},  {1, 2, 1, 0x1, kMenuTarget, 2, 0},
        {1, 2, 3, 0x4, kMenuTarget, 1, 0}, {1, 2, 9, 0, kMenuTarget, 3, 0}, {1, 2, 1, 0x7, kMenuIcons, 0, 0},
        {2, 2, 1, 0, kMenuNone, 1, 99},   {3, 2, 1, 0, kMenuNone, 1, 99},  {2, 3, 1, 0, kMenuTarget, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.cursor << " of " << c.rows << ", pick " << c.pick << ", out "
                                        << c.outs);
        for (int i = 0; i < 3; ++i) gMonRoles[i].SetOut((c.outs >> i) & 1);
        SEL = 20;
        fMenu = kMenuControl;
        gControlCursor = c.cursor;
        gControlRows = c.rows;
        gEnemyPick = c.pick;
        gLastCommand = 0;
        gCommandIssued = 0;
        MS = 0;
        Seld = 1;
        si = 1;
        gExtraCount = 2;
        DoMenuChoice();
        EXPECT_EQ(fMenu, c.menu);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(gLastCommand, c.last);
        if (c.last == 99) {
            EXPECT_EQ(SEL, 0);
            EXPECT_EQ(gLastSel, 20);
            EXPECT_EQ(Seld, 0);
            EXPECT_EQ(gCommandIssued, 1u);
            EXPECT_EQ(gExtraCount, 0);
            EXPECT_EQ(gManRoles[0].commandChosen, 1u);
        } else {
            EXPECT_EQ(SEL, 20);
            EXPECT_EQ(si, 25);
            EXPECT_EQ(gBattleInput.controlChoice, 1);
        }
    }
}

// The spirit's target: its order and the enemy under the cursor.
TEST_F(ListChoicePinTest, SpiritTargetConfirm) {
    ManRole& spirit = MembersSpirit();
    for (auto [ms, target] : {std::pair{2, 1}, std::pair{1, 0}, std::pair{0, 0}, std::pair{-1, 0}}) {
        SCOPED_TRACE(ms);
        fMenu = kMenuSpiritTarget;
        gOrderCursor = 8;
        MS = ms;
        si = 2;
        spirit.target = 9;
        gMonRoles[1].highlight = 1;
        DoMenuChoice();
        EXPECT_EQ(spirit.GetGhostOrder(), 8);
        EXPECT_EQ(spirit.target, target);
        EXPECT_EQ(fMenu, kMenuIcons);
        EXPECT_EQ(si, 7);
        EXPECT_EQ(gMonRoles[1].highlight, 0u);
    }
}

TEST_F(ListChoicePinTest, TheResetRequestClearsEveryWord) {
    fMenu = kMenuReset;
    si = 4;
    gLastSel = 21;
    mMove = 1;
    Seld = 1;
    gPanelOpenStep = 6;
    gManRoles[1].highlight = 1;
    gExtraCount = 2;
    gKeyState[kKeyMouseLeft].framesHeld = 0;
    DoMenuChoice();
    EXPECT_EQ(si, 1);
    EXPECT_EQ(gLastSel, 0);
    EXPECT_EQ(mMove, 0);
    EXPECT_EQ(Seld, 0);
    EXPECT_EQ(gPanelOpenStep, 0);
    EXPECT_EQ(gManRoles[1].highlight, 0u);
    EXPECT_EQ(gExtraCount, 0);
    EXPECT_EQ(mStop, 0u);
    EXPECT_EQ(gKeyState[kKeyMouseLeft].framesHeld, 2u);
}

}  // namespace
