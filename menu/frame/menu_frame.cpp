/*
 * Runs the menu frame by frame. MenuFrame opens a pending request, reads the mouse and keys
 * through the installed handler slots, and renders. Pages register into a registry;
 * InitMenuPageTables copies the registered root pages into gMenu.pages, and SetMenuHandlers
 * installs into the global gMenuOn* pointers one set of slots chosen by gMenu.depth: the root icon
 * bar, the title page, or the family of gMenu.pageId. MenuInput and RenderMenu call only those
 * pointers, so the installed slots decide what every key, click and draw does. Cancel lowers the
 * depth, and dropping below the root clears gMenuRequest, after which nothing more is rendered.
 */
#include "menu/frame/menu_frame.h"

#include <cstring>

#include "base/input.h"
#include "base/settings.h"
#include "draw/colour_ops.h"
#include "draw/display.h"
#include "draw/draw_kernel.h"
#include "draw/pic_number.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "media/sound_bank.h"
#include "menu/frame/status_panel.h"
#include "menu/menu_services.h"
#include "world/map/map_effects.h"
#include "world/story_flags.h"
#include "world/talk_state.h"
#include "world/walk/key_state.h"

MenuState gMenu;
uint32_t gMenuStatus;
MenuHandler gMenuOnPreFrame, gMenuOnFrame, gMenuOnCancel, gMenuOnKey2, gMenuOnKey10, gMenuOnDown, gMenuOnUp,
    gMenuOnPageDown, gMenuOnPageUp, gMenuOnLeft, gMenuOnRight, gMenuOnConfirm, gMenuOnDraw;

