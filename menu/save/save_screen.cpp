/*
 * Runs the save/load screen one frame at a time: SaveLoadScreen updates the idle and frame
 * counters, then either plays out a closing pause, leaves, steps the flag editor, or reads the
 * slot keys and mouse. Keys and mouse only move gSlot and gSaveScreen.question; an accept sets
 * question to kQuestionAccepted and acceptedNow, and CarryOut runs the read or write only when
 * that happens past frame 10. The three previews of a page are read into gSaveScreen.previews
 * whenever the page changes or a file is written, and the portrait act records are reset after
 * each read. Leaving either finishes at once or starts a closing pause that FinishClosing ends by
 * clearing gSaveLoadMode, the kind and the previews.
 */
#include "menu/frame/menu_frame.h"
#include "menu/save/save_screen.h"

#include <algorithm>
#include <cstdio>

#include "base/errorbox.h"
#include "base/file.h"
#include "base/game_state.h"
#include "base/input.h"
#include "base/settings.h"
#include "media/sound_bank.h"
#include "menu/frame/menu_pages.h"
#include "menu/items/item_menu.h"
#include "menu/save/save_state.h"
#include "platform/plat_file.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"

SaveScreen gSaveScreen;
int32_t gSlot;

namespace {

constexpr int kLastSlot = kSaveSlotCount - 1;
constexpr uint32_t kTitleRequest = 0x80000003u;
constexpr int kSfxMove = 263;
constexpr int kSfxPage = 194;
constexpr int kSfxNoSave = 184;
// Same value as SaveScreen::cursorKind's default; SaveLoadScreen puts the pointer back to it at
// the start of every frame.
constexpr uint32_t kCursorMenu = 13;

// Game keys of this screen.
enum : int {
    kKeyCancel = 0,
    kKeyPageUp = 7,
    kKeyPageDown = 8,
    kKeyCancel2 = 9,
};

// "Save failed" / "Load failed"
constexpr char kSaveFailedCaption[] = "\xA6\x73\xC0\xC9\xA5\xA2\xB1\xD1";
constexpr char kLoadFailedCaption[] = "\xC5\xAA\xA8\xFA\xA5\xA2\xB1\xD1";

void TitleScreenEnterStandIn() {}
void SystemMenuLeaveStandIn() {}


const KeyState& Key(int n) { return gKeyState[n]; }
bool Pressed(int n) { return Key(n).state != 0 && Key(n).framesHeld == 1; }
// A press, then every second frame of a hold past 10 frames.
bool Triggered(int n) {
    const KeyState& k = Key(n);
    return k.state != 0 && (k.framesHeld == 1 || (k.framesHeld > 10 && k.framesHeld % 2 == 0));
}
bool SingleClick(int n) { return Key(n).state == 1 && Key(n).framesHeld == 1; }
bool DoubleClick(int n) { return Key(n).state == 2 && Key(n).framesHeld == 1; }

// The selected slot's row within its page of three: slot 7 gives row 1, on the page that starts at
// slot 6.
int Row() { return gSlot % kSlotRows; }
const SlotPreview& SelectedPreview() { return gSaveScreen.previews[Row()]; }

void FinishClosing() {
    // The kind is read before it is cleared, because restoreInventory(1) must run only after a
    // closing that followed a successful save.
    const SaveClosing closing = gSaveScreen.closing;
    gSaveScreen.closing = SaveClosing::kNone;
    gSaveScreen.closingFrames = 0;
    // Zeroing the mode ends the screen, since the game frame runs SaveLoadScreen only while
    // gSaveLoadMode is nonzero.
    gSaveLoadMode = 0;
    if (closing == SaveClosing::kSaved && gSaveLoadKind == kSaveKindItem) gSaveScreenHooks.restoreInventory(1);
    gSaveLoadKind = 0;
    FreeSlotPreviews();
}

void StartClosing(SaveClosing how, int32_t frames) {
    gSaveScreen.closing = how;
    gSaveScreen.closingFrames = frames;
}

// Moves the selection; out of range it stays without a sound.
void MoveSlot(int delta, int sound, bool rereadAnyway) {
    // The target is clamped to 0..98, and the sound plays only when the target was inside that
    // range. A page step from slot 97 to a wanted 100 still moves to 98, but silently.
    const int wanted = gSlot + delta;
    const int next = std::clamp(wanted, 0, kLastSlot);
    const bool moved = next != gSlot;
    if (wanted == next && moved) MenuSfx(sound);
    gSlot = next;
    // Page moves pass rereadAnyway so the previews are read even when a clamp leaves gSlot where
    // it was; single steps reread only on an actual move.
    if (moved || rereadAnyway) ReadPagePreviews();
}

void Refuse(const char* caption, const SaveResult& r) {
    MenuSfx(kMenuSfxRefused);
    ErrorBox(caption, "%s", r.text.c_str());
}

// The accepted save or load, on gSlot.
void CarryOut() {
    SaveScreen& s = gSaveScreen;
    s.question = kQuestionNone;
    if (gSaveLoadLoading) {
        // A failed load leaves the game as it was, shows the error, and rereads the page so the
        // list reflects the file as it now reads.
        const SaveResult r = ReadSaveSlot(gSlot);
        if (!r.ok) {
            Refuse(kLoadFailedCaption, r);
            ReadPagePreviews();
            return;
        }
        s.frames = 0;
        // A successful load closes at once, with no closing pause and no FinishClosing call.
        gSaveLoadMode = 0;
        if (gSaveLoadKind == kSaveKindSystemLoad) gSaveScreenHooks.systemMenuLeave();
        if (gSaveLoadKind == kSaveKindSystemLoad || gSaveLoadKind == kSaveKindTitle) gMenuRequest = 0;
        FreeSlotPreviews();
        return;
    }
    const SaveResult r = WriteSaveSlot(gSlot);
    // The page is reread before the result is checked, so the list shows the slot's file whether
    // the write worked or not.
    ReadPagePreviews();
    if (!r.ok) {
        Refuse(kSaveFailedCaption, r);
        return;
    }
    gMenuStatus |= kMenuStatusSaved;
    s.frames = 0;
    // The screen stays up kSavedPauseFrames more frames; FinishClosing then runs from
    // SaveLoadScreen.
    StartClosing(SaveClosing::kSaved, kSavedPauseFrames);
}

void Accept() {
    gSaveScreen.question = kQuestionAccepted;
    gSaveScreen.acceptedNow = true;
}

// Confirm on the selected slot; returns true when it acted. A save or load
// accepted earlier and still waiting is accepted again.
bool Confirm() {
    SaveScreen& s = gSaveScreen;
    // Damaged files count as present here, so overwriting one still asks the question, while
    // loading one is refused below.
    const bool hasFile = SelectedPreview().state == kPreviewReady || SelectedPreview().state == kPreviewDamaged;
    if (gSaveLoadLoading) {
        if (SelectedPreview().state != kPreviewReady) {
            MenuSfx(kSfxNoSave); // no file, or one that cannot be loaded
            return true;
        }
        Accept();
        return true;
    }
    // Saving steps through the question: none asks when the slot already has a file, yes or an
    // earlier accept accepts, and no returns to no question.
    switch (s.question) {
    case kQuestionNone:
        if (hasFile) s.question = kQuestionYes;
        else Accept();
        break;
    case kQuestionYes:
    case kQuestionAccepted: Accept(); break;
    case kQuestionNo: s.question = kQuestionNone; break;
    default: break;
    }
    // Always true, so a confirm press blocks a cancel on the same frame in SlotKeys.
    return true;
}

void SlotKeys() {
    SaveScreen& s = gSaveScreen;
    const bool asking = s.question == kQuestionYes || s.question == kQuestionNo;
    // Keys hold the mouse off for kSaveIdleFrames frames; SlotMouse ignores an idle mouse until
    // the counter reaches 0.
    const auto acted = [&] { s.idle = kSaveIdleFrames; };
    if (Triggered(kKeyLeft) || Triggered(kKeyUp)) {
        acted();
        // While the question is shown, left or up choose yes and right or down choose no, and no
        // slot moves.
        if (asking) s.question = kQuestionYes;
        else if (s.question == kQuestionNone) {
            MoveSlot(-1, kSfxMove, false);
            s.bounce[0] = 3;
        }
    }
    if (Triggered(kKeyRight) || Triggered(kKeyDown)) {
        acted();
        if (asking) s.question = kQuestionNo;
        else if (s.question == kQuestionNone) {
            MoveSlot(1, kSfxMove, false);
            s.bounce[1] = 3;
        }
    }
    if (Triggered(kKeyPageUp)) {
        acted();
        if (asking) s.question = kQuestionYes;
        else if (s.question == kQuestionNone) MoveSlot(-kSlotRows, kSfxPage, true);
    }
    if (Triggered(kKeyPageDown)) {
        acted();
        if (asking) s.question = kQuestionNo;
        else if (s.question == kQuestionNone) MoveSlot(kSlotRows, kSfxPage, true);
    }
    bool confirmed = false;
    if (Pressed(kKeyConfirm) || Pressed(kKeyMenu)) {
        acted();
        confirmed = Confirm();
    }
    const auto cancel = [](int n) { return Key(n).state == 1 && Key(n).framesHeld == 1; };
    if (!confirmed && (cancel(kKeyCancel) || cancel(kKeyCancel2))) {
        acted();
        LeaveSaveScreen();
    }
}

void SlotMouse() {
    SaveScreen& s = gSaveScreen;
    const bool leftDown = Key(kKeyMouseLeft).state != 0;
    // The pointer alone is ignored for 120 frames after a key, but a held left button acts at
    // once.
    if (!leftDown && s.idle != 0) return;
    const int x = gKeyInput.mouseX, y = gKeyInput.mouseY;
    const bool asking = s.question == kQuestionYes || s.question == kQuestionNo;
    if (asking) {
        const int top = 140 * Row();
        if (x >= 401 && x <= 485 && y >= top + 94 && y <= top + 118) {
            // The two answer cells are 44 pixels wide starting at x 400: x 401 gives 1/44 = 0, so
            // yes (5); x 444 and up give 1, so no (6). The clamp keeps the result on these two.
            s.question = std::clamp((x - 400) / 44 + kQuestionYes, int(kQuestionYes), int(kQuestionNo));
            if (SingleClick(kKeyMouseLeft)) {
                if (s.question == kQuestionYes) Accept();
                else {
                    s.question = kQuestionNone;
                    // Clearing the key states drops the click, so it is not taken again by the
                    // slot list on a later frame.
                    ClearKeyStates();
                }
            }
        }
        return;
    }
    if (s.question != kQuestionNone) return;
    if (x >= 17 && x <= 623 && y >= 41 && y <= 459) {
        if (SingleClick(kKeyMouseLeft)) {
            // The list's rows are 140 pixels high from y 40. With gSlot 4 (row 1), a click at y 50
            // gives row 0 and selects slot 3; a click at y 300 gives row 1 and leaves slot 4.
            const int next = std::clamp(gSlot + (y - 40) / 140 - Row(), 0, kLastSlot);
            if (next != gSlot) {
                gSlot = next;
                MenuSfx(kSfxMove);
                // A click stays on the same page, so the previews are not reread; only the
                // portraits are reset so the newly selected row gets its own cursor value.
                ResetSlotCursors();
            }
        } else if (DoubleClick(kKeyMouseLeft)) {
            Confirm();
        } else if (DoubleClick(kKeyMouseRight)) {
            LeaveSaveScreen();
            return;
        }
    }
    // The pointer's shape changes over the paging strips at the top and bottom, and a single click
    // there pages like the page keys.
    if (y < 30 && x != 0) {
        s.cursorKind = 0;
        if (SingleClick(kKeyMouseLeft)) MoveSlot(-kSlotRows, kSfxPage, true);
    } else if (y >= 451 && y <= 484) {
        s.cursorKind = 1;
        if (SingleClick(kKeyMouseLeft)) MoveSlot(kSlotRows, kSfxPage, true);
    }
}

void FlagKeys() {
    SaveScreen& s = gSaveScreen;
    if (Pressed(kKeyConfirm)) SetFlagTo(s.flagCursor, IsFlag(s.flagCursor) ? 0 : 1);
    const struct {
        int key, step;
    } moves[] = {{kKeyLeft, -1}, {kKeyRight, 1}, {kKeyUp, -6}, {kKeyDown, 6}, {kKeyPageUp, -120}, {kKeyPageDown, 120}};
    int step = 0;
    for (const auto& m : moves) {
        const KeyState& k = Key(m.key);
        // A held key repeats every frame once it has been down for more than 3 frames.
        if (k.state != 0 && (k.framesHeld == 1 || k.framesHeld > 3)) step = m.step;
    }
    if (step == 0) return;
    int next = s.flagCursor + step;
    // Out of range wraps to the far end rather than by the step: 5 with page up (-120) goes to the
    // last flag, and any step past the last flag goes to flag 0.
    if (next < 0) next = kStoryFlagCount - 1;
    if (next >= kStoryFlagCount) next = 0;
    s.flagCursor = next;
}

// Esc, either Ctrl, or a new right click leave on any frame.
bool LeaveKeyDown() {
    constexpr int kScanLeftCtrl = 0x1D, kScanRightCtrl = 0x9D;
    return SingleClick(kKeyMouseRight) || DoubleClick(kKeyMouseRight) || gInput.IsKeyDown(kScanEsc) ||
           gInput.IsKeyDown(kScanLeftCtrl) || gInput.IsKeyDown(kScanRightCtrl);
}

} // namespace

