// The book's model: the tables made on entry, the category lists, the card
// and its estimates, the keys and the mouse. The drawing is book_draw.cpp.
#include "menu/book/book.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/errorbox.h"
#include "base/random.h"
#include "base/settings.h"
#include "media/sound_bank.h"
#include "menu/book/book_texts.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/menu_pages.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"

Book gBook;

namespace {

// Background value while the book is open; BookLeave puts back the page's own, pageIndex + 41.
constexpr int kBookPanelQq = 50;
// How long an arrow stays lit after a move; BookFrame counts this down once per frame.
constexpr uint32_t kArrowFlashFrames = 4;
constexpr char kUnknownLine[] = "????";
constexpr char kUnknownSkills[] = "????????????";


// Kinds from kBookNoType upward collapse into it, so such creatures are treated like unreadable
// ones.
uint8_t TypeByte(uint16_t type) { return type < kBookNoType ? uint8_t(type) : kBookNoType; }

BookRow* RowOf(uint16_t id) {
    for (int i = 0; i < gBook.rowCount; ++i)
        if (gBook.rows[i].id == id) return &gBook.rows[i];
    return nullptr;
}

void Line(int n, const char* text) { std::snprintf(gBook.lines[n], kBookLineBytes, "%s", text); }

// The names of the creature's three skills, each once.
void SkillLines() {
    // Word offsets of the three skill ids in the record; an id of 0 is an empty skill.
    static constexpr size_t kSkillWords[3] = {108, 112, 116};
    int line = 9;
    for (size_t at : kSkillWords) {
        const uint16_t id = ObjWordAt(gBook.card.obj, at);
        if (id == 0) continue;
        ObjRecord skill{};
        const bool read = ReadObjRecord(&skill, id) != 0;
        FreeRecordText(&skill);
        if (!read) continue;
        char name[kBookLineBytes];
        CopyBig5Bounded(name, sizeof name, skill.name);
        bool seen = false;
        for (int l = 9; l < line; ++l) seen = seen || std::strcmp(gBook.lines[l], name) == 0;
        if (!seen) Line(line++, name);
    }
}

// Callers pass flash 0 for moves up and 1 for moves down; the card is then reread for the new
// cursor.
void MoveCursor(void (*move)(ListState*), int flash) {
    move(&gBook.win);
    gBook.arrowFlash[flash] = kArrowFlashFrames;
    ReadBookItems();
    MenuSfx(kMenuSfxMove);
}

void ChangeCategory(int32_t to) {
    // Clamped, not wrapped: going left on the first category rebuilds the same list with the
    // window back at its start.
    gBook.category = std::clamp(to, 0, kBookCategories - 1);
    BuildBookCategory();
    ReadBookItems();
    MenuSfx(kMenuSfxMove);
}

void PageDown(ListState* s) { ListPageDown(s, kBookWindow); }
void PageUp(ListState* s) { ListPageUp(s, kBookWindow); }

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
} // namespace

// Two weighted sums over the set skill words, each multiplied by the level and capped at 0xFFFF.
// Example: level 10 with words 108, 116 and 120 set gives out[0] = 10 x (2+5) = 70 and out[1] = 10
// x 3 = 30.
void BookContractValues(const ObjRecord& object, uint16_t out[2]) {
    static constexpr struct {
        size_t at;
        int weight, value;
    } kWeights[] = {{108, 2, 0}, {112, 3, 0}, {116, 5, 0}, {128, 2, 0}, {132, 4, 0}, {120, 3, 1}, {124, 5, 1}};
    int sum[2] = {};
    for (const auto& w : kWeights)
        if (ObjWordAt(object, w.at) != 0) sum[w.value] += w.weight;
    for (int v = 0; v < 2; ++v) out[v] = uint16_t(std::min(int(ObjLevel(object)) * sum[v], 0xFFFF));
}

// d is how far knowledge falls short of threshold. At 0 or less the exact value shows. At 1 or 2
// the value is moved by Random(spread) less half the spread, then clamped to 0..maximum. At 3 or
// more only question marks show.
void FormatEstimate(char* text, size_t size, const char* label, int knowledge, int threshold, int value, int maximum) {
    const int d = threshold - knowledge;
    if (d < 1) {
        std::snprintf(text, size, kTextEstimateExact, label, value);
    } else if (d <= 2) {
        // Example: value 250 takes base 100. One short divides it by 2, giving spread 50; two
        // short keeps 100, so nearer knowledge strays less.
        const int spread = (value <= 100 ? 10 : value <= 1000 ? 100 : 1000) / (3 - d);
        const int shown = std::clamp(value + Random(spread) - spread / 2, 0, maximum);
        std::snprintf(text, size, d == 1 ? kTextEstimateNear : kTextEstimateVague, label, shown);
    } else {
        std::snprintf(text, size, "%4s   ???", label);
    }
}

