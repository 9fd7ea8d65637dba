/*
 * Holds a cheat dialog's state in gCheat and edits the game data behind it: the bag, each member's
 * magic list, each member's stats and the talk variables. Choosing a tab sets the column heads,
 * and FillCheatList rebuilds the rows as text from live data. Each edit therefore writes the game
 * data first and then refills the rows. Buttons act on the selected row and on the digit fields
 * typed through CheatTypeDigit. CheatInitDialog must run first, since it resets gCheat and opens
 * the items tab; Close only sets result to 1.
 */
#include "world/debug/cheat_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/errorbox.h"
#include "base/nick_names.h"
#include "base/str_to_num.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"
#include "world/party/item_list.h"
#include "world/party/member_stats.h"
#include "world/role/role_def.h"
#include "world/role/role_record.h"
#include "world/talk_state.h"

CheatModel gCheat;
// The most digits each field takes, indexed by field; CheatTypeDigit drops any digit past it.
const int kCheatFieldDigits[kCheatFields] = {4, 8, 4};

namespace {

// Texts of the dialog, Big5.
constexpr char kTabItems[] = "\xAA\xAB\xAB\x7E";               // "items"
constexpr char kTabMagic[] = "%s\xAA\x6B\xB3\x4E";             // "%s magic"
constexpr char kTabStats[] = "%s\xC4\xDD\xA9\xCA";             // "%s attributes"
constexpr char kTabVars[] = "\xC5\xDC\xBC\xC6";                // "variables"
constexpr char kHeadNumber[] = "\xB8\xB9\xBD\x58";             // "number"
constexpr char kHeadItem[] = "\xAA\xAB\xAB\x7E";               // "item"
constexpr char kHeadCount[] = "\xBC\xC6\xB6\x71";              // "count"
constexpr char kHeadExtra[] = "\xAA\xFE\xA5\x5B\xAD\xC8";      // "extra value"
constexpr char kHeadEntry[] = "\xB6\xB5\xA5\xD8";              // "entry"
constexpr char kHeadValue[] = "\xBC\xC6\xAD\xC8";              // "value"
constexpr char kCaption[] = "CheatDialog";
constexpr char kAddFailed[] = "\xAA\xAB\xAB\x7E\xB4\xA1\xA4\x4A\xB5\x6F\xA5\xCD\xBF\xF9\xBB\x7E";     // "adding the item failed"
constexpr char kDeleteFailed[] = "\xAA\xAB\xAB\x7E\xA7\x52\xB0\xA3\xB5\x6F\xA5\xCD\xBF\xF9\xBB\x7E";  // "deleting the item failed"

// Labels of the attribute rows.
const char* const kStatRowLabel[kStatRows] = {
    "\xB5\xA5\xAF\xC5",  // level
    "\xA5\xCD\xA9\x52",  // life
    "\xBA\xEB\xAF\xAB",  // spirit
    "\xC5\xE9\xA4\x4F",  // stamina
    "\xA4\x4F\xB6\x71",  // strength
    "\xAD\x40\xA4\x4F",  // endurance
    "\xB4\xBC\xBC\x7A",  // wisdom
    "\xB1\xD3\xB1\xB6",  // agility
    "\xB8\xCB\xB3\xC6",  // equipment
    "\xC4\xDD\xA9\xCA" "6", "\xC4\xDD\xA9\xCA" "7", "\xC4\xDD\xA9\xCA" "8",  // attributes 6..8
    "\xB8\x67\xC5\xE7",  // experience
    "Cmpy1", "Cmpy2",
    "\xB2\xC5\xB0\xAD",  // talisman spirit
};

// Stat numbers (GetMemberStat) of the gauge rows: the current value and its maximum.
constexpr int kGaugeStat[3][2] = {{0, 3}, {1, 4}, {2, 5}};
// These are stat numbers shared by GetMemberStat and ApplyCheatEdits. The words run from 6 to 13,
// then come next experience, experience and level, while 0..5 are the gauges of kGaugeStat.
constexpr int kStatLevel = 16, kStatExperience = 15, kStatNext = 14, kStatWord0 = 6;
constexpr int kSpiritSlots = 5;
constexpr int kTalkVarSpirit = 2;

// The list tabs are the items tab and the magic tabs below kCheatTabStats. They hold ItemRecord
// lists, while the other tabs have fixed rows.
bool IsListTab(int tab) { return tab >= kCheatTabItems && tab < kCheatTabStats; }
// A stats tab's member is its offset from kCheatTabStats, and any lower tab's member is its offset
// from kCheatTabMagic.
int MemberOf(int tab) { return tab >= kCheatTabStats ? tab - kCheatTabStats : tab - kCheatTabMagic; }

ItemRecord** ListOf(int tab) {
    if (tab == kCheatTabItems) return &gInventory;
    if (tab >= kCheatTabMagic && tab < kCheatTabStats) return &gMagicLists[MemberOf(tab)];
    return nullptr;
}

std::string Number(long long v) { return std::to_string(v); }

// The member's name: the family part, then the given part of the name table.
std::string MemberName(int member) {
    std::string name = NickName(member, 0);
    name += NickName(member, 1);
    return name;
}

// A field that does not parse counts as 0, so an empty number field fails AddEntry's id check.
int32_t FieldValue(int field) {
    int32_t v = 0;
    return StrToNum(gCheat.field[field].c_str(), &v) ? v : 0;
}

// Gives null when the tab has no list or no row is selected. The row index is used as the node's
// place in the list, which holds because FillItemRows pushes rows in list order.
ItemRecord* SelectedNode() {
    ItemRecord** list = ListOf(gCheat.tab);
    if (!list || gCheat.selected < 0) return nullptr;
    return GetItemByIndex(*list, gCheat.selected);
}

// The companion in party-line slot n, as its GUID; empty when none.
std::string CompanionCell(int slot) {
    const uint32_t role = gPartyLine[slot];
    if (role == kPartyLineEmpty || role >= kMaxRoles) return std::string();
    return Number(gRole[role].guid);
}

void FillItemRows(ItemRecord* list) {
    for (ItemRecord* n = list; n; n = n->next) {
        CheatRow row;
        row.cell[0] = Number(n->id);
        // strnlen stops at the field's size, so a name that fills the whole field is read without
        // running past it.
        row.cell[1] = std::string(n->obj.name, strnlen(n->obj.name, sizeof n->obj.name));
        // A pending new count shows as a pair, e.g. "3/5".
        row.cell[2] = n->newCount ? ShowValuePair(n->count, n->newCount) : Number(n->count);
        row.cell[3] = Number(n->spare);
        gCheat.rows.push_back(row);
    }
}

std::string StatRowValue(int member, int r) {
    if (r == kStatRowLevel) return Number(GetMemberStat(kStatLevel, member));
    if (r >= kStatRowLife && r <= kStatRowStamina) {
        const int* s = kGaugeStat[r - kStatRowLife];
        return ShowValuePair(GetMemberStat(s[0], member), GetMemberStat(s[1], member));
    }
    // The word rows map one to one onto stats from 6, so the first word row reads stat 6.
    if (r >= kStatRowWord0 && r < kStatRowExperience) return Number(GetMemberStat(kStatWord0 + r - kStatRowWord0, member));
    if (r == kStatRowExperience)
        return ShowValuePair(GetMemberStat(kStatExperience, member), GetMemberStat(kStatNext, member));
    // The two companion rows show party-line slots 1 and 2.
    if (r == kStatRowBonus0 || r == kStatRowBonus1) return CompanionCell(r - kStatRowBonus0 + 1);
    // The one row left, the talisman spirit, shows talk variable 2.
    return Number(gTalkVar[kTalkVarSpirit]);
}

void FillStatRows(int member) {
    for (int r = 0; r < kStatRows; ++r) {
        CheatRow row;
        row.cell[0] = Number(r);
        row.cell[1] = kStatRowLabel[r];
        row.cell[2] = StatRowValue(member, r);
        gCheat.rows.push_back(row);
    }
}

void FillVarRows() {
    // The row number is the variable number that ModifyEntry writes, and the entry cell stays
    // empty.
    for (int v = 0; v < kTalkVarCount; ++v) {
        CheatRow row;
        row.cell[0] = Number(v);
        row.cell[2] = Number(gTalkVar[v]);
        gCheat.rows.push_back(row);
    }
}

void Refill() {
    // FillCheatList clears the selection, so it is saved here and restored while that row still
    // exists. After a delete, the same index picks the following row, or none past the end.
    const int selected = gCheat.selected;
    FillCheatList();
    gCheat.selected = selected < int(gCheat.rows.size()) ? selected : kCheatNoRow;
}

void AddEntry() {
    const int32_t id = FieldValue(kCheatFieldNumber), count = FieldValue(kCheatFieldCount);
    const int32_t extra = FieldValue(kCheatFieldExtra);
    ItemRecord* node = nullptr;
    if (gCheat.tab == kCheatTabItems) {
        // Bag ids must fit 16 bits, and 0 is refused.
        if (id > 0 && id <= 0xFFFF) node = AddItem(&gInventory, uint16_t(id), count, kAddCount);
    } else {
        // A magic list keeps its order: the new magic goes to the end, the
        // first magic stays first.
        const int member = MemberOf(gCheat.tab);
        if (id > 0 && id != kMagicNone && AddMagic(member, uint32_t(id))) {
            // Walks to the last node, the newly added magic, and gives it the typed count clamped
            // to 0..kItemCountMax.
            for (node = gMagicLists[member]; node && node->next;) node = node->next;
            if (node) node->count = int16_t(std::clamp(count, 0, int32_t(kItemCountMax)));
        }
    }
    // A refused id or a failed AddItem or AddMagic shows the error box and leaves the rows as they
    // were.
    if (!node) {
        ErrorBox(kCaption, "%s", kAddFailed);
        return;
    }
    node->spare = uint16_t(std::clamp(extra, 0, 0xFFFF));
    // An item with a use maximum (a weapon's, its record's w16) also takes
    // the typed extra value as its uses in the weapon-use list, so its bonus
    // shows and counts on from there; other items have no count to set.
    if (gCheat.tab == kCheatTabItems)
        SetCountPercent(&gFameList1, node->id, node->obj.w[kObjGrowthMax], std::clamp(extra, 0, 0xFFFF));
    Refill();
}

void DeleteEntry() {
    ItemRecord* node = SelectedNode();
    ItemRecord* gone = node ? UnlinkItemById(ListOf(gCheat.tab), node->id) : nullptr;
    // With nothing selected, or an id the list no longer holds, only the error box is shown.
    if (!gone) {
        ErrorBox(kCaption, "%s", kDeleteFailed);
        return;
    }
    // The node is freed once unlinked, so no row or pointer may still refer to it.
    FreeItemNode(gone);
    Refill();
}

void FillEntry() {
    ItemRecord* node = SelectedNode();
    if (!node) return;
    // Tops the selected bag entry up to kItemCountMax and clears its pending count;
    // CheatPressButton calls this only on the items tab.
    node->count = kItemCountMax;
    node->newCount = 0;
    Refill();
}

void ModifyStatRow(int member, int32_t value) {
    const int r = gCheat.selected;
    if (r == kStatRowLevel) {
        ApplyCheatEdits(kStatLevel, value, member);
    } else if (r >= kStatRowLife && r <= kStatRowStamina) {
        // The typed value is the current one; a maximum below it is raised.
        const int* s = kGaugeStat[r - kStatRowLife];
        // ApplyCheatEdits clamps the current value to the maximum, so the maximum is raised first.
        // Life 50/80 typed as 120 becomes 120/120, not 80/80.
        if (value > GetMemberStat(s[1], member)) ApplyCheatEdits(s[1], value, member);
        ApplyCheatEdits(s[0], value, member);
    } else if (r >= kStatRowWord0 && r < kStatRowExperience) {
        ApplyCheatEdits(kStatWord0 + r - kStatRowWord0, value, member);
    } else if (r == kStatRowExperience) {
        ApplyCheatEdits(kStatExperience, value, member);
    } else if (r == kStatRowTalisman) {
        // Values outside 0..kSpiritSlots are ignored and leave the variable as it was.
        if (value >= 0 && value <= kSpiritSlots) gTalkVar[kTalkVarSpirit] = uint32_t(value);
    }
    // The companion rows show the party line; they are not typed into.
}

void ModifyEntry() {
    // The selection must be a shown row, and the count field gives the value on every tab.
    if (gCheat.selected < 0 || gCheat.selected >= int(gCheat.rows.size())) return;
    const int32_t count = FieldValue(kCheatFieldCount);
    if (IsListTab(gCheat.tab)) {
        ItemRecord* node = SelectedNode();
        if (!node) return;
        // The count and extra value are clamped as AddEntry clamps them.
        node->count = int16_t(std::clamp(count, 0, int32_t(kItemCountMax)));
        node->spare = uint16_t(std::clamp(FieldValue(kCheatFieldExtra), 0, 0xFFFF));
    } else if (gCheat.tab == kCheatTabVars) {
        // On the variables tab the row index is the variable number, and the value is written
        // without a clamp.
        gTalkVar[gCheat.selected] = uint32_t(count);
    } else {
        ModifyStatRow(MemberOf(gCheat.tab), count);
    }
    Refill();
}

} // namespace

