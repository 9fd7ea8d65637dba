/*
 * Runs the feeding page's state machine and its effect on the spirit record. BuildFeedList makes
 * one FeedEntry for each bag node whose kind is the category's type, with up to five skill
 * choices. Confirm steps from the list (kFeedChoosing) to a choice (kFeedChoice) and then, for a
 * skill, to a skill slot (kFeedSlot). Feed then calls FeedSpirit, which applies the growth, writes
 * the skill into the spirit and takes one creature out of the bag. A refusal moves to kFeedTooFull
 * or kFeedWrongElement, and Cancel steps back through the states. After any change of entry or
 * choice, SetFeedPreview and PresetShownSlot must run again, because the drawing and the status
 * panel read gFeed.preview, gPanelPreview and skillSlot.
 */
#include "menu/feed/feed_page.h"

#include <algorithm>

#include "base/random.h"
#include "base/settings.h"
#include "media/sound_bank.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/status_panel.h"
#include "menu/menu_services.h"
#include "menu/refine/page_common.h"
#include "world/org/obj_tables.h"
#include "world/party/item_list.h"
#include "world/spirit/spirit.h"
#include "world/talk_state.h"
#include "world/walk/key_state.h"

FeedPage gFeed;

namespace {

// FeedFrame confirms a left click only at or right of x 200 and at or below y 50.
constexpr int kFeedAreaLeft = 200, kFeedAreaTop = 50;  // a click left of this is the status panel's
constexpr int kSpiritSlots = 5;
// The array is indexed by gSpiritSlot - 1; each spirit slot 1..5 refuses the skills of one
// element.
constexpr int kForbiddenElement[kSpiritSlots] = {3, 0, 4, 2, 1};

// Fields of the spirit record (field k at byte 4k).
enum : int {
    kStageFirstEnd = 47,   // byte 188
    kStageSecondEnd = 48,  // byte 192
    kStagePosition = 50,   // byte 200
    kDerived = 60,         // byte 240
    kTypeNumber0 = 61,     // bytes 244, 248, 252, 256
    kFullness = 68,        // byte 272
    kChart0 = 74,          // bytes 296, 300, 304
};

struct TypeGain {
    int type, fullness;
};
// The fullness gain by creature type; a type not in the table gains 0 here. ApplyFeedGrowth adds
// twice the level on top, so type 2 at level 3 gives 12 + 6 = 18.
constexpr TypeGain kFullnessGain[] = {{0, 18}, {1, 15}, {2, 12}, {3, 10}, {4, 8},  {5, 5},
                                      {6, 4},  {7, 3},  {8, 2},  {10, 1}, {18, 0}};

struct TripleRow {
    int type, change[3];
};
// These changes are applied through AddSpiritTriple, which clamps each chart value to 0..100.
constexpr TripleRow kChartChange[] = {
    {1, {-2, 5, 3}}, {4, {0, 7, -2}}, {5, {-2, 2, 5}}, {6, {2, -3, 6}}, {10, {5, -2, -3}},
};

struct TypeRow {
    int type, change[4];
};
constexpr TypeRow kTypeChange[] = {
    {0, {3, 2, 5, -1}}, {2, {1, 5, 2, -2}}, {3, {7, 1, -1, -3}}, {7, {-2, 1, -3, 5}}, {8, {3, -1, 2, 1}},
};
// ApplyFeedGrowth clamps each of the four type numbers to 0..its maximum here.
constexpr int kTypeNumberMax[4] = {500, 100, 100, 100};


int32_t& SpiritField(int k) { return gSpirit.Field(k); }

const TypeRow* TypeChangeOf(int type) {
    for (const TypeRow& r : kTypeChange)
        if (r.type == type) return &r;
    return nullptr;
}

// A skill's element from its action record: codes 1..7 are elements 0..6.
int SkillElement(uint32_t skill) {
    // A failed read and any code outside 1..7 both give -1, meaning no element.
    ActionRecord a{};
    if (!ReadActionRecord(&a, skill)) return -1;
    return a.element >= 1 && a.element <= 7 ? a.element - 1 : -1;
}

FeedSkill SkillOf(int32_t id) {
    FeedSkill s;
    s.id = id;
    // Ids of 0 or below (an empty choice, or kFeedDirect) keep empty texts and element -1.
    if (id <= 0) return s;
    ObjRecord r{};
    if (ReadObjRecord(&r, uint32_t(id))) {
        s.name = r.name;
        if (r.description) s.description = r.description;
    }
    // The record's texts are released after being copied into the std::string members.
    FreeRecordText(&r);
    s.itemName = ItemNameOfId(uint16_t(id));
    s.element = SkillElement(uint32_t(id));
    return s;
}

// The creature's skills (words 108, 112, 116 without repeats, then 128 and
// 132 without a repeat of 128), then the direct feeding while a choice is
// left.
void FillChoices(const ObjRecord& obj, FeedEntry* e) {
    std::vector<int32_t> ids;
    const uint16_t first[3] = {ObjWordAt(obj, 108), ObjWordAt(obj, 112), ObjWordAt(obj, 116)};
    for (int i = 0; i < 3; ++i)
        if (first[i] != 0 && std::find(first, first + i, first[i]) == first + i) ids.push_back(first[i]);
    const uint16_t a = ObjWordAt(obj, 128), b = ObjWordAt(obj, 132);
    if (a != 0) ids.push_back(a);
    if (b != 0 && b != a) ids.push_back(b);
    // The direct feeding is offered only when the creature has fewer than five skills; three
    // skills give four choices, the last of them direct.
    if (ids.size() < size_t(kFeedChoices)) ids.push_back(kFeedDirect);
    // Choices past the collected ids keep id 0, which the drawing and LastChoice treat as empty.
    for (size_t k = 0; k < ids.size() && k < size_t(kFeedChoices); ++k) e->choice[k] = SkillOf(ids[k]);
}

int LastChoice(const FeedEntry& e) {
    // The result is the highest index with a nonzero id, or 0 when every choice is empty;
    // MoveChoice keeps the choice at or below it.
    int last = 0;
    for (int k = 0; k < kFeedChoices; ++k)
        if (e.choice[k].id != 0) last = k;
    return last;
}

const FeedSkill* CurrentChoice() {
    const FeedEntry* e = FeedCursorEntry();
    return e && gFeed.choice >= 0 && gFeed.choice < kFeedChoices ? &e->choice[gFeed.choice] : nullptr;
}

void PresetShownSlot() {
    const FeedSkill* s = CurrentChoice();
    gFeed.skillSlot = PresetSkillSlot(s ? s->element : -1);
}

void ResetListCursor() {
    gFeed.cursor = ListState{};
    FitListWindow(&gFeed.cursor, int(gFeed.list.size()), kFeedRows);
}

void ClampListCursor() { FitListWindow(&gFeed.cursor, int(gFeed.list.size()), kFeedRows); }

// After a feeding: the list again (the cursor kept where it can be) and the
// spirit's skills as they are now.
void RefreshAfterFeeding() {
    // BuildFeedList resets the cursor, so the old one is kept here and restored. It is then fitted
    // to the new length, because a fed creature may have left the list.
    const ListState kept = gFeed.cursor;
    BuildFeedList(gFeed.category);
    gFeed.cursor = kept;
    ClampListCursor();
    gFeed.choice = 0;
    LoadSpiritSkills();
    SetFeedPreview();
    PresetShownSlot();
    gFeed.state = kFeedChoosing;
}

void Feed(int32_t skill) {
    const FeedEntry* e = FeedCursorEntry();
    // The state before feeding is remembered so that FeedCancel can go back to the choice or the
    // slot it came from.
    const int32_t from = gFeed.state;
    const int result = e ? FeedSpirit(e->id, skill) : 0;
    // Any other result (0 for a vanished entry, -1 for too full) shows the too-full refusal.
    if (result == 1) {
        RefreshAfterFeeding();
        return;
    }
    gFeed.refusedFrom = from;
    gFeed.state = kFeedTooFull;
}

void ChangeCategory(int to) {
    // Left and Right stop at categories 0 and 9; at either end nothing changes and no sound plays.
    to = std::clamp(to, 0, kFeedLastKeyCategory);
    if (to == gFeed.category) return;
    gFeed.category = to;
    BuildFeedList(to);
    MenuSfx(kMenuSfxMove);
}

void MoveInList(void (*move)(ListState*)) {
    move(&gFeed.cursor);
    // A new entry starts at its first choice, and the preview and preset slot follow it.
    gFeed.choice = 0;
    SetFeedPreview();
    PresetShownSlot();
}

void MoveChoice(int to) {
    const FeedEntry* e = FeedCursorEntry();
    if (!e) return;
    gFeed.choice = std::clamp(to, 0, LastChoice(*e));
    PresetShownSlot();
}

// The vertical and horizontal keys: direction +1 down/right, -1 up/left.
void Key(int direction, bool page, bool sideways) {
    if (!HaveSpirit()) return;
    switch (gFeed.state) {
    case kFeedChoosing:
        if (sideways) ChangeCategory(gFeed.category + direction);
        else if (page)
            MoveInList(direction > 0 ? [](ListState* s) { ListPageDown(s, kFeedRows); }
                                     : [](ListState* s) { ListPageUp(s, kFeedRows); });
        else MoveInList(direction > 0 ? ListCursorDown : ListCursorUp);
        break;
    case kFeedChoice:
        // Page keys jump to the first or the last choice, because kFeedChoices is clamped down to
        // LastChoice.
        if (page) MoveChoice(direction > 0 ? kFeedChoices : 0);
        else MoveChoice(gFeed.choice + direction);
        break;
    case kFeedSlot: {
        const FeedSkill* s = CurrentChoice();
        const bool unbound = s && s->element == kFeedUnboundElement;
        // Down or Right picks slot 1 and Up or Left picks slot 0; a skill of the unbound element
        // stays in slot 2 whatever the key.
        gFeed.skillSlot = unbound ? 2 : (direction > 0 ? 1 : 0);
        break;
    }
    default: break;
    }
}

} // namespace