void BuildBookCategory() {
    const uint8_t type = kBookCategoryType[std::clamp(gBook.category, 0, kBookCategories - 1)];
    gBook.rowCount = 0;
    // Rows are every creature of the category's type in id order, known or not, up to
    // kBookRowsMax. Unknown ones keep an empty name and knowledge 0.
    for (int id = kBookFirstId; id <= kBookLastId && gBook.rowCount < kBookRowsMax; ++id)
        if (gBook.type[id] == type) gBook.rows[gBook.rowCount++] = BookRow{uint16_t(id), {}, 0};
    // One box of each kind at most: a missing table must not raise one box
    // for every creature the party knows.
    bool unreadableShown = false, wrongShown = false;
    for (int id = kBookFirstId; id <= kBookLastId; ++id) {
        // Only known creatures are read: those of this type, and no-type ones, which raise the
        // unreadable box.
        if (gBook.knowledge[id] == 0 || (gBook.type[id] != type && gBook.type[id] != kBookNoType)) continue;
        ObjRecord object{};
        const bool read = gBook.type[id] != kBookNoType && ReadObjRecord(&object, uint32_t(id)) != 0;
        if (!read) {
            FreeRecordText(&object);
            if (!unreadableShown) ObjErrorBox(kTextBookCaption, kTextBookUnreadable, id);
            unreadableShown = true;
            continue;
        }
        BookRow* row = RowOf(uint16_t(id));
        if (!row) {
            // A known creature past the category's 64 rows.
            if (!wrongShown) ErrorBox(kTextBookCaption, kTextBookWrongData, id);
            wrongShown = true;
        } else {
            CopyBig5Bounded(row->name, sizeof row->name, object.name);
            row->knowledge = gBook.knowledge[id];
        }
        FreeRecordText(&object);
    }
    gBook.win = ListState{gBook.rowCount, 0, 0, 0};
    CountBookRows();
}

int CountBookRows() {
    // Rows left below the top, at most kBookWindow and never negative. For example, 20 rows with
    // top 15 show 5 if the window holds that many.
    gBook.win.shown = std::clamp(gBook.rowCount - gBook.win.top, 0, kBookWindow);
    return gBook.win.shown;
}

const BookRow* BookTopPointer() {
    // The cursor counts from the window's top; the result is null when the list is empty or the
    // cursor is past its end.
    const int index = gBook.win.top + gBook.win.cursor;
    return index >= 0 && index < gBook.rowCount ? &gBook.rows[index] : nullptr;
}

void ReadBookItems() {
    FreeRecordText(&gBook.card.obj);
    gBook.card = ItemRecord{};
    gBook.contract[0] = gBook.contract[1] = 0;
    const BookRow* row = BookTopPointer();
    if (!row) {
        for (auto& line : gBook.lines) line[0] = 0;
        return;
    }
    gBook.card.id = row->id;
    gBook.card.count = 1;
    // A failed read shows a box, but the card is still drawn from whatever the record holds.
    if (!ReadObjRecord(&gBook.card.obj, row->id)) ObjErrorBox(kTextBookCardCaption, kTextBookNoObject, int(row->id));
    // This must come before DrawMonsterCard, which shows contract[0] and contract[1] as the spirit
    // and stamina lines.
    BookContractValues(gBook.card.obj, gBook.contract);
    DrawMonsterCard(row->knowledge);
}

void DrawMonsterCard(int k) {
    const ObjRecord& o = gBook.card.obj;
    char text[kBookLineBytes];
    const uint16_t type = o.kind;
    // Knowledge k opens the card in stages: 1 shows the type, 2 the level, 3 the name. Each number
    // then shows at its own threshold, and 19 shows the skills.
    Line(0, k >= 1 && type < std::size(kBookTypeNames) ? kBookTypeNames[type] : kUnknownLine);
    std::snprintf(text, sizeof text, kTextBookLevel, int(ObjLevel(o)));
    Line(1, k >= 2 ? text : kTextBookLevelUnknown);
    char name[kBookNameBytes];
    CopyBig5Bounded(name, sizeof name, o.name);
    std::snprintf(text, sizeof text, "%-12s", name);
    Line(2, k >= 3 ? text : kUnknownLine);
    const struct {
        const char* label;
        int threshold;
        int value;
        int maximum;
    } numbers[6] = {
        {kTextLife, 5, int(std::min<uint32_t>(ObjLife(o), 9999)), 9999},
        {kTextSpirit, 8, std::min(int(gBook.contract[0]), 9999), 9999},
        {kTextStamina, 10, std::min(int(gBook.contract[1]), 9999), 9999},
        {kTextAttackLabel, 13, std::min(int(ObjAttack(o)), 999), 999},
        {kTextDefenceLabel, 16, std::min(int(ObjDefence(o)), 999), 999},
        {kTextAgilityLabel, 18, std::min(int(ObjAgility(o)), 999), 999},
    };
    for (int i = 0; i < 6; ++i)
        FormatEstimate(gBook.lines[3 + i], kBookLineBytes, numbers[i].label, k, numbers[i].threshold, numbers[i].value,
                       numbers[i].maximum);
    // Skill lines are blanked first, so a card with fewer skills keeps no text from the previous
    // card.
    for (int l = 9; l < kBookCardLines; ++l) gBook.lines[l][0] = 0;
    if (k >= 19) SkillLines();
    else Line(9, kUnknownSkills);
}

