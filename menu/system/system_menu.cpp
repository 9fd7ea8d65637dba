/*
 * Runs the system menu page: an entry bar of save, load, records, settings and leave, driven by a
 * state in gSystem that moves from choosing an entry, to working inside it, to asking before
 * leaving, and through the key list's choose, wait and capture steps. Keys and mouse reach it
 * through the handlers RegisterSystemMenuPage hands to the menu frame, and the key, confirm,
 * cancel and mouse handlers do nothing once the leave fade has begun. DrawSystemMenuPage first
 * steps the key capture or the fade, so both advance once per drawn frame. SystemMenuEnter resets
 * the fields the handlers read and fills the record list from story flags. Key edits go to the
 * copy gSystem.edit: Apply copies it into gKeyMap, and Defaults reloads it from gKeyMap after
 * SetDefaultKeys.
 */
#include "menu/system/system_menu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/edition.h"
#include "base/game_state.h"
#include "base/input.h"
#include "base/settings.h"
#include "draw/dialog_text.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/text_font.h"
#include "media/sound_bank.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/menu_lists.h"
#include "menu/frame/menu_options.h"
#include "menu/frame/menu_texts.h"
#include "menu/menu_services.h"
#include "world/map/map.h"
#include "world/spirit/spirit.h"
#include "world/story_flags.h"
#include "world/talk_state.h"
#include "world/walk/key_state.h"

// The one menu state that every function here reads and writes; ResetSystemMenu value-initialises
// it and SystemMenuEnter sets it up for each visit.
SystemMenu gSystem;

