/*
 * Shared helpers of the command input: SEL is turned into the commanding party slot, enemies are
 * checked by index or by place in the target order, one role is lit as the target cursor, and list
 * rows are kept inside their counts. Each lookup bounds an index by both the fixed role arrays and
 * the battle's counts, so a stale cursor gives -1 or no change. The mark helpers clear their
 * side's highlights before lighting one role, and they write MS as that role's 1-based number.
 */
#include "battle/input/input_common.h"

#include <algorithm>
#include <cstdint>

#include "base/settings.h"
#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/input/input_state.h"
#include "battle/role/roles.h"
#include "media/sound_bank.h"

void MenuSound(int id) { PlaySfx(id, int(gSfxVolume)); }

int CommandingSlot() {
    // Party ids start at kFirstManId. For example, id kFirstManId + 2 gives slot 2 while at least
    // three party roles are in the battle; otherwise the result is -1.
    const int slot = SEL - kFirstManId;
    return (slot >= 0 && slot < kMaxManRoles && uint32_t(slot) < gBattleManCount) ? slot : -1;
}

ManRole* CommandingRole() {
    const int slot = CommandingSlot();
    return slot >= 0 ? &gManRoles[slot] : nullptr;
}

bool EnemyStanding(int index) {
    return index >= 0 && index < kMaxMonRoles && uint32_t(index) < gBattleMonCount && !gMonRoles[index].IsOut();
}

int StandingEnemyCount() {
    int n = 0;
    for (uint32_t i = 0; i < gBattleMonCount && i < uint32_t(kMaxMonRoles); ++i) n += gMonRoles[i].IsOut() ? 0 : 1;
    return n;
}

int EnemyAtPick(int pick) {
    if (pick < 1 || pick > int(gBattleMonCount) || pick > kMaxMonRoles) return -1;
    const int index = gEnemyTargetOrder[pick - 1];
    return (index >= 0 && uint32_t(index) < gBattleMonCount) ? index : -1;
}

void ClearSideHighlights(int side) {
    if (side == 0) {
        for (uint32_t i = 0; i < gBattleMonCount && i < uint32_t(kMaxMonRoles); ++i) gMonRoles[i].SetHighlight(0);
    } else {
        for (uint32_t s = 0; s < gBattleManCount && s < uint32_t(kMaxManRoles); ++s) gManRoles[s].SetHighlight(0);
    }
}

void MarkEnemyTarget(int index) {
    if (index < 0 || uint32_t(index) >= gBattleMonCount) return;
    int32_t rect[4];
    gMonRoles[index].LoadWaitFrame(rect);
    ClearSideHighlights(0);
    gMonRoles[index].SetHighlight(1);
    gTargetEnemy = index;
    MS = index + 1;
}

void MarkPartyTarget(int slot) {
    if (slot < 0 || uint32_t(slot) >= gBattleManCount) return;
    int32_t rect[4];
    gManRoles[slot].LoadWaitFrame(rect);
    ClearSideHighlights(1);
    gManRoles[slot].SetHighlight(1);
    MS = slot + 1;
}

int MembersPresent() { return BattlePartyCount(); }

void KeepListRow(int32_t& cursor, int32_t& top, int count) {
    count = std::max(count, 0);
    top = std::clamp<int32_t>(top, 0, std::max(0, count - kListRows));
    cursor = std::clamp<int32_t>(cursor, 1, std::clamp(count, 1, kListRows));
}

int ArmListEntry(int row, int& top, int count) {
    // A list of 3 entries shown from top 5 comes back to top 2. There, row 1 arms entry 3 and row
    // 2 arms 0.
    top = std::clamp(top, 0, std::max(count - 1, 0));
    const bool stands = row >= 1 && row <= kListRows && top + row <= count;
    gPanelEntry = stands ? ListEntry(top, row) : 0;
    return gPanelEntry;
}
