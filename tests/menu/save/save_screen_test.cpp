/*
 * Drives the save and load screen frame by frame through SaveLoadScreen, with keys put into
 * gKeyState for one frame at a time. Each test first calls Open, which sets the screen's globals
 * and then ResetSaveScreen, and only then calls Press or Frames. The fixture supplies the install
 * and a played game, and SetUp swaps the screen's hooks for counters kept in gCalls. The tests
 * cover moving between slots, page previews, the overwrite question, ignoring confirms in the
 * first ten frames, leaving by the opener's kind, failed saves, choosing the newest slot, the flag
 * editor and the missing-cursor report.
 */
#include "menu/save/save_screen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/surface.h"
#include "menu/frame/menu_pages.h"
#include "tests/menu/save/save_fixture.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "world/walk/key_state.h"

namespace {

// How often each hook ran. restore records the argument of every restoreInventory call, in order.
struct Calls {
    int titleEnter = 0, systemLeave = 0;
    std::vector<int> restore;
};
// A global because the hook lambdas capture nothing. It is cleared in SetUp and again per case
// where a test loops.
Calls gCalls;

class SaveScreenTest : public SaveGameTest {
protected:
    void SetUp() override {
        SaveGameTest::SetUp();
        gCalls = Calls();
        // The hooks are installed before PlayAWhile, so a run cannot reach the real title, menu or
        // inventory code.
        gSaveScreenHooks.titleScreenEnter = [] { ++gCalls.titleEnter; };
        gSaveScreenHooks.systemMenuLeave = [] { ++gCalls.systemLeave; };
        gSaveScreenHooks.restoreInventory = [](int used) { gCalls.restore.push_back(used); };
        PlayAWhile();
    }
    void TearDown() override {
        // Only the missing-cursor test creates a back buffer. Freeing it and resetting the draw
        // kernel before the base TearDown keeps the next test's drawing state empty.
        if (gBackBuffer) {
            FreeSurface(gBackBuffer);
            gBackBuffer = nullptr;
        }
        ResetDrawKernel();
        SaveGameTest::TearDown();
    }
    static void Open(uint32_t kind, bool loading, int slot = 0, uint32_t page = kSavePageSlots) {
        gSlot = slot;
        gSaveLoadMode = kSaveModeOpened;
        gSaveLoadKind = kind;
        gSaveLoadPage = page;
        gSaveLoadLoading = loading ? 1 : 0;
        // Runs last so the reset sees the slot, kind, page and loading flag just set.
        ResetSaveScreen();
    }
    // One frame with game key `key` newly down (state: 1 single, 2 double).
    static void Press(int key, uint32_t state = 1) {
        gKeyState[key].state = state;
        gKeyState[key].framesHeld = 1;
        SaveLoadScreen();
        // Clearing after the frame makes each key down for exactly one frame.
        ClearKeyStates();
    }
    static void Frames(int n) {
        // Stops as soon as the mode drops to 0, so a count larger than the time left never runs a
        // closed screen.
        for (int i = 0; i < n && gSaveLoadMode != 0; ++i) SaveLoadScreen();
    }
    void SaveFile(int slot) { ASSERT_TRUE(WriteSaveSlot(slot).ok); }
};

TEST_F(SaveScreenTest, KeysMoveTheSelectionWithinTheSlots) {
    const struct {
        int from, key, to;
    } cases[] = {
        {0, kKeyUp, 0},     {0, kKeyLeft, 0}, {0, kKeyDown, 1},  {98, kKeyDown, 98}, {98, kKeyRight, 98},
        {50, kKeyLeft, 49}, {50, kKeyRight, 51}, {4, 7 /*PgUp*/, 1}, {1, 7, 0},     {97, 8 /*PgDn*/, 98},
        {95, 8, 98},        {2, kKeyDown, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        Open(kSaveKindSystemSave, false, c.from);
        Press(c.key);
        EXPECT_EQ(gSlot, c.to);
        // A move never opens the question.
        EXPECT_EQ(gSaveScreen.question, kQuestionNone);
    }
}

TEST_F(SaveScreenTest, PagesShowTheirOwnSlotsAndDamagedOnesCannotBeLoaded) {
    SaveFile(3);
    install.WriteFile("save/4.sav", "not a saved game");
    Open(kSaveKindSystemLoad, true, 2);
    // The loading screen shows three slots per page. Slot 2 sits at index 2, and moving down to
    // slot 3 turns the page so that slots 3, 4 and 5 sit at indexes 0 to 2.
    EXPECT_EQ(gSaveScreen.previews[2].state, kPreviewNoSave); // slot 2
    Press(kKeyDown);
    EXPECT_EQ(gSaveScreen.previews[0].state, kPreviewReady);   // slot 3
    EXPECT_EQ(gSaveScreen.previews[1].state, kPreviewDamaged); // slot 4
    EXPECT_EQ(gSaveScreen.previews[2].state, kPreviewNoSave);
    // Waits out the first ten frames, in which a confirm is only remembered.
    Frames(11);
    Press(kKeyDown);
    Press(kKeyConfirm); // the damaged slot
    EXPECT_EQ(gSaveScreen.question, kQuestionNone);
    Press(kKeyUp);
    Press(kKeyConfirm); // the good one loads
    EXPECT_EQ(gSaveLoadMode, 0u);
    EXPECT_EQ(gCalls.systemLeave, 1);
    EXPECT_EQ(gMenuRequest, 0u);
}

TEST_F(SaveScreenTest, SavingOverAFileAsksFirst) {
    SaveFile(1);
    const std::string old = install.ReadFile("save/1.sav");
    // A changed value makes the new file differ from the old one, and the preview then shows it.
    gTalkVar[0] = 4242;
    Open(kSaveKindSystemSave, false, 1);
    Frames(11);
    Press(kKeyConfirm);
    // The question opens with Yes chosen.
    EXPECT_EQ(gSaveScreen.question, kQuestionYes);
    Press(kKeyRight);
    EXPECT_EQ(gSaveScreen.question, kQuestionNo);
    Press(kKeyDown); // a move answers; it does not leave the slot
    EXPECT_EQ(gSlot, 1);
    Press(kKeyConfirm); // "no": the question closes
    EXPECT_EQ(gSaveScreen.question, kQuestionNone);
    EXPECT_EQ(install.ReadFile("save/1.sav"), old);
    // The question is asked again, and Left selects Yes before the confirm.
    Press(kKeyConfirm);
    Press(kKeyLeft);
    Press(kKeyConfirm); // "yes"
    EXPECT_NE(install.ReadFile("save/1.sav"), old);
    EXPECT_EQ(gMenuStatus & kMenuStatusSaved, kMenuStatusSaved);
    EXPECT_EQ(gSaveScreen.previews[1].talkVar0, 4242u);
    // The last frame stays up, then the screen closes back to the menu.
    EXPECT_EQ(gSaveLoadMode, 1u);
    Frames(kSavedPauseFrames);
    EXPECT_EQ(gSaveLoadMode, 0u);
    EXPECT_EQ(gSaveLoadKind, 0u);
}

// A confirm in the first ten frames is remembered (state 7) and nothing more:
// the save or load is carried out only by a confirm after frame 10.
TEST_F(SaveScreenTest, AConfirmInTheFirstTenFramesIsRememberedAndALaterOneCarriesItOut) {
    SaveFile(5);
    const struct {
        const char* name;
        uint32_t kind;
        bool loading;
        int slot;
        // Tells whether the action was carried out: the slot was written, or the screen closed on
        // a load.
        bool (*done)();
    } cases[] = {
        {"save on an empty slot", kSaveKindTalk, false, 6, [] { return !SlotIsEmpty(6); }},
        {"load", kSaveKindSystemLoad, true, 5, [] { return gSaveLoadMode == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gTalkVar[0] = 1234; // a load sets it back to the saved 1
        Open(c.kind, c.loading, c.slot);
        Press(kKeyConfirm); // frame 1
        EXPECT_EQ(gSaveScreen.question, kQuestionAccepted);
        // Frames 2 to 21 alone never carry out the remembered confirm.
        Frames(20);
        EXPECT_FALSE(c.done()) << "not by itself";
        EXPECT_EQ(gSaveScreen.question, kQuestionAccepted);
        EXPECT_EQ(gTalkVar[0], 1234u);
        Press(kKeyConfirm); // frame 22
        EXPECT_TRUE(c.done());
    }
}

TEST_F(SaveScreenTest, LeavingFollowsWhoOpenedTheScreen) {
    const struct {
        uint32_t kind;
        // Values as the screen leaves them. The talk kind clears the request, the title kind puts
        // in its own, and the others keep the one set below.
        uint32_t menuRequest; // what the request holds after leaving
        int pauseFrames;      // frames the last picture stays up
        int titleEnter;
        std::vector<int> restore;
    } cases[] = {
        {kSaveKindSystemSave, 0x80000001u, kLeavePauseFrames, 0, {}},
        {kSaveKindSystemLoad, 0x80000001u, kLeavePauseFrames, 0, {}},
        {kSaveKindTitle, 0x80000003u, 0, 1, {}},
        {kSaveKindTalk, 0, 0, 0, {}},
        {kSaveKindItem, 0x80000001u, 0, 0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        gCalls = Calls();
        gMenuRequest = 0x80000001u;
        // The system load and title kinds open the screen for loading, and the others open it for
        // saving.
        Open(c.kind, c.kind == kSaveKindSystemLoad || c.kind == kSaveKindTitle);
        Press(0); // cancel
        // With no pause, the count is -1 and Frames runs nothing. The screen must then already be
        // closed after the cancel's own frame.
        Frames(c.pauseFrames - 1);
        EXPECT_EQ(gSaveLoadMode != 0, c.pauseFrames > 0);
        Frames(1);
        EXPECT_EQ(gSaveLoadMode, 0u);
        EXPECT_EQ(gSaveLoadKind, 0u);
        EXPECT_EQ(gMenuRequest, c.menuRequest);
        EXPECT_EQ(gCalls.titleEnter, c.titleEnter);
        EXPECT_EQ(gCalls.restore, c.restore);
    }
}

TEST_F(SaveScreenTest, EscapeAndRightClickLeaveEvenDuringTheQuestion) {
    SaveFile(0);
    Open(kSaveKindItem, false, 0);
    Frames(11);
    Press(kKeyConfirm);
    ASSERT_EQ(gSaveScreen.question, kQuestionYes);
    // The right button leaves even with the question open, and the item kind reports 0 to
    // restoreInventory.
    Press(kKeyMouseRight);
    EXPECT_EQ(gSaveLoadMode, 0u);
    EXPECT_EQ(gCalls.restore, std::vector<int>{0});
}

TEST_F(SaveScreenTest, TheSaveItemIsUsedOnlyBySaveThatWorked) {
    // The save writes through "2.sav.tmp". Pointed at /dev/full, every write fails with no space
    // left.
    ASSERT_EQ(symlink("/dev/full", (install.Path() + "save/2.sav.tmp").c_str()), 0);
    Open(kSaveKindItem, false, 2);
    Frames(11);
    Press(kKeyConfirm);
    // The failure gives exactly one box. The status gets no saved bit and the item is not used up.
    EXPECT_EQ(HeadlessMessageBoxes().size(), 1u); // one box, with the reason
    EXPECT_EQ(gMenuStatus, 0u);
    EXPECT_EQ(gSaveLoadMode, 1u); // still on the screen
    EXPECT_TRUE(gCalls.restore.empty());
    // Slot 3 has no file, so the confirm saves with no question. After the pause, restoreInventory
    // gets 1.
    Press(kKeyDown);
    Press(kKeyConfirm); // slot 3 works
    Frames(kSavedPauseFrames);
    EXPECT_EQ(gSaveLoadMode, 0u);
    EXPECT_EQ(gCalls.restore, std::vector<int>{1});
}

TEST_F(SaveScreenTest, TheTitlesLoadRunsTheLoadedGame) {
    SaveFile(5);
    gMenuRequest = 0x80000003u;
    Open(kSaveKindTitle, true, 5);
    Frames(11);
    Press(kKeyConfirm);
    EXPECT_EQ(gSaveLoadMode, 0u);
    // After a title load the kind stays set, while the request is cleared to 0.
    EXPECT_EQ(gSaveLoadKind, kSaveKindTitle); // kept until the next menu opens
    EXPECT_EQ(gMenuRequest, 0u);
    Open(kSaveKindTitle, true, 6);
    Frames(11);
    // Slot 6 holds no save, so the confirm loads nothing and the screen stays up.
    Press(kKeyConfirm); // an empty slot: nothing
    EXPECT_EQ(gSaveLoadMode, 1u);
}

TEST_F(SaveScreenTest, TheNewestSlotIsChosenAndEqualTimesGoToTheHigherSlot) {
    // Writes a one-byte slot file and gives it the same access and modification time. The ASSERT
    // inside the lambda returns from the lambda only.
    const auto stamp = [&](int slot, time_t when) {
        install.WriteFile("save/" + std::to_string(slot) + ".sav", "x");
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (install.Path() + "save/" + std::to_string(slot) + ".sav").c_str(), times, 0), 0);
    };
    gSlot = 40;
    SelectNewestSlot();
    EXPECT_EQ(gSlot, 40); // no file: unchanged
    stamp(3, 1000);
    stamp(7, 3000);
    stamp(12, 2000);
    SelectNewestSlot();
    // Slot 7's time of 3000 is the newest.
    EXPECT_EQ(gSlot, 7);
    stamp(12, 3000);
    SelectNewestSlot();
    // Slots 7 and 12 are now both at 3000, and the higher slot wins.
    EXPECT_EQ(gSlot, 12);
    EXPECT_EQ(AnySaveExists(), 1);
    EXPECT_EQ(SlotIsEmpty(7), 0);
    EXPECT_EQ(SlotIsEmpty(8), 1);
}

TEST_F(SaveScreenTest, TheFlagEditorTogglesAndWraps) {
    Open(kSaveKindSystemSave, false, 0, kSavePageFlags);
    // Read before the toggle, so the result holds whatever value flag 0 had.
    const bool was = IsFlag(0);
    Press(kKeyConfirm);
    EXPECT_NE(IsFlag(0), int(was));
    Press(kKeyLeft);
    // Left from cursor 0 wraps to the last flag, and Right wraps back to 0.
    EXPECT_EQ(gSaveScreen.flagCursor, kStoryFlagCount - 1);
    Press(kKeyRight);
    EXPECT_EQ(gSaveScreen.flagCursor, 0);
    // PgDn followed by Down takes the cursor from 0 to 126.
    Press(8); // PgDn
    Press(kKeyDown);
    EXPECT_EQ(gSaveScreen.flagCursor, 126);
}

TEST_F(SaveScreenTest, AMissingCursorActIsReportedOnce) {
    // A sound system pack without the cursor's act (a pack that is missing
    // altogether is named in a box of its own instead).
    ASSERT_TRUE(WriteBytesToFile((install.Path() + "all_sys.act").c_str(), BuildActPack({})));
    // The existing comment explains this reset.
    ResetActPacks();  // the new game's fixed acts looked for the pack before it was written
    gBackBuffer = CreateSurface(640, 480);
    ASSERT_EQ(InitDrawKernel(gBackBuffer, 0), 1);
    Open(kSaveKindSystemSave, false, 0);
    // Written after Open, so ReadPagePreviews has to run again to see it.
    SaveFile(1); // a ready preview: its portraits are drawn too
    ReadPagePreviews();
    const size_t before = HeadlessMessageBoxes().size();
    // Five frames each draw the cursor, yet the box below must appear only once.
    Frames(5);
    size_t cursorBoxes = 0;
    for (size_t i = before; i < HeadlessMessageBoxes().size(); ++i)
        if (HeadlessMessageBoxes()[i].caption == "Act Err(RefrashCursor)") ++cursorBoxes;
    EXPECT_EQ(cursorBoxes, 1u);
    // Besides the cursor box, at most one other new box is allowed.
    EXPECT_LE(HeadlessMessageBoxes().size() - before, 2u); // the background's own report, once
}

} // namespace