namespace {

constexpr int kSfxRefused = 139;
constexpr int kSfxKeyRow = 263;
constexpr int kSfxBadKey = 140;
constexpr int kSfxSwap = 184;
constexpr int kFlagNoSave = 18;
constexpr int kLeaveFirstStep = 30, kLeaveLastStep = 60;
constexpr uint32_t kTitleRequest = 0x80000003u;
// Key-list rows counted together with the three button rows: 16 key rows plus Apply, Discard and
// Defaults give 19, the modulus MoveKeyRow wraps by.
constexpr int kKeyRowsAll = kSysRowDefaults + 1;


int RecordCount() { return int(gSystem.records.size()); }

// Shows the first page of records: with 3 records recordShown is 3, with 12 it is 5.
void ResetRecordList() {
    gSystem.recordTop = gSystem.recordCursor = 0;
    gSystem.recordShown = std::min(kRecordRows, RecordCount());
}

// Moves the cursor down one row per step; at the last shown row it turns to the next page of five,
// with the cursor at its top. With 12 records, stepping down from the fifth row gives top 5 with 5
// shown, then top 10 with 2 shown; at the list's end further steps change nothing.
void RecordsDown(int rows) {
    for (int i = 0; i < rows; ++i) {
        if (gSystem.recordCursor + 1 < gSystem.recordShown) {
            ++gSystem.recordCursor;
        } else if (gSystem.recordTop + kRecordRows < RecordCount()) {
            gSystem.recordTop += kRecordRows;
            gSystem.recordShown = std::min(kRecordRows, RecordCount() - gSystem.recordTop);
            gSystem.recordCursor = 0;
        }
    }
}

// Mirrors RecordsDown: at the top row it turns back a page and puts the cursor on that page's last
// row, so from top 5 the cursor lands on row 4 of top 0.
void RecordsUp(int rows) {
    for (int i = 0; i < rows; ++i) {
        if (gSystem.recordCursor > 0) {
            --gSystem.recordCursor;
        } else if (gSystem.recordTop > 0) {
            gSystem.recordTop = std::max(0, gSystem.recordTop - kRecordRows);
            gSystem.recordShown = std::min(kRecordRows, RecordCount() - gSystem.recordTop);
            gSystem.recordCursor = gSystem.recordShown - 1;
        }
    }
}

// leaveChoice, the yes/no answer until now, becomes the fade step counter from here on.
void StartLeaving() {
    gSystem.leaving = true;
    gSystem.leaveChoice = kLeaveFirstStep;
}

void SaveCarriedSpirit() {
    if (gSpiritSlot >= 1 && gSpiritSlot <= 5) SaveSpirit();
}

// leaveKind 1 ends the game by clearing the menu request and the in-play flag and setting the quit
// mode; any other kind asks for the title and clears the save/load mode, page and loading fields.
// In both cases the carried spirit is saved.
void FinishLeaving() {
    SystemMenuLeave();
    gSystem.leaving = false;
    gMenu.fade = 0;
    if (gSystem.leaveKind == 1) {
        ClearFrameInterval(0);
        gMenuRequest = 0;
        ClearFlag(kFlagGameInPlay);
        gGameMode |= kModeQuit;
    } else {
        gMenuRequest = kTitleRequest;
        gSaveLoadMode = gSaveLoadPage = gSaveLoadLoading = 0;
    }
    SaveCarriedSpirit();
}

// Runs once per drawn frame while leaving: steps 30..59 set fade to 0, -1, ... -29, and the step
// that reaches 60 finishes, so the fade lasts 30 frames.
void StepLeaving() {
    gMenu.fade = kLeaveFirstStep - gSystem.leaveChoice;
    if (++gSystem.leaveChoice >= kLeaveLastStep) FinishLeaving();
}

// Clamps to the five entries, so Up on Save or Down on Leave stays put, and plays the move sound
// only when the entry changes.
void ChooseEntry(int32_t to) {
    to = std::clamp(to, int32_t(kSysSave), int32_t(kSysLeave));
    if (to != gSystem.entry) MenuSfx(kMenuSfxMove);
    gSystem.entry = to;
}

// Wraps over all 19 rows: Up from row 0 goes to row 18 (Defaults), and Down from row 18 goes to
// row 0.
void MoveKeyRow(int32_t to) {
    gSystem.keyRow = (to + kKeyRowsAll) % kKeyRowsAll;
    MenuSfx(kMenuSfxMove);
}

// Page keys jump to the ends: the settings list goes to row 0 or the keys row 5, and the records
// list moves by a page of five. On the leave entry any vertical key just picks row 0 or 1.
void InsideKey(int direction, bool page) {
    switch (gSystem.entry) {
    case kSysRecords:
        if (direction > 0) RecordsDown(page ? kRecordRows : 1);
        else RecordsUp(page ? kRecordRows : 1);
        break;
    case kSysSettings: {
        const int32_t to = page ? (direction > 0 ? kSysSettingsKeysRow : 0)
                                : std::clamp(gSystem.row + direction, 0, kSysSettingsKeysRow);
        if (to != gSystem.row) MenuSfx(kMenuSfxMove);
        gSystem.row = to;
        break;
    }
    case kSysLeave: gSystem.row = direction > 0 ? 1 : 0; break;
    default: break;
    }
}

// A key of the vertical family in every state.
void VerticalKey(int direction, bool page) {
    if (gSystem.leaving) return;
    switch (gSystem.state) {
    case kSysChoosing: ChooseEntry(page ? (direction > 0 ? kSysLeave : kSysSave) : gSystem.entry + direction); break;
    case kSysInside: InsideKey(direction, page); break;
    case kSysAsking: gSystem.leaveChoice = direction > 0 ? 1 : 0; break;
    case kSysKeyList:
        if (page) {
            // Page keys reach only key rows 0 and 15, never the button rows.
            gSystem.keyRow = direction > 0 ? kSysKeyRows - 1 : 0;
            MenuSfx(kMenuSfxMove);
        } else {
            MoveKeyRow(gSystem.keyRow + direction);
        }
        break;
    default: break;
    }
}

// Left and right move along the entry bar, pick the yes/no answer, or change a settings option
// row's value; the keys row and the key list ignore them.
void SideKey(int direction) {
    if (gSystem.leaving) return;
    if (gSystem.state == kSysChoosing) ChooseEntry(gSystem.entry + direction);
    else if (gSystem.state == kSysAsking) gSystem.leaveChoice = direction > 0 ? 1 : 0;
    else if (gSystem.state == kSysInside && gSystem.entry == kSysSettings && gSystem.row < kOptionRows)
        StepOption(gSystem.row, direction);
}

// Looks for a key row, other than the one being set, that holds key in the edit copy, and writes
// the found row to *row.
bool KeyHeldByRow(int key, int* row) {
    for (int r = 0; r < kSysKeyRows; ++r)
        if (r != gSystem.keyRow && gSystem.edit.k[kSysRowSlot[r]] == uint32_t(key)) {
            *row = r;
            return true;
        }
    return false;
}

// ---- Mouse ----------------------------------------------------------------------

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// A click inside the bar picks the entry from 60-pixel columns from x 213: x 213..271 gives 0,
// 272..331 gives 1, and 511 gives 4. It then confirms at once, so the click opens the entry from
// whatever state the menu was in.
void EntryBarMouse(int32_t x, int32_t y) {
    if (!(gMenu.mouseButtons & kMouseLeftClick) || !In(x, 213, 511) || !In(y, 59, 79)) return;
    gSystem.entry = std::clamp((x - 212) / 60, 0, int(kSysLeave));
    gSystem.state = kSysChoosing;
    SystemMenuConfirm();
    MenuSfx(kMenuSfxMove);
}

// Key rows are 20 pixels tall from y 105: y 105..123 is row 0, 124..143 is row 1, and 422 is row
// 15. Below them, three buttons at y 445..467 confirm Apply, Discard or Defaults; a click between
// them does nothing.
void KeyListMouse(int32_t x, int32_t y, bool click) {
    if (!click) return;
    if (In(x, 323, 511) && In(y, 105, 422)) {
        gSystem.keyRow = std::min((y - 104) / 20, kSysKeyRows - 1);
        SystemMenuConfirm();
    } else if (In(y, 445, 467)) {
        const int row = In(x, 394, 436) ? kSysRowApply : In(x, 439, 481) ? kSysRowDiscard
                                                        : In(x, 484, 580) ? kSysRowDefaults : -1;
        if (row < 0) return;
        gSystem.keyRow = row;
        SystemMenuConfirm();
    }
}

void SettingsMouse(int32_t x, int32_t y, bool click) {
    // Reads the held button, not a click, so dragging along an option keeps setting it.
    const bool down = gKeyState[kMenuKeyMouseLeft].framesHeld > 0;
    if (down && In(x, 215, 507)) {
        for (int row = 0; row < kOptionRows; ++row) {
            if (!In(y, 131 + 32 * row, 160 + 32 * row)) continue;
            gSystem.row = row;
            // Values start at x 317 in 16-pixel steps: x 349 gives step 2.
            if (x >= 317) SetOptionByPointer(row, (x - 317) / 16);
            return;
        }
    }
    // y 291..320 is the sixth 32-pixel band, the keys row 5; a click there opens the key list.
    if (click && x > 94 && In(y, 291, 320)) {
        gSystem.row = kSysSettingsKeysRow;
        SystemMenuConfirm();
    }
}

void RecordsBarMouse(int32_t x, int32_t y) {
    // Acts only when the list has more than one page. The arrows at the bar's ends step one row. A
    // click between the bar's top and the thumb's bottom turns a page up, and one between the
    // thumb's top and the bar's bottom turns a page down; a click on the thumb matches the first
    // test. The places come from what DrawRecords stored in gSystem.bar.
    if (RecordCount() <= kRecordRows || !IsKeyTriggered(kMenuKeyMouseLeft) || !In(x, 613, 627)) return;
    if (In(y, 117, 129)) RecordsUp(1);
    else if (In(y, 449, 461)) RecordsDown(1);
    else if (In(y, gSystem.bar.top, gSystem.bar.thumbBottom)) RecordsUp(kRecordRows);
    else if (In(y, gSystem.bar.thumbTop, gSystem.bar.bottom)) RecordsDown(kRecordRows);
}

// ---- Drawing ----------------------------------------------------------------------

uint16_t Colour(int r, int g, int b) { return uint16_t(MakeColour(r, g, b)); }

// Draws nothing while there is no back buffer.
void Text(int x, int y, const char* text, uint16_t colour = Colour(21, 15, 8)) {
    if (gBackPixels) gFontLarge.DrawTextStr(gBackPixels, x, y, text, colour, kTextShadowed);
}

// A chosen entry: its glow under it, and its text in white on the glow. The
// glow adds its light to what it covers: drawn over the text it washed the
// letters and their dark shadow into its own orange, and the page's orange
// text on the glow's orange could not be read.
void Glow(int x, int y, int w, int h) { FillMenuRect(x, y, w, h, 20, 13, 0, kFillGradient); }
// White when chosen, so it reads on Glow's highlight; otherwise it uses Text's default colour.
void Entry(int x, int y, const char* text, bool chosen) {
    Text(x, y, text, chosen ? Colour(31, 31, 31) : Colour(21, 15, 8));
}

// Each shown record becomes a message box 70 pixels below the last; a record without text leaves
// its place empty. The thumb spans the shown records' share of the list: 12 records with top 5
// give 5/12 to 10/12. The returned places are kept for RecordsBarMouse.
void DrawRecords() {
    for (int i = 0; i < gSystem.recordShown; ++i) {
        const int index = gSystem.recordTop + i;
        if (index >= RecordCount()) break;
        std::string text;
        if (MenuText(gSystem.records[size_t(index)], &text)) DrawMessageBox(text.c_str(), 240, 110 + 70 * i, 3, 340, 2);
    }
    if (RecordCount() > kRecordRows) {
        const float total = float(RecordCount());
        gSystem.bar = DrawBar(613, 133, 312, 0, float(gSystem.recordTop) / total,
                              float(gSystem.recordTop + gSystem.recordShown) / total);
    }
}

// The glow follows gSystem.row in 32-pixel rows from y 128. The option values start at x 317,
// matching SettingsMouse's steps, and the speed sample advances once per frame this page is drawn.
void DrawSettings() {
    static const char* const kLabels[6] = {kTextSound, kTextMusic, kTextCache, kTextMapEffects, kTextTextSpeed, kTextKeys};
    Glow(210, 128 + 32 * gSystem.row, 400, 32);
    for (int row = 0; row < 6; ++row) Entry(215, 133 + 32 * row, kLabels[row], row == gSystem.row);
    StepSpeedSample();
    DrawOptionValues(317, 131);
    Text(544, 345, gEdition.versionText);
}

// The glow is left out on the button rows 16..18. The row awaiting a key shows the press-key text
// instead of its key's name.
void DrawKeyList() {
    char name[32];
    if (gSystem.keyRow < kSysKeyRows) Glow(323, 104 + 20 * gSystem.keyRow, 188, 20);
    for (int row = 0; row < kSysKeyRows; ++row) {
        const bool waiting = gSystem.state == kSysKeyWaiting && row == gSystem.keyRow;
        Entry(330, 104 + 20 * row, waiting ? kTextPressKey : KeyName(gSystem.edit.k[kSysRowSlot[row]], name, sizeof name),
              row == gSystem.keyRow);
    }
    Text(390, 445, kTextKeyButtons);
}

constexpr int kAskX = 456;

void DrawLeave() {
    Glow(477, 105 + 26 * gSystem.row, 106, 26);
    Entry(480, 108, kTextEndGame, gSystem.row == 0);
    Entry(480, 134, kTextRestart, gSystem.row == 1);
    // The question shows only while asking and before the fade starts, so a leave that starts at
    // once on a saved game never shows it.
    if (gSystem.state != kSysAsking || gSystem.leaving) return;
    // The question and its warning stand left of the rows, so that the
    // warning's eight characters end inside the screen.
    Text(kAskX, 180, gSystem.leaveKind == 1 ? kTextAskEnd : kTextAskRestart);
    Text(kAskX, 202, kTextProgressLost);
    // The answer's glow moves 66 pixels right for No.
    Glow(483 + 66 * gSystem.leaveChoice, 226, 66, 24);
    Entry(490, 228, kTextYes, gSystem.leaveChoice == 0);
    Entry(556, 228, kTextNo, gSystem.leaveChoice == 1);
}
} // namespace