bool HaveSpirit() { return gSpiritSlot != 0; }

int PresetSkillSlot(int element) { return element == kFeedUnboundElement ? 2 : 0; }

int ForbiddenFeedElement() {
    // The comparison is unsigned, so slot 0 or a slot above 5 gives -1 and no element is refused.
    return gSpiritSlot >= 1 && gSpiritSlot <= uint32_t(kSpiritSlots) ? kForbiddenElement[gSpiritSlot - 1] : -1;
}

FeedEntry* FeedCursorEntry() {
    // The cursor is a row inside the window, so the entry is at top + cursor. An empty list (shown
    // 0) gives null.
    const size_t at = size_t(gFeed.cursor.top + gFeed.cursor.cursor);
    return gFeed.cursor.shown > 0 && at < gFeed.list.size() ? &gFeed.list[at] : nullptr;
}

void BuildFeedList(int category) {
    FreeFeedList();
    // The category is clamped into 0..10 and mapped to its creature type; for example, category 9
    // lists type 10.
    const int type = kFeedCategoryType[std::clamp(category, 0, kFeedCategories - 1)];
    // At most 64 entries are made; later nodes of the type are left out.
    for (const ItemRecord* n = gInventory; n && gFeed.list.size() < size_t(kFeedEntriesMax); n = n->next) {
        if (n->id == kPlaceholderItem || n->obj.kind != type) continue;
        FeedEntry e;
        e.id = n->id;
        e.type = n->obj.kind;
        e.level = n->obj.word88;
        // Both counts are shown together, and a negative sum shows as 0.
        e.count = std::max(0, n->count + n->newCount);
        e.name = n->obj.name;
        e.itemName = ItemName(n);
        if (n->obj.description) e.description = n->obj.description;
        FillChoices(n->obj, &e);
        gFeed.list.push_back(std::move(e));
    }
    ResetListCursor();
    gFeed.choice = 0;
    SetFeedPreview();
    PresetShownSlot();
}