void BookEnter() {
    ResetBook();
    gBook.open = true;
    for (int id = kBookFirstId; id <= kBookLastId; ++id) {
        ObjRecord object{};
        // Each id's type is read once here; building a category later uses this table to choose
        // its rows.
        gBook.type[id] = ReadObjRecord(&object, uint32_t(id)) ? TypeByte(object.kind) : kBookNoType;
        FreeRecordText(&object);
        // The count in the fame list, clamped to 0..255 so it fits the byte.
        gBook.knowledge[id] = uint8_t(std::clamp(GetCount(&gFameList2, uint16_t(id)), 0, 255));
    }
    gBook.type[0] = kBookNoType;
    ResetActRecord(&gBook.pictureAct);
    // The category must be built before the card, because the card reads the row under the cursor.
    BuildBookCategory();
    gMenu.acts.background.qq = kBookPanelQq;
    ReadBookItems();
}

void BookLeave() {
    // ResetBook clears open, so a second leave does nothing.
    if (!gBook.open) return;
    ResetBook();
    // The page under the book shows its own background again.
    gMenu.acts.background.qq = gMenu.pageIndex + 41;
}

void BookCancel() {
    if (gMenu.depth < kDepthBookOverItems) return;
    gMenu.depth = kDepthPage;
    BookLeave();
}

void BookDown() { MoveCursor(ListCursorDown, 1); }
void BookUp() { MoveCursor(ListCursorUp, 0); }
void BookPageDown() { MoveCursor(PageDown, 1); }
void BookPageUp() { MoveCursor(PageUp, 0); }
void BookLeft() { ChangeCategory(gBook.category - 1); }
void BookRight() { ChangeCategory(gBook.category + 1); }
void BookKey2() {
    BookRight();
    MenuSfx(kMenuSfxMove);
}

void BookFrame() {
    for (uint32_t& f : gBook.arrowFlash)
        if (f > 0) --f;
    const uint32_t buttons = gMenu.mouseButtons;
    // A right click closes the book and skips any left click in the same frame.
    if (buttons & kMouseRightClick) {
        BookCancel();
        return;
    }
    if (!(buttons & kMouseLeftClick)) return;
    const int32_t x = gKeyInput.mouseX, y = gKeyInput.mouseY;
    if (In(x, 19, 202) && In(y, 95, 453)) {
        // Rows are 24 px tall from y 95: 95..117 is row 0 and 118..141 is row 1. Rows past the
        // shown ones are ignored.
        const int row = (y - 94) / 24;
        if (row >= gBook.win.shown) return;
        gBook.win.cursor = row;
        ReadBookItems();
        MenuSfx(kMenuSfxMove);
    } else if (In(x, 11, 205) && In(y, 61, 77)) {
        // The current category's picture stands at 86..125; the others
        // 40 px apart on each side of it.
        if (x < 86) BookLeft();
        else if (x >= 126) BookRight();
    } else if (In(x, 204, 220) && gBook.rowCount > kBookWindow) {
        // The arrows respond only when the list is longer than the window.
        if (In(y, 80, 96)) BookPageUp();
        else if (In(y, 448, 466)) BookPageDown();
    }
}

void ResetBook() {
    FreeRecordText(&gBook.card.obj);
    // The record text is released first, because the fresh Book replaces the record that holds it.
    gBook = Book{};
}

void RegisterBookPage() {
    MenuPage page{};
    page.firstId = 66;
    page.lastId = 71;
    page.enter = BookEnter;
    page.leave = BookLeave;
    page.draw = DrawBookPage;
    page.slots.frame = BookFrame;
    page.slots.cancel = BookCancel;
    // Keys 2 and 10 both step to the next category.
    page.slots.key2 = BookKey2;
    page.slots.key10 = BookKey2;
    page.slots.down = BookDown;
    page.slots.up = BookUp;
    page.slots.pageDown = BookPageDown;
    page.slots.pageUp = BookPageUp;
    page.slots.left = BookLeft;
    page.slots.right = BookRight;
    page.slots.draw = DrawBookPage;
    RegisterMenuPage(kPageBook, page);
}