// Every key, confirm, cancel and draw slot points to this file's handlers; the draw function is
// set both as the page's own and as the frame slot.
void RegisterSystemMenuPage() {
    MenuPage page{};
    page.firstId = 60;
    page.lastId = 62;
    page.enter = SystemMenuEnter;
    page.leave = SystemMenuLeave;
    page.draw = DrawSystemMenuPage;
    page.slots.frame = SystemMenuFrame;
    page.slots.cancel = SystemMenuCancel;
    page.slots.down = SystemKeyDown;
    page.slots.up = SystemKeyUp;
    page.slots.pageDown = SystemKeyPageDown;
    page.slots.pageUp = SystemKeyPageUp;
    page.slots.left = SystemKeyLeft;
    page.slots.right = SystemKeyRight;
    page.slots.confirm = SystemMenuConfirm;
    page.slots.draw = DrawSystemMenuPage;
    page.busy = SystemMenuBusy;
    RegisterMenuPage(kPageSystem, page);
}

int SystemMenuBusy() { return gSystem.leaving ? 1 : 0; }

bool SystemMenuMaySave() {
    return !IsFlag(kFlagNoSave) && !FindExitGroup(gCurrentMap, nullptr) && gCurrentMap != kNoSaveMap;
}

// Each visit starts on Save, with nothing asked and no leave pending. The record list is rebuilt
// from the story flags, so records set since the last visit appear.
void SystemMenuEnter() {
    gMenu.member = kNoMember;
    gSystem.entry = kSysSave;
    gSystem.state = kSysChoosing;
    gSystem.row = 0;
    gSystem.leaving = false;
    gSystem.leaveKind = 0;
    gSystem.leaveChoice = 0;
    // Every set record flag has its number: up to 299 of them.
    gSystem.records.clear();
    for (int n = kRecordFirstFlag; n <= kRecordLastFlag; ++n)
        if (IsFlag(n)) gSystem.records.push_back(uint16_t(n - 3700));
    ResetRecordList();
    gSystem.keyRow = 0;
    gSystem.swapLatch = gSystem.returnHeld = false;
    gSystem.bar = BarPlaces{};
    RestartSpeedSample();
}