namespace {

constexpr int kSfxOpen = 187;
constexpr int kSfxMove = 139;
constexpr int kFirstPageId = 30;
constexpr int kEquipPageId = 36;
// After Ctrl cancels, it is ignored for this many frames.
constexpr int kCancelLockFrames = 6;
constexpr int kFlagPartyFirst = 30;
constexpr int kFlagSpiritPreview = 73;
constexpr int kFlagNoSilver = 81;
constexpr int kCursorMenu = 13;
constexpr uint16_t kMenuPack = 9002;
constexpr uint16_t kTitlePack = 9003;
// The fade brightens every pixel of a 640×480 back buffer.
constexpr int kScreenPixels = 640 * 480;

// What the pages registered; the page tables are copied from it.
struct Registry {
    MenuPage root[kRootPageCount];
    bool rootSet[kRootPageCount];
    MenuPage title;
    bool titleSet;
    SaveScreenEntry saveScreen;
};
Registry gRegistry;

MenuPage* TableEntry(int32_t index) {
    // Indices outside the root range give null, so enter and leave calls for them do nothing.
    if (index < kFirstRootPage || index > kLastRootPage) return nullptr;
    return &gMenu.pages[index - kFirstRootPage];
}

void CallPageEnter(int32_t index) {
    if (const MenuPage* p = TableEntry(index); p && p->enter) p->enter();
}
void CallPageLeave(int32_t index) {
    if (const MenuPage* p = TableEntry(index); p && p->leave) p->leave();
}

// Installed slots are never null; MenuNothing stands in. Only gMenuOnPreFrame may be null, and
// Call skips it.
MenuHandler OrNothing(MenuHandler h) { return h ? h : MenuNothing; }

// A slot is read when it is called: a handler that changes the slots acts
// on the slots called after it. A slot never installed does nothing.
void Call(MenuHandler h) {
    if (h) h();
}

void InstallSlots(const MenuSlots& s) {
    gMenuOnFrame = OrNothing(s.frame);
    gMenuOnCancel = OrNothing(s.cancel);
    gMenuOnKey2 = OrNothing(s.key2);
    gMenuOnKey10 = OrNothing(s.key10);
    gMenuOnDown = OrNothing(s.down);
    gMenuOnUp = OrNothing(s.up);
    gMenuOnPageDown = OrNothing(s.pageDown);
    gMenuOnPageUp = OrNothing(s.pageUp);
    gMenuOnLeft = OrNothing(s.left);
    gMenuOnRight = OrNothing(s.right);
    gMenuOnConfirm = OrNothing(s.confirm);
    gMenuOnDraw = OrNothing(s.draw);
}

void InstallRootSlots() {
    // At the root the pre-frame slot is the bar's mouse handler, and only cancel, left, right,
    // confirm and draw do anything.
    gMenuOnPreFrame = RootMenuMouse;
    MenuSlots s{};
    s.cancel = RootMenuCancel;
    s.left = RootMenuLeft;
    s.right = RootMenuRight;
    s.confirm = RootMenuConfirm;
    s.draw = RootMenuDraw;
    InstallSlots(s);
}

// The family of a page id at depth 2, or null.
const MenuPage* FamilyOf(int32_t pageId) {
    for (const MenuPage& p : gMenu.pages)
        if ((p.firstId || p.lastId) && pageId >= p.firstId && pageId <= p.lastId) return &p;
    return nullptr;
}

void SetAct(ActRecord* r, int act, int qq) {
    r->act = act;
    r->qq = qq;
}

void ResetActs() {
    MenuActs& a = gMenu.acts;
    ActRecord* all[] = {&a.background, &a.barTop, &a.barBottom, &a.iconBar, &a.iconCursor, &a.panelBack,
                        &a.spiritBack, &a.spirit, &a.barTrack, &a.barThumb};
    for (ActRecord* r : all) ResetActRecord(r);
    // Each of the four members gets its portrait, tab and back picture, always reset before being
    // set.
    for (int i = 0; i < 4; ++i) {
        for (ActRecord* r : {&a.portrait[i], &a.tab[i], &a.memberBack[i]}) ResetActRecord(r);
        SetAct(&a.portrait[i], kMenuPack, 8 + i);
        SetAct(&a.tab[i], kMenuPack, 92 + i);
        SetAct(&a.memberBack[i], kMenuPack, 72 + i);
    }
    SetAct(&a.background, kMenuPack, 52);
    SetAct(&a.barTop, kMenuPack, 26);
    SetAct(&a.barBottom, kMenuPack, 27);
    SetAct(&a.iconBar, kMenuPack, 2);
    SetAct(&a.iconCursor, kMenuPack, 16);
    SetAct(&a.panelBack, kMenuPack, 1);
    SetAct(&a.spiritBack, kMenuPack, 91);
    SetAct(&a.spirit, 9011, 0);
    SetAct(&a.barTrack, kMenuPack, 28);
    SetAct(&a.barThumb, kMenuPack, 29);
}

// The menu's own acts for a map menu (kinds 0..2) or the title.
void SetMapMenuActs() {
    MenuActs& a = gMenu.acts;
    SetAct(&a.background, kMenuPack, 52);
    SetAct(&a.barTop, kMenuPack, 26);
    SetAct(&a.barBottom, kMenuPack, 27);
    for (int i = 0; i < 4; ++i) SetAct(&a.portrait[i], kMenuPack, 8 + i);
}

void SetTitleActs() {
    MenuActs& a = gMenu.acts;
    for (int i = 0; i < 4; ++i) {
        a.portrait[i] = ActRecord{};
        ResetActRecord(&a.portrait[i]);
        SetAct(&a.portrait[i], kTitlePack, 44 + i);
    }
    // The title changes only the background's qq and keeps its act.
    a.background.qq = 78;
}

void OpenRequestedMenu(uint32_t kind) {
    CollectParty();
    gMenu.lastMouseX = gMenu.lastMouseY = -1;
    if (kind <= kMenuShop) {
        gSaveLoadKind = 0;
        SetMapMenuActs();
        // Without the equip-now bit the menu opens at the root bar. With it, the equipment page
        // opens directly at page depth with its enter run, the pre-frame cleared so the bar's
        // mouse does not act, and its frame slot taken from the table.
        if (!(gMenuRequest & kMenuEquipNow)) {
            OpenMenuPage(kFirstPageId, kDepthRoot);
        } else {
            OpenMenuPage(kEquipPageId, kDepthPage);
            CallPageEnter(gMenu.pageIndex);
            gMenuOnPreFrame = nullptr;
            const MenuPage* equip = TableEntry(kPageEquip);
            gMenuOnFrame = OrNothing(equip ? equip->slots.frame : nullptr);
            // The equipment page tells the shop's visit by bit 29; the shop
            // writes it together with bit 30, and a request that only has
            // bit 30 came from the shop's path too.
            gMenuRequest |= kMenuFromShop;
        }
        MenuSfx(kSfxOpen);
    } else if (kind == kMenuTitle || kind == kMenuTitleLast) {
        ClearTswCache();
        SetTitleActs();
        OpenMenuPage(kind == kMenuTitle ? 0 : 3, kDepthTitle);
    } else if (kind == kMenuTitle + 1 || kind == kMenuTitle + 2) {
        ClearTswCache();
        OpenMenuPage(kind == kMenuTitle + 1 ? 1 : 2, kDepthTitle);
    }
    // MenuFrame increments frameCount before rendering, so the first render sees kMenuOpeningFrame
    // and starts the panel fully slid.
    gMenu.frameCount = kMenuOpeningFrame - 1;
    // The pending and equip-now bits are cleared so one request opens the menu only once.
    gMenuRequest &= ~(kMenuPending | kMenuEquipNow);
    gMenuStatus = 0;
}

uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>(MakeColour(r, g, b)); }