void FreeFeedList() {
    gFeed.list.clear();
    ResetListCursor();
}

bool ApplyFeedGrowth(int level, int type) {
    int32_t& fullness = SpiritField(kFullness);
    // At or over the limit the function returns before anything is written, so a refused feeding
    // leaves the spirit unchanged.
    if (fullness >= FeedFullnessLimit()) return false;
    int gain = 0;
    for (const TypeGain& g : kFullnessGain)
        if (g.type == type) gain = g.fullness;
    // For example, fullness 150 with type 0 at level 5 becomes 150 + 18 + 10 = 178. The cap is
    // always 200, so fullness can pass a limit of 100; the limit only refuses the next feeding.
    fullness = std::min<int64_t>(kFeedFullnessMax, int64_t(fullness) + gain + 2 * int64_t(std::max(0, level)));
    for (const TripleRow& r : kChartChange)
        if (r.type == type) AddSpiritTriple(r.change[0], r.change[1], r.change[2]);
    // Wide sums: a record from the file may hold any value until it is clamped.
    const TypeRow* r = TypeChangeOf(type);
    for (int i = 0; i < 4; ++i) {
        const int64_t sum = int64_t(SpiritField(kTypeNumber0 + i)) + (r ? r->change[i] : 0);
        SpiritField(kTypeNumber0 + i) = int32_t(std::clamp<int64_t>(sum, 0, kTypeNumberMax[i]));
    }
    // The derived value is a random part plus five times the second type number, taken after it
    // was clamped above, and capped at 9999.
    SpiritField(kDerived) = int32_t(std::min<int64_t>(9999, Random(5) + 5 * int64_t(SpiritField(kTypeNumber0 + 1))));
    return true;
}

