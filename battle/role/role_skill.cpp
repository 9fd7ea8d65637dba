// Weapon skills of the two treasures a party role carries, and their growth.
#include "battle/role/roles.h"
#include "world/org/count_list.h"
#include "world/org/obj_record.h"
#include "world/party/member_stats.h"

namespace {

// Weapon skill kind 40 costs nothing while this bit of statusDword is set.
constexpr uint32_t kBankingBit = 0x100;
constexpr int kTreasureKindWord = 17;  // w17: a treasure's skill kind
constexpr int kCostWord = 14;          // w14: low 14 bits the stamina cost
constexpr int kGrowthMaxWord = 16;     // w16: the growth maximum

uint16_t TreasureKind(const ObjRecord& t) { return t.w[kTreasureKindWord]; }

}  // namespace

// Slots are scanned in order, so when both treasures share the kind, slot 0 wins; an id of 0 marks
// an empty slot. The value comes from fame list 3 keyed by the treasure id and is kept in
// skillValue for later readers such as CanRaiseStackCount.
uint16_t Role::SelectRoleWeaponSkill(uint16_t kind) {
    for (int i = 0; i < 2; ++i) {
        if (treasureId[i] == 0 || TreasureKind(treasure[i]) != kind) continue;
        skillValue = static_cast<uint16_t>(GetListValue(&gFameList3, treasureId[i]));
        return skillValue;
    }
    // Without a treasure of the kind the value selected last stays.
    return skillValue;
}

// The cost is the low 14 bits of the first matching treasure's w14; for example, 0xC00A gives 10.
// A kind no treasure carries costs 0.
uint16_t Role::GetWeaponSkillCost(uint16_t kind) const {
    if (kind == 40 && (statusDword & kBankingBit)) return 0;
    for (int i = 0; i < 2; ++i)
        if (treasureId[i] != 0 && TreasureKind(treasure[i]) == kind)
            return static_cast<uint16_t>(treasure[i].w[kCostWord] & 0x3FFF);
    return 0;
}

// Without baseStats, stamina reads as 0, so only zero-cost kinds pass. Kind 25 marks skillBits
// 0x10 as a side effect of the check itself.
uint32_t Role::CanUseWeaponSkill(uint16_t kind) {
    int stamina = baseStats != nullptr ? baseStats->gauge[2] : 0;
    if (GetWeaponSkillCost(kind) > stamina) return 0;
    switch (kind) {
    case 25: skillBits |= 0x10; return 1;
    case 28: return (effectBits & kEffectInvisible) ? 0 : 1;
    case 29: return (skillBits & 0x100) ? 0 : 1;
    case 32: return (effectBits & kEffectShield) ? 0 : 1;
    case 57: return (statusDword & 0x40) ? 1 : 0;
    default: return 1;
    }
}

// Returns 1 when any treasure of the kind is carried, even if none of them grows. Each matching
// treasure grows its own count node, keyed by its id.
uint32_t Role::AddWeaponExperience(CountList* list, uint16_t kind, uint16_t amount) {
    uint32_t found = 0;
    for (int i = 0; i < 2; ++i) {
        const uint16_t id = treasureId[i];
        if (id == 0 || TreasureKind(treasure[i]) != kind) continue;
        found = 1;
        const int max = treasure[i].w[kGrowthMaxWord];
        CountNode* n = FindCount(list, id);
        // A completed node never grows again.
        if (n != nullptr && n->complete) continue;
        // A treasure with no growth maximum gets a node that is born complete at 100 percent, so
        // later calls skip it at once.
        if (max <= 0) {
            if (n == nullptr && (n = AppendCount(list, id)) != nullptr) {
                n->count = 0;
                n->percent = 100;
                n->complete = 1;
            }
            continue;
        }
        int value = (n != nullptr ? n->count : 0) + amount;
        SetCountPercent(list, id, max, value);
    }
    return found;
}

// The limit is skillValue / 10 in integer division. A value of 25 allows stacks 0 and 1 to rise to
// at most 2.
uint32_t Role::CanRaiseStackCount() {
    SelectRoleWeaponSkill(39);
    return stackCount < skillValue / 10 ? 1 : 0;
}