bool SlidingOut() {
    // The panel slides out on the refine page at page depth or deeper while the spirit preview
    // flag is set, and on the item page once the book covers it.
    return (gMenu.pageIndex == kPageRefine && gMenu.depth >= kDepthPage && IsFlag(kFlagSpiritPreview)) ||
           (gMenu.pageIndex == kPageItem && gMenu.depth >= kDepthBookOverItems);
}

int PanelMode() {
    // The mode handed to the status panel is 2 on the equipment page, 3 on the feeding page, and 1
    // at the root and on every other page.
    if (gMenu.depth == kDepthRoot) return 1;
    switch (gMenu.pageIndex) {
    case kPageEquip: return 2;
    case kPageFeed: return 3;
    default: return 1;
    }
}

void DrawPanelAndBar() {
    MenuActs& a = gMenu.acts;
    if (!SlidingOut()) {
        DrawMemberTab();
        DrawActData(&a.panelBack, -gMenu.panelSlide, 0);
        DrawStatusPanel(gMenu.panelSlide, PanelMode());
        return;
    }
    // While sliding out the offset doubles from at least 1 each frame (1, 2, 4, …) up to
    // kPanelSlideMax; otherwise RenderMenu halves it each frame, which slides the panel back in.
    int32_t slide = gMenu.panelSlide == 0 ? 1 : gMenu.panelSlide;
    DrawActData(&a.panelBack, -slide, 0);
    DrawStatusPanel(slide, 2);
    slide *= 2;
    gMenu.panelSlide = slide > kPanelSlideMax ? kPanelSlideMax : slide;
}

void RememberMouse() {
    gMenu.lastMouseX = gKeyInput.mouseX;
    gMenu.lastMouseY = gKeyInput.mouseY;
}

void PresentMenu(uint16_t* pixels) {
    UnlockBackBuffer(gBackBuffer, pixels);
    gDisplay.Blt(gBackBuffer);
    RememberMouse();
    // The page shown is remembered after the frame is presented.
    gMenu.lastPageIndex = gMenu.pageIndex;
}
} // namespace

void MenuNothing() {}

void RegisterMenuPage(int index, const MenuPage& page) {
    // The title page is stored apart from the root pages.
    if (index == kPageTitle) {
        gRegistry.title = page;
        gRegistry.titleSet = true;
        return;
    }
    // Indices outside the root range are ignored.
    if (index < kFirstRootPage || index > kLastRootPage) return;
    gRegistry.root[index - kFirstRootPage] = page;
    gRegistry.rootSet[index - kFirstRootPage] = true;
}

const MenuPage* RegisteredMenuPage(int index) {
    if (index == kPageTitle) return gRegistry.titleSet ? &gRegistry.title : nullptr;
    if (index < kFirstRootPage || index > kLastRootPage) return nullptr;
    return gRegistry.rootSet[index - kFirstRootPage] ? &gRegistry.root[index - kFirstRootPage] : nullptr;
}

void ClearMenuPages() { gRegistry = Registry{}; }

void RegisterSaveScreen(const SaveScreenEntry& entry) { gRegistry.saveScreen = entry; }

void OpenSaveScreen(uint32_t kind, uint32_t page, uint32_t loading) {
    // Mode 3 puts the save screen over the menu; RenderMenu then leaves the presenting to it. Its
    // reset runs only if one was registered.
    gSaveLoadMode = 3;
    gSaveLoadKind = kind;
    gSaveLoadPage = page;
    gSaveLoadLoading = loading;
    if (gRegistry.saveScreen.reset) gRegistry.saveScreen.reset();
}

void SaveScreenNewGame() {
    gSaveLoadMode = 0;
    if (gRegistry.saveScreen.newGame) gRegistry.saveScreen.newGame();
}

void LeaveMenuFromPage() {
    // A page's leave is called only at a page depth, never at the title.
    if (gMenu.depth >= kDepthPage && gMenu.depth != kDepthTitle) CallPageLeave(gMenu.pageIndex);
    gMenuRequest = 0;
}