// Default calls into other pages; ResetSaveScreenHooks puts back this same set.
SaveScreenHooks gSaveScreenHooks = {TitleScreenEnterStandIn, SystemMenuLeaveStandIn, RestoreInventory};

void ReadPagePreviews() {
    FreeSlotPreviews();
    // The page's first slot; the three rows read slots first..first+2.
    const int first = gSlot - Row();
    for (int r = 0; r < kSlotRows; ++r) ReadSlotPreview(&gSaveScreen.previews[r], first + r);
    ResetSlotCursors();
}

void ResetSlotCursors() {
    for (int r = 0; r < kSlotRows; ++r) {
        for (int m = 0; m < 4; ++m) {
            ActRecord& a = gSaveScreen.portraits[r * 4 + m];
            ResetActRecord(&a);
            a.act = m + 1;
            // Only the selected row's four portraits get qq 8; the others get 0. Each member m
            // uses act m+1.
            a.qq = r == Row() ? 8 : 0;
            a.dir = 6;
        }
    }
}

void ResetSaveScreen() {
    SaveScreen& s = gSaveScreen;
    ClearKeyStates();
    s.bounce[0] = 0;
    // The two bounce counters do not start equal: bounce[1] starts at 1 and the countdown in
    // SaveLoadScreen takes it to 0 after one frame.
    s.bounce[1] = 1;
    s.question = kQuestionNone;
    s.idle = 0;
    s.frames = 0;
    s.closing = SaveClosing::kNone;
    s.closingFrames = 0;
    s.cursorKind = kCursorMenu;
    s.cursorErrorShown = false;
    s.actErrorShown = false;
    ResetActRecord(&s.cursor);
    // gSlot can arrive out of range from elsewhere; it is clamped before the page is read.
    gSlot = std::clamp(gSlot, 0, kLastSlot);
    ReadPagePreviews();
}