// Frees the record list's memory and writes the settings; both cancelling out of the page and
// finishing a leave pass through here.
void SystemMenuLeave() {
    gSystem.records.clear();
    gSystem.records.shrink_to_fit();
    WriteMenuSettings();
}

void SystemMenuConfirm() {
    if (gSystem.leaving) return;
    switch (gSystem.state) {
    case kSysChoosing:
        switch (gSystem.entry) {
        case kSysSave:
            if (SystemMenuMaySave()) {
                OpenSaveScreen(1, 1, 0);
            } else {
                // Refused shows the cannot-save text until a confirm, cancel or click returns to
                // choosing.
                gSystem.state = kSysRefused;
                MenuSfx(kSfxRefused);
            }
            break;
        case kSysLoad: OpenSaveScreen(2, 1, 1); break;
        case kSysRecords:
            gSystem.state = kSysInside;
            ResetRecordList();
            break;
        // Settings and Leave open at their first row.
        default:
            gSystem.state = kSysInside;
            gSystem.row = 0;
            break;
        }
        break;
    case kSysInside:
        // On the keys row the key list opens on a fresh copy of gKeyMap, so any earlier unapplied
        // edits are gone.
        if (gSystem.entry == kSysSettings && gSystem.row == kSysSettingsKeysRow) {
            gSystem.state = kSysKeyList;
            gSystem.keyRow = 0;
            gSystem.edit = gKeyMap;
            MenuSfx(kMenuSfxMove);
        } else if (gSystem.entry == kSysLeave) {
            gSystem.state = kSysAsking;
            // Row 0 ends the game (kind 1) and row 1 restarts (kind 2). When the menu status marks
            // the game saved, the fade starts at once and the question is skipped.
            gSystem.leaveKind = gSystem.row == 0 ? 1 : 2;
            gSystem.leaveChoice = 0;
            if (gMenuStatus & kMenuStatusSaved) StartLeaving();
        }
        break;
    case kSysAsking:
        if (gSystem.leaveChoice == 0) StartLeaving();
        else gSystem.state = kSysInside;
        break;
    case kSysKeyList:
        // Apply copies the edit into gKeyMap and saves it, and Discard leaves without copying.
        // Defaults stays in the list with the edit copy reloaded. A key row moves to its chosen
        // state, which waits for a second confirm.
        if (gSystem.keyRow == kSysRowApply) {
            gKeyMap = gSystem.edit;
            SaveKeyMap();
            gSystem.state = kSysInside;
            MenuSfx(kMenuSfxMove);
        } else if (gSystem.keyRow == kSysRowDiscard) {
            gSystem.state = kSysInside;
            MenuSfx(kMenuSfxMove);
        } else if (gSystem.keyRow == kSysRowDefaults) {
            SetDefaultKeys();
            gSystem.edit = gKeyMap;
        } else {
            MenuSfx(kSfxKeyRow);
            gSystem.state = kSysKeyChosen;
        }
        break;
    case kSysKeyChosen:
        gSystem.state = kSysKeyWaiting;
        // The Return that confirmed may still be down; CaptureKey ignores Return until it is
        // released, so it is not taken as the new key.
        gSystem.returnHeld = gInput.IsKeyDown(int(gKeyMap.k[kMenuKeyReturn])) != 0;
        MenuSfx(kMenuSfxMove);
        break;
    case kSysRefused: gSystem.state = kSysChoosing; break;
    default: break;
    }
}