// Example: 45 and 120 give "45/120".
std::string ShowValuePair(int current, int maximum) { return Number(current) + "/" + Number(maximum); }

std::string CheatTabLabel(int tab) {
    char text[64];
    if (tab == kCheatTabItems) return kTabItems;
    if (tab == kCheatTabVars) return kTabVars;
    if (tab < 0 || tab >= kCheatTabs) return std::string();
    // The member's full name goes into the magic or attributes pattern, and the 64-byte buffer
    // cuts longer text.
    std::snprintf(text, sizeof text, tab < kCheatTabStats ? kTabMagic : kTabStats, MemberName(MemberOf(tab)).c_str());
    return text;
}

void FillItemColumns() {
    if (IsListTab(gCheat.tab)) {
        const char* heads[kCheatColumns] = {kHeadNumber, kHeadItem, kHeadCount, kHeadExtra};
        for (int c = 0; c < kCheatColumns; ++c) gCheat.heading[c] = heads[c];
    } else {
        const char* heads[kCheatColumns] = {kHeadNumber, kHeadEntry, kHeadValue, ""};
        for (int c = 0; c < kCheatColumns; ++c) gCheat.heading[c] = heads[c];
    }
}

void FillCheatList() {
    gCheat.rows.clear();
    gCheat.selected = kCheatNoRow;
    if (ItemRecord** list = ListOf(gCheat.tab)) {
        FillItemRows(*list);
    } else if (gCheat.tab == kCheatTabVars) {
        FillVarRows();
    } else {
        FillStatRows(MemberOf(gCheat.tab));
    }
    // Keeps the scroll top on an existing row, or 0 when the list is empty.
    gCheat.top = std::clamp(gCheat.top, 0, std::max(0, int(gCheat.rows.size()) - 1));
}