// Six ids make one page family; for example, id 30 gives 11, ids 36..41 give 12 and id 54 gives
// 15.
int32_t PageIndexOf(int32_t pageId) { return 11 + (pageId - kFirstPageId) / 6; }

void InitMenuPageTables() {
    // Unregistered entries are blanked so FamilyOf cannot match them.
    for (int i = 0; i < kRootPageCount; ++i) gMenu.pages[i] = gRegistry.rootSet[i] ? gRegistry.root[i] : MenuPage{};
}

void InitMenu() {
    gMenuStatus = 0;
    InitMenuPageTables();
    ResetActs();
}

void SetMenuHandlers(int32_t depth) {
    // Returning to the root copies the registered pages again before installing the bar's slots.
    if (depth == kDepthRoot) {
        InitMenuPageTables();
        InstallRootSlots();
    } else if (depth == kDepthTitle) {
        // With no title registered, nothing is installed and the previous slots stay.
        if (!gRegistry.titleSet) return;
        if (gRegistry.title.enter) gRegistry.title.enter();
        gMenuOnPreFrame = nullptr;
        InstallSlots(gRegistry.title.slots);
    } else if (depth == kDepthPage) {
        // Only the page slots change here; the pre-frame set at the root is kept, so the bar keeps
        // answering the mouse on a page. An id of no family leaves every slot as it was.
        if (const MenuPage* family = FamilyOf(gMenu.pageId)) InstallSlots(family->slots);
    }
}

void OpenMenuPage(int32_t pageId, int32_t depth) {
    gMenu.depth = depth;
    gMenu.member = kNoMember;
    gMenu.pageIndex = PageIndexOf(pageId);
    gMenu.pageId = gMenu.pageIdCopy[0] = gMenu.pageIdCopy[1] = pageId;
    SetMenuHandlers(depth);
    BuildPartyList();
    // The key that opened the page must not act on it as well.
    ClearKeyStates();
    gMenu.fade = 0;
    // Every font gets the menu's shadow colour and no text box.
    for (cTextFont* f : {&gFontLarge, &gFontMedium, &gFontSmall}) {
        f->SetTextShadow(Colour(6, 4, 3));
        f->SetTextColour(kNoTextBox);
    }
}

// A key counts as pressed only on its first held frame.
bool IsKeyPressed(int key) { return gKeyState[key].framesHeld == 1; }

bool IsKeyPressedOrRepeated(int key) {
    uint32_t held = gKeyState[key].framesHeld;
    // After seven frames a held key repeats on even counts: 8, 10 and 12 fire, while 9 does not.
    return held == 1 || (held > 7 && held % 2 == 0);
}

void MenuSfx(int id) { PlaySfx(id, int(gSfxVolume)); }

int IsKeyTriggered(int key) {
    if (key < 0 || key >= kGameKeys) return 0;
    uint32_t held = gKeyState[key].framesHeld;
    // This test waits past ten frames before repeating, and a key outside the game keys never
    // triggers.
    return (held == 1 || (held > 10 && held % 2 == 0)) ? 1 : 0;
}

void UpdateMenuMouse() {
    uint32_t bits = 0;
    const KeyState& left = gKeyState[kMenuKeyMouseLeft];
    const KeyState& right = gKeyState[kMenuKeyMouseRight];
    // Only the first held frame counts; a state of 1 is a single click and a state above 1 is a
    // double click.
    if (left.framesHeld == 1 && left.state == 1) bits |= kMouseLeftSingle;
    if (left.framesHeld == 1 && left.state > 1) bits |= kMouseLeftDouble;
    if (right.framesHeld == 1 && right.state == 1) bits |= kMouseRightSingle;
    if (right.framesHeld == 1 && right.state > 1) bits |= kMouseRightDouble;
    gMenu.mouseButtons = bits;
}