void SystemMenuCancel() {
    if (gSystem.leaving) return;
    switch (gSystem.state) {
    case kSysChoosing:
        // Backs out of the page one level up; below the root the menu request is cleared, which
        // closes the menu.
        --gMenu.depth;
        SystemMenuLeave();
        if (gMenu.depth < kDepthRoot) gMenuRequest = 0;
        SetMenuHandlers(gMenu.depth);
        break;
    case kSysInside: gSystem.state = kSysChoosing; break;
    case kSysAsking: gSystem.state = kSysInside; break;
    // Cancel in the key list only moves to Discard; a confirm is still needed to leave.
    case kSysKeyList: gSystem.keyRow = kSysRowDiscard; break;
    // A chosen key row waits for its confirm, and a key that is awaited
    // (Esc and right Ctrl are keys to capture) for the key or Backspace.
    case kSysKeyChosen:
    case kSysKeyWaiting: break;
    case kSysRefused: gSystem.state = kSysChoosing; break;
    default: break;
    }
}

void SystemKeyDown() { VerticalKey(+1, false); }
void SystemKeyUp() { VerticalKey(-1, false); }
void SystemKeyPageDown() { VerticalKey(+1, true); }
void SystemKeyPageUp() { VerticalKey(-1, true); }
void SystemKeyLeft() { SideKey(-1); }
void SystemKeyRight() { SideKey(+1); }