void AddSpiritTriple(int a, int b, int c) {
    const int change[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        SpiritField(kChart0 + i) = int32_t(std::clamp<int64_t>(int64_t(SpiritField(kChart0 + i)) + change[i], 0, 100));
}

int FeedFullnessLimit() {
    const int32_t at = SpiritField(kStagePosition);
    // The limit is 200 while the stage position lies from the first end up to one below the second
    // end, else 100; with ends 40 and 80, positions 40..79 take 200. The 64-bit subtraction keeps
    // the smallest int32 second end from overflowing.
    return at >= SpiritField(kStageFirstEnd) && int64_t(at) <= int64_t(SpiritField(kStageSecondEnd)) - 1 ? 200 : 100;
}

int FeedSpirit(uint16_t itemId, int32_t skill) {
    auto it = std::find_if(gFeed.list.begin(), gFeed.list.end(), [&](const FeedEntry& e) { return e.id == itemId; });
    if (it == gFeed.list.end()) return 0;
    // Too full returns -1 before the skill or the bag is touched.
    if (!ApplyFeedGrowth(it->level, it->type)) return -1;
    // The slot is held to 0..2; a skill of 0 or below (the direct feeding) writes nothing.
    if (skill > 0) SetSpiritWord(&gSpirit, std::clamp(gFeed.skillSlot, 0, 2), skill);
    // One creature is taken out of the bag. When AddItem reports false the entry is dropped from
    // the list; otherwise its count falls by one but not below 0. ClampListCursor then keeps the
    // cursor inside the possibly shorter list.
    if (!AddItem(&gInventory, itemId, -1, kAddNew)) gFeed.list.erase(it);
    else it->count = std::max(0, it->count - 1);
    ClampListCursor();
    return 1;
}

void LoadSpiritSkills() {
    for (int i = 0; i < kFeedSkillSlots; ++i) gFeed.spiritSkill[i] = SkillOf(GetSpiritWord(gSpirit, i));
}

void FreeSpiritSkills() {
    for (FeedSkill& s : gFeed.spiritSkill) s = FeedSkill{};
}

void SetFeedPreview() {
    // The preview is all zeros when there is no entry or the type has no row in kTypeChange.
    std::fill(std::begin(gFeed.preview), std::end(gFeed.preview), 0);
    const FeedEntry* e = FeedCursorEntry();
    const TypeRow* r = e ? TypeChangeOf(e->type) : nullptr;
    if (r) std::copy(r->change, r->change + 4, gFeed.preview);
    // The spirit panel shows the changes beside the values they move.
    gPanelPreview.feed = r != nullptr;
    // The deltas are copied even when zero, so the panel never keeps an older creature's numbers.
    std::copy(std::begin(gFeed.preview), std::end(gFeed.preview), gPanelPreview.feedDelta);
}

void FeedEnter() {
    // The reset comes first so every entry starts clean. Without a spirit, open stays false and
    // DrawFeedPage draws nothing.
    ResetFeedPage();
    if (!HaveSpirit()) return;
    gFeed.open = true;
    LoadSpiritSkills();
    BuildFeedList(0);
}

void FeedLeave() { ResetFeedPage(); }

void FeedCancel() {
    // Without a spirit the cancel still leaves: the page must never hold a
    // keyboard player.
    switch (HaveSpirit() ? gFeed.state : kFeedChoosing) {
    case kFeedChoosing:
        // Leaving lowers the menu depth; below the root the request is cleared, which ends the
        // menu. The handlers of the new depth are installed either way.
        --gMenu.depth;
        FeedLeave();
        if (gMenu.depth < kDepthRoot) gMenuRequest = 0;
        SetMenuHandlers(gMenu.depth);
        break;
    // Too full returns to the slot state when the feeding came from there; otherwise it returns to
    // the choice state, where the direct feeding is confirmed.
    case kFeedTooFull: gFeed.state = gFeed.refusedFrom == kFeedSlot ? kFeedSlot : kFeedChoice; break;
    case kFeedWrongElement: gFeed.state = kFeedChoosing; break;
    // The states 0, 1 and 2 are consecutive, so this steps from a slot back to the choice and from
    // a choice back to the list.
    default: --gFeed.state; break;
    }
}

void FeedConfirm() {
    if (!HaveSpirit()) return;
    switch (gFeed.state) {
    case kFeedChoosing:
        // An empty list makes the confirm do nothing.
        if (!FeedCursorEntry()) return;
        gFeed.state = kFeedChoice;
        gFeed.choice = 0;
        PresetShownSlot();
        break;
    case kFeedChoice: {
        const FeedSkill* s = CurrentChoice();
        if (!s || s->id == 0) return;
        if (s->id == kFeedDirect) {
            Feed(0);
        } else if (s->element >= 0 && s->element == ForbiddenFeedElement()) {
            gFeed.state = kFeedWrongElement;
        } else {
            gFeed.state = kFeedSlot;
            gFeed.skillSlot = PresetSkillSlot(s->element);
        }
        break;
    }
    case kFeedSlot: {
        const FeedSkill* s = CurrentChoice();
        // In the slot state the choice's skill id is fed; only a choice with id above 0 teaches a
        // skill.
        Feed(s && s->id > 0 ? s->id : 0);
        break;
    }
    case kFeedTooFull:
    // Confirming a refusal returns to the list, while cancelling one returns to the state it came
    // from.
    case kFeedWrongElement: gFeed.state = kFeedChoosing; break;
    default: break;
    }
}

// Key 2 has nothing to do on this page.
void FeedKey2() {}
void FeedDown() { Key(+1, false, false); }
void FeedUp() { Key(-1, false, false); }
void FeedPageDown() { Key(+1, true, false); }
void FeedPageUp() { Key(-1, true, false); }
void FeedLeft() {
    // While a choice or a slot is being picked, Left and Right move like Up and Down; in the list
    // they change the category.
    if (gFeed.state == kFeedChoice || gFeed.state == kFeedSlot) Key(-1, false, false);
    else Key(-1, false, true);
}
void FeedRight() {
    if (gFeed.state == kFeedChoice || gFeed.state == kFeedSlot) Key(+1, false, false);
    else Key(+1, false, true);
}

void FeedFrame() {
    const uint32_t buttons = gMenu.mouseButtons;
    // The mouse bits come from UpdateMenuMouse. A right click always cancels, and a left click
    // confirms only inside the feeding area.
    if (buttons & kMouseRightClick) FeedCancel();
    else if ((buttons & kMouseLeftClick) && gKeyInput.mouseX >= kFeedAreaLeft && gKeyInput.mouseY >= kFeedAreaTop)
        FeedConfirm();
}

void RegisterFeedPage() {
    MenuPage page{};
    // FamilyOf matches the page id at page depth against this range to install these slots.
    page.firstId = 54;
    page.lastId = 58;
    page.enter = FeedEnter;
    page.leave = FeedLeave;
    page.draw = DrawFeedPage;
    page.slots.frame = FeedFrame;
    page.slots.cancel = FeedCancel;
    page.slots.key2 = FeedKey2;
    page.slots.down = FeedDown;
    page.slots.up = FeedUp;
    page.slots.pageDown = FeedPageDown;
    page.slots.pageUp = FeedPageUp;
    page.slots.left = FeedLeft;
    page.slots.right = FeedRight;
    page.slots.confirm = FeedConfirm;
    page.slots.draw = DrawFeedPage;
    RegisterMenuPage(kPageFeed, page);
}

void ResetFeedPage() {
    // After the whole page is reset, the panel preview is switched off so the status panel stops
    // showing feeding changes.
    gFeed = FeedPage{};
    gFeed.state = kFeedChoosing;
    gPanelPreview.feed = false;
}
