// The battle's keys frame by frame: when the digits, the retreat key, the
// restart and automatic-attack keys act and what they set; the left click
// on the scroll bar and the thumb; the confirm's own words; the confirm
// path's guards and the icon menu it opens.
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"
#include "draw/dialog_node.h"
#include "world/dialog/dlg_message.h"
#include "world/story_flags.h"

namespace {

constexpr int kEsc = 0, kRestart = 2, kLeft = 3, kUp = 4, kRight = 5, kDown = 6, kPageUp = 7, kPageDown = 8;
constexpr int kAuto = 17, kRetreat = 18;

class KeyInputPinTest : public BattleInputTest {
protected:
    // A fresh press of the digit key `scan` with nothing else down.
    static void Digit(uint8_t scan) {
        gInput.ReleaseDInput();
        gBattleInput.digitsDown = 0;
        gInput.PressKey(scan);
        Frame(kUp, 0);
    }
};

// A digit acts only with a member commanding in state 0 or 1, no sub-menu
// open and no charge.
TEST_F(KeyInputPinTest, DigitsActOnlyInTheIconMenu) {
    struct Case {
        const char* what;
        void (*set)();
        int menu;
    };
    const Case cases[] = {
        {"icons", [] {}, kMenuMagic},
        {"no menu", [] { fMenu = kMenuNone; }, kMenuMagic},
        {"capture way chosen", [] { gCaptureMenuOpen = 128; }, kMenuMagic},
        {"another member charges", [] { gChargingAlly = 21; }, kMenuMagic},
        {"a list", [] { fMenu = kMenuItems; }, kMenuItems},
        {"the target", [] { fMenu = kMenuTarget; }, kMenuTarget},
        {"nobody commands", [] { SEL = 0; }, kMenuIcons},
        {"order sub-menu", [] { gOrderMenuOpen = 1; }, kMenuIcons},
        {"capture sub-menu", [] { gCaptureMenuOpen = 1; }, kMenuIcons},
        {"element sub-menu", [] { gElementMenuOpen = 1; }, kMenuIcons},
        {"charging", [] { gChargingAlly = 20; }, kMenuIcons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.set();
        Digit(0x03);
        EXPECT_EQ(fMenu, c.menu);
    }
}

// Digit k chooses entry k as a keyboard confirm would; digit 5 defends
// unless entry 5 is already chosen, and leaves the menu shut either way.
TEST_F(KeyInputPinTest, DigitFiveAndTheWordsADigitSets) {
    mMove = 1;
    Digit(0x03);
    EXPECT_EQ(fMenu, kMenuMagic);
    EXPECT_EQ(mMove, 0);
    EXPECT_EQ(gSavedEntry, 2);
    EXPECT_EQ(gMagicTop, 0);
    // 5 with entry 5 already taken: no command, the menu shut.
    TearDown();
    SetUp();
    si = 5;
    Seld = 1;
    Digit(0x06);
    EXPECT_EQ(SEL, 20);
    EXPECT_EQ(gChosenCommand[0], 0);
    EXPECT_EQ(fMenu, kMenuNone);
    EXPECT_EQ(Seld, 0);
    EXPECT_EQ(si, 1);
    // 5 otherwise: defend.
    TearDown();
    SetUp();
    si = 2;
    Digit(0x06);
    EXPECT_EQ(gChosenCommand[0], 5);
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(si, 1);
    // Two digits at once: the lower acts. Pad 9 is entry 3.
    TearDown();
    SetUp();
    gInput.PressKey(0x04);
    gInput.PressKey(0x03);
    Frame(kUp, 0);
    EXPECT_EQ(fMenu, kMenuMagic);
    TearDown();
    SetUp();
    Digit(0x49);
    EXPECT_EQ(fMenu, kMenuItems);
    // Pad 3 is entry 9, which needs four extras.
    TearDown();
    SetUp();
    Digit(0x51);
    EXPECT_EQ(fMenu, kMenuIcons);
    EXPECT_EQ(gPanelOpenStep, 6);
}

// A digit ends the frame's input: a back key in the same frame is not read.
TEST_F(KeyInputPinTest, ADigitEndsTheFramesInput) {
    gInput.PressKey(0x03);
    ClearKeyStates();
    gKeyState[kEsc].framesHeld = 1;
    gKeyState[kEsc].state = 1;
    BattleKeyInput();
    EXPECT_EQ(fMenu, kMenuMagic);
}

TEST_F(KeyInputPinTest, RetreatKeyTable) {
    struct Case {
        const char* what;
        void (*set)();
        int sel, messages;
    };
    const Case cases[] = {
        {"free", [] {}, 0, 0},
        {"retreat under way", [] { gRetreatState = 1; }, 20, 0},
        {"first action stage", [] { gActionStage[0] = 1; }, 20, 0},
        {"second action stage", [] { gActionStage[1] = 1; }, 20, 0},
        {"held member", [] { gManRoles[0].status |= kStatusHeld; }, 20, 0},
        {"last enemy going out", [] {
             gMonRoles[1].SetOut(1);
             gLastDowned = 1;
         }, 20, 0},
        {"an enemy going out of two", [] { gLastDowned = 1; }, 0, 0},
        {"one enemy, none going out", [] {
             gMonRoles[1].SetOut(1);
             gLastDowned = -1;
         }, 0, 0},
        {"member may not retreat", [] { gManRoles[0].status |= kStatusNoRetreat; }, 20, 1},
        {"member out", [] { gManRoles[0].SetOut(1); }, 20, 1},
        {"battle forbids it", [] { gBattleOptions |= kOptionBit200; }, 20, 1},
        {"a list open", [] { fMenu = kMenuMagic; }, 20, 0},
        {"nobody commands", [] { SEL = 0; }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        gLastDowned = -1;
        c.set();
        const int menu = fMenu;
        Stop = mStop = 0;
        gPanelOpenStep = 6;
        SoundRecorder heard;
        Press(kRetreat);
        EXPECT_EQ(SEL, c.sel);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(heard.Count(kSfxMenuRefused), c.messages);
        if (c.sel == 0 && std::string(c.what) != "nobody commands") {
            EXPECT_EQ(gLastSel, 20);
            EXPECT_EQ(MS, 1);
            EXPECT_EQ(gRetreatState & 0x4000u, 0x4000u);
            EXPECT_EQ(fMenu, kMenuNone);
            EXPECT_EQ(Seld, 0);
            EXPECT_EQ(Stop, 1);
            EXPECT_EQ(mStop, 1);
            EXPECT_EQ(gPanelOpenStep, 0);
        } else {
            EXPECT_EQ(fMenu, menu);
            EXPECT_EQ(Stop, 0);
        }
    }
}

// The refusal's message: at (280, 10), colour 5, strip and centred.
TEST_F(KeyInputPinTest, TheRetreatRefusalsMessage) {
    gBattleOptions |= kOptionBit200;
    Press(kRetreat);
    ASSERT_NE(gBattleMsgs, nullptr);
    EXPECT_EQ(gBattleMsgs->x, 280);
    EXPECT_EQ(gBattleMsgs->y, 10);
    EXPECT_EQ(gBattleMsgs->flags, kMsgStrip | kMsgCentred);
    EXPECT_EQ(gBattleMsgs->life, 5);
}

TEST_F(KeyInputPinTest, AutomaticAttackKeyTable) {
    struct Case {
        const char* what;
        void (*set)();
        bool on;
    };
    const Case cases[] = {
        {"icons", [] {}, true},
        {"no menu", [] { fMenu = kMenuNone; }, false},
        {"a list", [] { fMenu = kMenuMagic; }, false},
        {"opening not over", [] { gOpeningSlot = 0x7F; }, false},
        {"nobody commands", [] { SEL = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.set();
        const int menu = fMenu;
        mMove = 1;
        si = 3;
        Seld = 0;
        Press(kAuto);
        EXPECT_EQ(gAutoAttack, c.on ? 1u : 0u);
        EXPECT_EQ(fMenu, c.on ? kMenuTarget : menu);
        EXPECT_EQ(gLastCommand, c.on ? 1 : 0);
        EXPECT_EQ(gChosenCommand[0], c.on ? 1 : 0);
        EXPECT_EQ(mMove, c.on ? 0 : 1);
        EXPECT_EQ(si, c.on ? 1 : 3);
        EXPECT_EQ(Seld, c.on ? 1 : 0);
    }
}

// The restart key reopens the commanding member's icon menu from entry 1,
// in states 0 and 1 only.
TEST_F(KeyInputPinTest, RestartKeyTable) {
    for (int menu : {int(kMenuIcons), int(kMenuNone), int(kMenuMagic)}) {
        SCOPED_TRACE(menu);
        fMenu = menu;
        si = 3;
        gHoverAlly = 21;
        gMagicCursor = 2;
        SoundRecorder heard;
        Press(kRestart);
        const bool acts = menu != kMenuMagic;
        EXPECT_EQ(si, acts ? 1 : 3);
        EXPECT_EQ(gHoverAlly, acts ? kNoHover : 21);
        EXPECT_EQ(fMenu, menu);
        EXPECT_EQ(heard.Count(kSfxMenuOpen), menu == kMenuIcons ? 1 : 0);
    }
}

// A left click on the scroll bar: each part's step and the step it records.
TEST_F(KeyInputPinTest, ScrollBarClicksTable) {
    struct Case {
        int zone;
        int cursor, top;
        int toCursor, toTop, step;
    };
    const Case cases[] = {
        {1, 3, 5, 2, 5, 1}, {1, 1, 5, 1, 4, 1}, {2, 3, 5, 4, 5, 2}, {2, 7, 5, 7, 6, 2},
        {3, 3, 9, 3, 2, 3}, {4, 3, 2, 3, 9, 4}, {4, 3, 10, 3, 13, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone " << c.zone << " at " << c.cursor << " from " << c.top);
        fMenu = kMenuItems;
        gListCount = 20;
        gListCursor = c.cursor;
        gListTop = c.top;
        gScrollZone = c.zone;
        Press(kKeyMouseLeft);
        EXPECT_EQ(gListCursor, c.toCursor);
        EXPECT_EQ(gListTop, c.toTop);
        EXPECT_EQ(gScrollStep, c.step);
        EXPECT_EQ(fMenu, kMenuItems);
        EXPECT_EQ(gScrollZone, 0);  // the confirm it became clears the zone
    }
}

// The first frame of a press on the bar off its parts starts the thumb's
// drag at that y: x in [403, 432), y in [174, 303), 8 entries or more.
TEST_F(KeyInputPinTest, ThumbDragStartTable) {
    struct Case {
        int x, y, count;
        uint32_t held;
        int dragBefore;
        int drag;
    };
    const Case cases[] = {
        {403, 174, 8, 1, -1, 174}, {431, 302, 20, 1, -1, 302}, {402, 200, 20, 1, -1, -1}, {432, 200, 20, 1, -1, -1},
        {410, 173, 20, 1, -1, -1}, {410, 303, 20, 1, -1, -1},  {410, 200, 7, 1, -1, -1},  {410, 200, 20, 2, -1, -1},
        {410, 200, 20, 1, 180, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " of " << c.count << " held " << c.held);
        fMenu = kMenuThrow;
        gListCount = uint16_t(c.count);
        gScrollZone = 0;
        gBattleInput.dragY = c.dragBefore;
        gKeyInput.mouseX = c.x;
        gKeyInput.mouseY = c.y;
        ClearKeyStates();
        gKeyState[kKeyMouseLeft].framesHeld = c.held;
        gKeyState[kKeyMouseLeft].state = 1;
        BattleKeyInput();
        EXPECT_EQ(gBattleInput.dragY, c.drag);
    }
}

// The confirm from the keyboard arms the choice; on the capture entries
// only when the keyboard moved last; a click leaves them.
TEST_F(KeyInputPinTest, ConfirmArmsTable) {
    struct Case {
        int si, mMove;
        bool click;
        int seld, keyboardWord;
    };
    const Case cases[] = {
        {1, 0, false, 1, 0}, {1, 1, false, 1, 0}, {6, 0, false, 1, 300}, {6, 1, false, 0, 0},
        {80, 0, false, 1, 300}, {80, 1, false, 0, 0}, {1, 1, true, 0, 0}, {6, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "si " << c.si << ", mouse " << c.mMove << (c.click ? ", click" : ""));
        fMenu = kMenuTarget;
        MS = -1;  // the target's confirm then does nothing of its own
        si = c.si;
        mMove = c.mMove;
        Seld = 0;
        gBattleInput.keyboardWord = 0;
        gScrollZone = 3;
        gBattleOptions = 0x21;
        Press(c.click ? kKeyMouseLeft : kKeyConfirm);
        EXPECT_EQ(Seld, c.seld);
        EXPECT_EQ(gBattleInput.keyboardWord, c.keyboardWord);
        EXPECT_EQ(mMove, c.click ? 1 : 0);
        EXPECT_EQ(gBattleOptions, 0x1u);
    }
}

TEST_F(KeyInputPinTest, ConfirmAcknowledgesThePause) {
    for (uint32_t pause : {0u, 0x40000000u, 0xC0000000u, 0x80000000u, 0x10u}) {
        SCOPED_TRACE(pause);
        gActionPause = pause;
        Press(kKeyConfirm);
        EXPECT_EQ(gActionPause, (pause & 0xC0000000u) ? pause | 1 : pause);
    }
}

// Return copies into the confirm every third frame of its hold.
TEST_F(KeyInputPinTest, ReturnConfirmsOnItsThirdFrames) {
    std::vector<uint32_t> confirmed;
    for (uint32_t f = 1; f <= 10; ++f) {
        fMenu = kMenuIcons;
        SEL = 20;
        si = 5;
        gPanelOpenStep = 6;
        gChosenCommand[0] = 0;
        Frame(kKeyMenu, f);
        if (gChosenCommand[0] == 5) confirmed.push_back(f);
    }
    EXPECT_EQ(confirmed, (std::vector<uint32_t>{1}));
}

// The arrow keys by state: up and down step entries (and record the step),
// left and right step columns and tabs, and targets only in the target
// state.
TEST_F(KeyInputPinTest, ArrowKeysByState) {
    struct Case {
        int menu, key;
        int32_t* value;
        int from, to, step;
    };
    gMagicCount = 20;
    const Case cases[] = {
        {kMenuMagic, kUp, &gMagicCursor, 3, 2, 1},   {kMenuMagic, kDown, &gMagicCursor, 3, 4, 2},
        {kMenuMagic, kLeft, &gMagicTab, 1, 0, 0},    {kMenuMagic, kRight, &gMagicTab, 1, 2, 0},
        {kMenuMagic, kLeft, &gMagicCursor, 3, 1, 0}, {kMenuTarget, kRight, &MS, 1, 2, 0},
        {kMenuTarget, kLeft, &MS, 1, 2, 0},          {kMenuTarget, kDown, &MS, 1, 2, 2},
        {kMenuItems, kPageDown, &gListCursor, 3, 7, 0}, {kMenuItems, kPageUp, &gListCursor, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << ", key " << c.key);
        fMenu = c.menu;
        gMagicTab = 1;
        gMagicCursor = 3;
        gListCursor = 3;
        gListCount = 20;
        gEnemyPick = 1;
        MS = 1;
        *c.value = c.from;
        mMove = 1;
        Press(c.key);
        EXPECT_EQ(*c.value, c.to);
        EXPECT_EQ(gScrollStep, c.step);
        EXPECT_EQ(mMove, 0);
    }
}

// The back key and its copies: Esc, right Ctrl, the right button (which
// also marks the mouse as the last device); the drag ends.
TEST_F(KeyInputPinTest, BackKeysEndTheDrag) {
    for (int key : {kEsc, 9, int(kKeyMouseRight)}) {
        SCOPED_TRACE(key);
        fMenu = kMenuSkills;
        gBattleInput.dragY = 200;
        Press(key);
        EXPECT_EQ(fMenu, kMenuIcons);
        EXPECT_EQ(gBattleInput.dragY, -1);
    }
    // Held Esc repeats from frame 16 on.
    std::vector<uint32_t> backs;
    for (uint32_t f = 1; f <= 20; ++f) {
        fMenu = kMenuSkills;
        Frame(kEsc, f);
        if (fMenu == kMenuIcons) backs.push_back(f);
    }
    EXPECT_EQ(backs, (std::vector<uint32_t>{1, 16, 19}));
}

// ---- The confirm path ----

TEST_F(KeyInputPinTest, TheLevelUpPageCounter) {
    struct Case {
        int32_t before, after;
    };
    const Case cases[] = {{0, 29}, {29, 29}, {30, 100}, {31, 31}, {200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        fMenu = 110;
        gBattleEnding = 0;
        gResultTimer = c.before;
        ConfirmCommand();
        EXPECT_EQ(gResultTimer, c.after);
    }
    // Another page leaves the counter.
    fMenu = 111;
    gResultTimer = 5;
    ConfirmCommand();
    EXPECT_EQ(gResultTimer, 5);
}

// The screen hold lets the confirm through past the last enemy going out.
TEST_F(KeyInputPinTest, TheScreenHoldLetsTheConfirmThrough) {
    gMonRoles[1].SetOut(1);
    gLastDowned = 1;
    gScreenHold = 1;
    si = 5;
    Seld = 1;
    ConfirmCommand();
    EXPECT_EQ(gChosenCommand[0], 5);
    // Both enemies standing: no rule to stop it.
    TearDown();
    SetUp();
    gLastDowned = 1;
    si = 5;
    Seld = 1;
    ConfirmCommand();
    EXPECT_EQ(gChosenCommand[0], 5);
}

// The confirm opens the commanding member's icon menu when none is shown
// or a member is hovered.
TEST_F(KeyInputPinTest, TheConfirmOpensTheIconMenu) {
    struct Case {
        int menu;
        uint16_t hover;
        uint32_t status;
        int toMenu, sounds, seld;
    };
    const Case cases[] = {
        {kMenuNone, kNoHover, 0, kMenuIcons, 1, 1},
        {kMenuIcons, 21, 0, kMenuIcons, 1, 1},
        {kMenuNone, kNoHover, kStatusHeld, kMenuNone, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << " " << c.hover << " " << c.status);
        fMenu = c.menu;
        gHoverAlly = c.hover;
        gManRoles[0].status = c.status;
        si = 4;
        Seld = 0;
        gExtraCount = 3;
        SoundRecorder heard;
        ConfirmCommand();
        EXPECT_EQ(fMenu, c.toMenu);
        EXPECT_EQ(heard.Count(kSfxMenuOpen), c.sounds);
        EXPECT_EQ(Seld, c.seld);
        EXPECT_EQ(gHoverAlly, kNoHover);
        EXPECT_EQ(si, c.sounds ? 1 : 4);
        EXPECT_EQ(gExtraCount, c.sounds ? 0 : 3);
    }
    gManRoles[0].status = 0;
    // The controller of an enemy gets the enemy's panel.
    for (int enemy : {0, 1}) {
        gController = 0;
        gControlledEnemy = enemy;
        fMenu = kMenuNone;
        gControlRows = 7;
        si = 4;
        ConfirmCommand();
        EXPECT_EQ(fMenu, kMenuControl) << enemy;
        EXPECT_EQ(gControlRows, 2) << enemy;
        EXPECT_EQ(si, 4) << enemy;
    }
    // Another member controls it, or the enemy lies past the battle's.
    for (auto [controller, enemy] : {std::pair{1, 1}, std::pair{0, 2}, std::pair{0, -1}}) {
        gController = controller;
        gControlledEnemy = enemy;
        fMenu = kMenuNone;
        ConfirmCommand();
        EXPECT_EQ(fMenu, kMenuIcons) << controller << " " << enemy;
    }
}

}  // namespace

namespace {

// The story's event rectangles: the mouse finds the one under it (the
// count when none), the side arrows step the index round, and a confirm
// frees them from the keyboard or with one under the mouse.
TEST_F(KeyInputPinTest, EventRectanglesTable) {
    FreeEventRects();
    AddEventRect(1, 100, 100, 200, 200);
    AddEventRect(2, 300, 100, 400, 200);
    AddEventRect(3, 100, 300, 200, 400);
    ASSERT_EQ(CountEventRects(), 3);
    fMenu = kMenuNone;
    MouseAt(350, 150);
    EXPECT_EQ(gBattleInput.eventRect, 1);
    MouseAt(150, 350);
    EXPECT_EQ(gBattleInput.eventRect, 2);
    MouseAt(250, 250);
    EXPECT_EQ(gBattleInput.eventRect, 3);
    struct Case {
        int from, key, to;
    };
    const Case cases[] = {{0, kLeft, 2}, {2, kRight, 0}, {1, kRight, 2}, {1, kLeft, 0}, {0, kRight, 1}, {2, kLeft, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.key);
        fMenu = kMenuMagic;
        gBattleInput.eventRect = c.from;
        Press(c.key);
        EXPECT_EQ(gBattleInput.eventRect, c.to);
    }
    // The mouse last with nothing found: kept.
    fMenu = kMenuTarget;
    MS = -1;
    mMove = 1;
    gBattleInput.eventRect = -1;
    Press(kKeyConfirm);
    EXPECT_EQ(CountEventRects(), 3);
    // The mouse on one: freed.
    mMove = 1;
    gBattleInput.eventRect = 0;
    Press(kKeyConfirm);
    EXPECT_EQ(CountEventRects(), 0);
    // The keyboard last: freed.
    AddEventRect(1, 100, 100, 200, 200);
    mMove = 0;
    gBattleInput.eventRect = -1;
    Press(kKeyConfirm);
    EXPECT_EQ(CountEventRects(), 0);
    // None: the side arrows keep the index.
    gBattleInput.eventRect = 5;
    Press(kLeft);
    EXPECT_EQ(gBattleInput.eventRect, 5);
}

}  // namespace

namespace {

// While a story dialog is open the keys go to it: a confirm turns its page,
// the digits and the steps wait, the back key still acts.
TEST_F(KeyInputPinTest, AnOpenDialogTakesTheKeys) {
    DialogNode node{};
    gDialogList = &node;
    gPageTurnRequest = 0;
    si = 5;
    Press(kKeyConfirm);
    EXPECT_EQ(gPageTurnRequest, 1u);
    EXPECT_EQ(SEL, 20);
    Digit(0x03);
    EXPECT_EQ(fMenu, kMenuIcons);
    Press(kAuto);
    EXPECT_EQ(gAutoAttack, 0u);
    fMenu = kMenuMagic;
    gMagicCount = 20;
    gMagicCursor = 3;
    gMagicTab = 1;
    for (int key : {kUp, kDown, kLeft, kRight}) {
        Press(key);
        EXPECT_EQ(gMagicCursor, 3) << key;
        EXPECT_EQ(gMagicTab, 1) << key;
        EXPECT_EQ(gScrollStep, 0) << key;
    }
    fMenu = kMenuTarget;
    MS = 1;
    gEnemyPick = 1;
    Press(kRight);
    EXPECT_EQ(MS, 1);
    Press(kEsc);
    EXPECT_EQ(fMenu, kMenuIcons);
    gDialogList = nullptr;
}

}  // namespace