// Runs once per frame for the mouse. A right click anywhere acts as cancel; while a key is awaited
// it first presses Backspace, which CaptureKey takes as leaving a row that holds a key unchanged.
void SystemMenuFrame() {
    if (gSystem.leaving) return;
    const int32_t x = gKeyInput.mouseX, y = gKeyInput.mouseY;
    const bool click = (gMenu.mouseButtons & kMouseLeftClick) != 0;
    if (gMenu.mouseButtons & kMouseRightClick) {
        if (gSystem.state == kSysKeyWaiting) gInput.PressKey(kScanBackspace);
        SystemMenuCancel();
        return;
    }
    if (gSystem.state == kSysRefused) {
        if (click) SystemMenuConfirm();
        return;
    }
    // The entry bar answers in every state, a chosen or awaited key row's
    // too (the edit copy is left as it is, not applied).
    EntryBarMouse(x, y);
    // A chosen or awaited key row takes no other mouse input.
    if (gSystem.state == kSysKeyWaiting || gSystem.state == kSysKeyChosen) return;
    if (gSystem.state == kSysKeyList) {
        KeyListMouse(x, y, click);
    } else if (gSystem.state == kSysInside && gSystem.entry == kSysSettings) {
        SettingsMouse(x, y, click);
    } else if (gSystem.state == kSysInside && gSystem.entry == kSysLeave) {
        if (In(x, 477, 583) && In(y, 105, 155)) {
            // Leave rows are 26 pixels tall from y 105: y 105..129 is row 0 and 130..155 is row 1.
            // Hovering picks the row, and a click confirms it.
            gSystem.row = std::min((y - 104) / 26, 1);
            if (click) SystemMenuConfirm();
        }
    } else if (gSystem.state == kSysAsking) {
        if (In(x, 484, 614) && In(y, 225, 253)) {
            // x 484..548 is Yes (0) and 549..614 is No (1).
            gSystem.leaveChoice = std::min((x - 483) / 66, 1);
            if (click) SystemMenuConfirm();
        }
    }
    if (gSystem.entry == kSysRecords && (gSystem.state == kSysInside || gSystem.state == kSysAsking))
        RecordsBarMouse(x, y);
}