void CheatInitDialog() {
    ResetCheatModel();
    CheatSelectTab(kCheatTabItems);
}

void CheatSelectTab(int tab) {
    // Out-of-range tabs are ignored. A new tab starts at the top with no row selected.
    if (tab < 0 || tab >= kCheatTabs) return;
    gCheat.tab = tab;
    gCheat.top = 0;
    FillItemColumns();
    FillCheatList();
}

bool CheatButtonEnabled(int button) {
    // Modify and Close work on every tab, while Fill, Delete and Add work only on list tabs. Fill
    // does nothing on a magic tab.
    if (button == kCheatModify || button == kCheatClose) return true;
    return button >= 0 && button < kCheatButtons && IsListTab(gCheat.tab);
}

bool CheatFieldEnabled(int field) {
    // Only list tabs have the extra field.
    if (field == kCheatFieldExtra) return IsListTab(gCheat.tab);
    return field >= 0 && field < kCheatFields;
}

void CheatPressButton(int button) {
    if (!CheatButtonEnabled(button)) return;
    switch (button) {
    case kCheatFill:
        if (gCheat.tab == kCheatTabItems) FillEntry();
        break;
    case kCheatDelete: DeleteEntry(); break;
    case kCheatAdd: AddEntry(); break;
    case kCheatModify: ModifyEntry(); break;
    case kCheatClose: gCheat.result = 1; break;
    default: break;
    }
}