void MenuInput() {
    Call(gMenuOnPreFrame);
    Call(gMenuOnFrame);
    // Esc and Ctrl both cancel. Ctrl is then locked for six frames, so both pressed on the same
    // frame cancel twice.
    if (IsKeyPressed(kMenuKeyEsc)) Call(gMenuOnCancel);
    if (IsKeyPressed(kMenuKeyCtrl) && gMenu.cancelLock == 0) {
        Call(gMenuOnCancel);
        gMenu.cancelLock = kCancelLockFrames;
    }
    // The lock counts down every frame, held or not.
    if (gMenu.cancelLock > 0) --gMenu.cancelLock;
    if (IsKeyPressed(kMenuKeyShift)) Call(gMenuOnKey2);
    if (IsKeyPressed(kMenuKeyEnd)) Call(gMenuOnKey10);
    // Each slot is read when its key is tested: a handler that changes the
    // slots acts on the keys tested after it.
    if (IsKeyPressedOrRepeated(kMenuKeyDown)) Call(gMenuOnDown);
    if (IsKeyPressedOrRepeated(kMenuKeyUp)) Call(gMenuOnUp);
    if (IsKeyPressedOrRepeated(kMenuKeyPageDown)) Call(gMenuOnPageDown);
    if (IsKeyPressedOrRepeated(kMenuKeyPageUp)) Call(gMenuOnPageUp);
    if (IsKeyPressedOrRepeated(kMenuKeyLeft)) Call(gMenuOnLeft);
    if (IsKeyPressedOrRepeated(kMenuKeyRight)) Call(gMenuOnRight);
    // Space and Return together still confirm only once.
    if (IsKeyPressed(kMenuKeySpace) || IsKeyPressed(kMenuKeyReturn)) Call(gMenuOnConfirm);
}

void RenderMenu() {
    // The slide starts at its maximum on the opening frame and, unless the panel is sliding out,
    // halves every frame after that.
    if (gMenu.frameCount == kMenuOpeningFrame) gMenu.panelSlide = kPanelSlideMax;
    if (!SlidingOut()) gMenu.panelSlide >>= 1;
    uint16_t* pixels = LockBackBuffer(gBackBuffer);
    if (!pixels) return;
    if (gMenu.depth != kDepthTitle) {
        // The background is offset by the slide only during the first 75 frames.
        int32_t s = gMenu.frameCount < 75 ? gMenu.panelSlide : 0;
        // On the feeding page, while the spirit preview flag is set, the background stays
        // unshifted.
        if (gMenu.pageIndex == kPageFeed && IsFlag(kFlagSpiritPreview)) s = 0;
        DrawActData(&gMenu.acts.background, 180 + s, 0);
    }
    if (gMenu.depth != kDepthRoot) {
        Call(gMenuOnDraw);
        // If the page's draw closed the menu, the buffer is unlocked without being presented.
        if (gMenuRequest == 0) {
            UnlockBackBuffer(gBackBuffer, pixels);
            return;
        }
    }
    if (gSaveLoadKind != 0 && gSaveLoadMode != 0) {
        // The save screen runs over the menu and presents its own frame.
        UnlockBackBuffer(gBackBuffer, pixels);
        RememberMouse();
        return;
    }
    // The title and the book page draw no status panel or bar.
    if (gMenu.depth != kDepthTitle && gMenu.pageIndex != kPageBook) DrawPanelAndBar();
    if (!IsFlag(kFlagIdle)) DrawMenuCursor(kCursorMenu);
    // The number is drawn only at the root, and not while kFlagNoSilver is set.
    if (gMenu.depth == kDepthRoot && !IsFlag(kFlagNoSilver)) DrawPicNumber(636, 460, int32_t(gTalkVar[0]));
    if (gMenu.fade != 0) AddRgbToPixels(gBackPixels, kScreenPixels, gMenu.fade, gMenu.fade, gMenu.fade);
    DrawCaption();
    PresentMenu(pixels);
}

void MenuFrame() {
    // The request is opened before input is read, so the new page's slots handle this frame;
    // OpenMenuPage clears the key states first.
    if (gMenuRequest & kMenuPending) OpenRequestedMenu(gMenuRequest & kMenuKindMask);
    ++gMenu.frameCount;
    UpdateMenuMouse();
    MenuInput();
    // Input may close the menu; then nothing is rendered, and the saved bit of the status is
    // dropped.
    if (gMenuRequest != 0) RenderMenu();
    if (gMenuRequest == 0) gMenuStatus &= ~kMenuStatusSaved;
}

int CollectParty() {
    gMenu.partyCount = 0;
    for (int32_t& m : gMenu.party) m = -1;
    // Members are listed in flag order without gaps; for example, flags 30 and 32 set give party
    // {0, 2} with a count of 2.
    for (int m = 0; m < kMenuPartyMax; ++m)
        if (IsFlag(kFlagPartyFirst + m)) gMenu.party[gMenu.partyCount++] = m;
    return gMenu.partyCount;
}

// A row outside the shown rows gives -1.
int32_t PartyMember(int i) { return (i >= 0 && i < kMenuRowsShown) ? gMenu.party[i] : -1; }