// Scan codes in this fixed list cannot be bound; CaptureKey refuses them with a double sound.
bool IsReservedKey(int code) {
    static constexpr int kReserved[] = {0x3A, 0x45, 0x46, 0x43, 0x44, 0x57, 0x58, 0x64,
                                        0x65, 0x66, 0xB7, 0xDB, 0xDC, 0xDD, 0x19};
    return std::find(std::begin(kReserved), std::end(kReserved), code) != std::end(kReserved);
}

// Runs each frame while a key row awaits its key, with key the first key down, or 0 when none is.
void CaptureKey(int key) {
    if (gSystem.keyRow < 0 || gSystem.keyRow >= kSysKeyRows) {
        gSystem.state = kSysKeyList;
        return;
    }
    uint32_t& slot = gSystem.edit.k[kSysRowSlot[gSystem.keyRow]];
    // Backspace gives up on a row that already holds a key and leaves it as it was; for an empty
    // row this test does not apply.
    if (gInput.IsKeyDown(kScanBackspace) && slot != kNoKey) {
        gSystem.state = kSysKeyList;
        MenuSfx(kSfxRefused);
        return;
    }
    // After a swap one step is skipped, so the key just pressed is not handled again at once.
    if (gSystem.swapLatch) {
        gSystem.swapLatch = false;
        return;
    }
    const int returnKey = int(gKeyMap.k[kMenuKeyReturn]);
    // Return counts only after it has been released since the confirm; releasing it clears
    // returnHeld until the next confirm sets it.
    if (!gInput.IsKeyDown(returnKey)) gSystem.returnHeld = false;
    if (key == returnKey && gSystem.returnHeld) return;
    // Pressing the key the row already holds returns to the list with nothing changed.
    if (key != 0 && uint32_t(key) == slot) {
        gSystem.state = kSysKeyList;
        return;
    }
    // With no key the row keeps waiting; a reserved key plays two refusal sounds and also keeps
    // waiting.
    if (key == 0 || IsReservedKey(key)) {
        if (key != 0) {
            MenuSfx(kSfxBadKey);
            MenuSfx(kSfxBadKey);
        }
        return;
    }
    int other = -1;
    // A key held by another row moves here: that row is emptied and this row takes the key.
    // Waiting then passes to the emptied row, so it needs a key of its own before the list
    // returns.
    if (KeyHeldByRow(key, &other)) {
        gSystem.edit.k[kSysRowSlot[other]] = kNoKey;
        slot = uint32_t(key);
        gSystem.keyRow = other;
        gSystem.swapLatch = true;
        MenuSfx(kSfxSwap);
        return;
    }
    // A free key is bound and the list returns.
    slot = uint32_t(key);
    gSystem.state = kSysKeyList;
    MenuSfx(kSfxRefused);
}