void CheatSelectRow(int row) { gCheat.selected = row >= 0 && row < int(gCheat.rows.size()) ? row : kCheatNoRow; }

void CheatScrollTo(int row, int visible) {
    if (row < 0 || visible < 1) return;
    if (row < gCheat.top) gCheat.top = row;
    // Example: with top 0 and 10 rows visible, row 12 gives top 3, so row 12 is the last row
    // shown.
    if (row >= gCheat.top + visible) gCheat.top = row - visible + 1;
}

void CheatScroll(int delta, int visible) {
    // The top stops where the last page is full: 20 rows with 8 visible allow tops 0..12.
    const int last = std::max(0, int(gCheat.rows.size()) - std::max(visible, 1));
    gCheat.top = std::clamp(gCheat.top + delta, 0, last);
}

void CheatTypeDigit(int field, char digit) {
    if (!CheatFieldEnabled(field) || digit < '0' || digit > '9') return;
    std::string& f = gCheat.field[field];
    if (int(f.size()) < kCheatFieldDigits[field]) f += digit;
}

void CheatErase(int field) {
    // This does not check CheatFieldEnabled, so a field hidden on the current tab still loses its
    // last digit.
    if (field >= 0 && field < kCheatFields && !gCheat.field[field].empty()) gCheat.field[field].pop_back();
}