int LeaveSaveScreen() {
    switch (gSaveLoadKind) {
    case kSaveKindSystemSave:
    case kSaveKindSystemLoad:
        // System kinds close after a short pause, so FinishClosing runs later from SaveLoadScreen;
        // every other kind finishes at once below.
        StartClosing(SaveClosing::kLeave, kLeavePauseFrames);
        return 1;
    case kSaveKindTitle:
        gSaveScreenHooks.titleScreenEnter();
        gMenuRequest = kTitleRequest;
        break;
    case kSaveKindTalk: gMenuRequest = 0; break;
    case kSaveKindItem: gSaveScreenHooks.restoreInventory(0); break;
    default: break;
    }
    FinishClosing();
    // Returns 1 on every path.
    return 1;
}

void SaveLoadScreen() {
    SaveScreen& s = gSaveScreen;
    // The idle counter runs down to 0 and stays there; values above 1000 are also reset to 0.
    if (--s.idle < 0 || s.idle > 1000) s.idle = 0;
    ++s.frames;
    // A freshly opened screen (mode 3) becomes running (mode 1) on its first frame.
    if (gSaveLoadMode == kSaveModeOpened) gSaveLoadMode = kSaveModeRunning;
    s.cursorKind = kCursorMenu;
    gCursorShape = kCursorMenu;
    // During the closing pause no input is read; the last picture is redrawn until the count runs
    // out.
    if (s.closing != SaveClosing::kNone) {
        DrawSaveScreen();
        if (--s.closingFrames <= 0) FinishClosing();
        return;
    }
    if (LeaveKeyDown()) {
        LeaveSaveScreen();
    } else if (gSaveLoadPage == kSavePageFlags) {
        FlagKeys();
    } else {
        // Cleared each frame so only an accept made in this frame can reach CarryOut.
        s.acceptedNow = false;
        SlotKeys();
        // The mouse is skipped when a key on this frame has already closed the screen or started a
        // pause.
        if (gSaveLoadMode != 0 && s.closing == SaveClosing::kNone) SlotMouse();
        // An accept in the first frames is remembered (state 7); it is carried
        // out by an accept of a frame past the tenth.
        if (gSaveLoadMode != 0 && s.closing == SaveClosing::kNone && s.question == kQuestionAccepted && s.acceptedNow &&
            s.frames > kSaveFramesBeforeAct)
            CarryOut();
    }
    // The arrow bounces count down by one each frame to 0; a move sets them to 3.
    for (uint8_t& b : s.bounce)
        if (b > 0) --b;
    // No drawing after a leave or load has cleared the mode on this frame.
    if (gSaveLoadMode != 0) DrawSaveScreen();
}