// The fade and the capture exclude each other: while leaving, no key is captured.
void StepSystemMenu() {
    if (gSystem.leaving) {
        StepLeaving();
        return;
    }
    if (gSystem.state == kSysKeyWaiting) CaptureKey(gInput.FirstKeyDown());
}

void DrawSystemMenuPage() {
    StepSystemMenu();
    // Draws nothing once the request is cleared or set to the title, as FinishLeaving does or as
    // cancel below the root does.
    if (gMenuRequest == 0 || gMenuRequest == kTitleRequest) return;
    static const char* const kEntries[5] = {kTextSave, kTextLoad, kTextRecords, kTextSettings, kTextLeave};
    // The entry bar's 60-pixel columns match EntryBarMouse's.
    Glow(213 + 60 * gSystem.entry, 59, 60, 21);
    for (int e = 0; e < 5; ++e) Entry(222 + 60 * e, 60, kEntries[e], e == gSystem.entry);
    if (gSystem.state == kSysRefused) {
        Text(300, 240, kTextCannotSave);
        return;
    }
    if (gSystem.state == kSysChoosing) return;
    switch (gSystem.entry) {
    case kSysRecords: DrawRecords(); break;
    case kSysSettings:
        // The key-list states from kSysKeyList on draw the key list; refused has already returned
        // above.
        if (gSystem.state >= kSysKeyList) DrawKeyList();
        else DrawSettings();
        break;
    case kSysLeave: DrawLeave(); break;
    default: break;
    }
}

// Returns either a fixed name or buffer filled with text, so the result is valid only while buffer
// is. Named keys are looked up first, then letters: a row's scan codes run on from its start, so
// 0x10 is Q and 0x1E is A, and the home row's tenth code finds the string's end and is skipped.
// Codes 0x02..0x0A are the digits 1..9 and 0x0B is 0. kNoKey shows as "--", and any other code
// shows as hex, 0x37 as "0x37".
const char* KeyName(uint32_t code, char* buffer, int size) {
    static const struct {
        uint32_t code;
        const char* name;
    } kNames[] = {
        {0x01, "Esc"},   {0x0E, "BackSpace"}, {0x0F, "Tab"},    {0x1C, "Enter"},  {0x1D, "LCtrl"},  {0x2A, "LShift"},
        {0x36, "RShift"}, {0x38, "LAlt"},    {0x39, "Space"},  {0x3B, "F1"},     {0x3C, "F2"},     {0x3D, "F3"},
        {0x3E, "F4"},    {0x3F, "F5"},       {0x40, "F6"},     {0x41, "F7"},     {0x42, "F8"},     {0x9D, "RCtrl"},
        {0xB8, "RAlt"},  {0xC7, "Home"},     {0xC8, "Up"},     {0xC9, "PgUp"},   {0xCB, "Left"},   {0xCD, "Right"},
        {0xCF, "End"},   {0xD0, "Down"},     {0xD1, "PgDn"},   {0xD2, "Insert"}, {0xD3, "Delete"},
    };
    static const char kRows[3][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr uint32_t kRowStart[3] = {0x10, 0x1E, 0x2C};
    for (const auto& n : kNames)
        if (n.code == code) return n.name;
    for (int r = 0; r < 3; ++r)
        if (code >= kRowStart[r] && code < kRowStart[r] + 10 && kRows[r][code - kRowStart[r]] != 0) {
            std::snprintf(buffer, size_t(size), "%c", kRows[r][code - kRowStart[r]]);
            return buffer;
        }
    if (code >= 0x02 && code <= 0x0B) {
        std::snprintf(buffer, size_t(size), "%c", code == 0x0B ? '0' : char('1' + code - 0x02));
        return buffer;
    }
    if (code == kNoKey) return "--";
    std::snprintf(buffer, size_t(size), "0x%02X", unsigned(code));
    return buffer;
}

// Value-initialises every field, clearing the records and the edit copy.
void ResetSystemMenu() { gSystem = SystemMenu{}; }