int ApplyCheatEdits(int stat, int32_t value, int member) {
    // Returns 0 and changes nothing for a member outside the party or a stat above the level's
    // number.
    if (member < 0 || member >= kPartyMembers || stat < 0 || stat > kStatLevel) return 0;
    MemberStats& m = gMemberStats[member];
    if (stat < 3) {
        // A current gauge value is clamped to the member's present maximum.
        m.gauge[stat] = int16_t(std::clamp(value, 0, int32_t(m.gaugeMax[stat])));
    } else if (stat < 6) {
        // The maxima go into signed 16-bit slots, hence the cap of 32767.
        m.gaugeMax[stat - 3] = int16_t(std::clamp(value, 0, 32767));
    } else if (stat < 14) {
        m.stat[stat - 6] = uint16_t(std::clamp(value, 0, 65535));
    } else if (stat == kStatNext) {
        m.nextExperience = uint32_t(std::max(value, 0));
    } else if (stat == kStatExperience) {
        m.experience = uint32_t(std::max(value, 0));
    } else {
        // The level table has rows 0..99 for each member: a higher level
        // would read the next member's rows.
        m.level = uint8_t(std::clamp(value, 0, kMaxLevel));
        uint32_t next = 0;
        // Below the top level, next experience is read from the level table for the following
        // level, with the member passed as member + 1. If the read fails, the old value is kept.
        if (m.level < kMaxLevel && ReadLevelStats(member + 1, m.level + 1, &next)) m.nextExperience = next;
    }
    return 1;
}

// Value-initialises gCheat, clearing its rows, fields, selection and result.
void ResetCheatModel() { gCheat = CheatModel{}; }