int SlotIsEmpty(int slot) {
    const std::string path = SaveSlotPath(slot);
    // A slot outside 0..98 has an empty path and counts as empty.
    return path.empty() || !FileOpensForReading(path.c_str()) ? 1 : 0;
}

int AnySaveExists() {
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
        if (!SlotIsEmpty(slot)) return 1;
    return 0;
}

void SelectNewestSlot() {
    int newest = -1;
    int64_t newestTime = 0;
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        const std::string path = SaveSlotPath(slot);
        const PlatFileHandle f = PlatFileOpen(path.c_str(), kPlatOpenRead);
        if (f == kPlatNoFile) continue;
        int64_t created = 0, accessed = 0, written = 0;
        const bool known = PlatFileTimes(f, &created, &accessed, &written);
        PlatFileClose(f);
        if (!known) continue;
        // The comparison is >=, so on equal write times the later slot wins. Slots that do not
        // open or report no times are skipped, and gSlot stays as it was when none qualify.
        if (newest < 0 || written >= newestTime) {
            newest = slot;
            newestTime = written;
        }
    }
    if (newest >= 0) gSlot = newest;
    ReadPagePreviews();
}

void FreeSlotPreviews() {
    // Each preview goes back to kPreviewNone and drops its thumbnail bytes.
    for (SlotPreview& p : gSaveScreen.previews) p = SlotPreview();
}

void ResetSaveScreenState() {
    gSaveScreen = SaveScreen();
    gSlot = 0;
}

void ResetSaveScreenHooks() { gSaveScreenHooks = {TitleScreenEnterStandIn, SystemMenuLeaveStandIn, RestoreInventory}; }