int PartyCount() { return gMenu.partyCount; }

void BuildPartyList() {
    static constexpr uint16_t kRowY[kPanelRows] = {52, 182, 312, 442};
    for (int i = 0; i < kPanelRows; ++i) {
        PanelRow& r = gMenu.rows[i];
        r = PanelRow{};
        // 0xFFFF marks a row without a member.
        r.member = 0xFFFF;
        r.x = 14;
        r.y = kRowY[i];
        r.packs[0] = 9003;
        r.packs[1] = 9004;
        r.packs[2] = 9002;
    }
    int row = 0;
    for (int i = 0; i < kMenuRowsShown; ++i) {
        int32_t m = PartyMember(i);
        // Members fill the rows from the top, and the remaining rows stay empty.
        if (m >= 0) gMenu.rows[row++].member = uint16_t(m);
    }
}

// ---- Root icon bar ------------------------------------------------------------

void RootMenuLeft() {
    // The index never goes below the first root page.
    if (gMenu.pageIndex > kFirstRootPage) --gMenu.pageIndex;
    gMenu.acts.background.qq = gMenu.pageIndex + 41;
    // This inverts PageIndexOf: index 12 gives id 36, and PageIndexOf(36) gives back 12.
    gMenu.pageId = 6 * gMenu.pageIndex - 36;
    MenuSfx(kSfxMove);
}

void RootMenuRight() {
    if (gMenu.pageIndex < kPageSystem) ++gMenu.pageIndex;
    gMenu.acts.background.qq = gMenu.pageIndex + 41;
    gMenu.pageId = 6 * gMenu.pageIndex - 36;
    MenuSfx(kSfxMove);
}

void RootMenuConfirm() {
    gMenu.depth = kDepthPage;
    // The book page keeps the background it had.
    if (gMenu.pageIndex != kPageBook) gMenu.acts.background.qq = gMenu.pageIndex + 41;
    // The page's slots are installed before its enter runs.
    SetMenuHandlers(kDepthPage);
    CallPageEnter(gMenu.pageIndex);
    MenuSfx(kSfxOpen);
}

void RootMenuCancel() {
    --gMenu.depth;
    if (gMenu.depth < kDepthRoot) gMenuRequest = 0;
    SetMenuHandlers(gMenu.depth);
}

void RootMenuDraw() {}

void RootMenuMouse() {
    // The bar answers on every page opened from it, whatever the page's own
    // depth (the book over the item page included: the item page's leave
    // closes the book first), but not while the page finishes something it
    // must not be left in the middle of (the system menu's leave fade).
    if (gMenu.depth != kDepthRoot) {
        const MenuPage* page = TableEntry(gMenu.pageIndex);
        if (page && page->busy && page->busy()) return;
    }
    const int32_t x = gKeyInput.mouseX, y = gKeyInput.mouseY;
    // Only x from 221 to 629 is answered.
    if (x <= 220 || x >= 630) return;
    if ((gMenu.mouseButtons & kMouseLeftSingle) && y > 10 && y < 42) {
        // Each icon spans ten 7-pixel columns, and columns 0, 8 and 9 of each are gaps. For
        // example, x 300 gives c 11, so the index is set to 13; RootMenuLeft then lowers it to 12
        // and sets the background and page id for it before the page opens.
        int32_t c = (x - 220) / 7;
        if (c % 10 >= 1 && c % 10 <= 7) {
            if (gMenu.depth != kDepthRoot) CallPageLeave(gMenu.pageIndex);
            gMenu.pageIndex = c / 10 + 12;
            RootMenuLeft();
            RootMenuConfirm();
        }
    } else if ((gMenu.mouseButtons & kMouseRightClick) && gMenu.depth == kDepthRoot) {
        gKeyInput.mouseSuppress = 12;
        RootMenuCancel();
    }
}

void ResetMenuFrame() {
    // The registry is cleared too, so every page must register again.
    gMenu = MenuState{};
    gMenuStatus = 0;
    gRegistry = Registry{};
    gMenuOnPreFrame = nullptr;
    for (MenuHandler* slot : {&gMenuOnFrame, &gMenuOnCancel, &gMenuOnKey2, &gMenuOnKey10, &gMenuOnDown, &gMenuOnUp,
                              &gMenuOnPageDown, &gMenuOnPageUp, &gMenuOnLeft, &gMenuOnRight, &gMenuOnConfirm,
                              &gMenuOnDraw})
        *slot = MenuNothing;
    ResetActs();
}
