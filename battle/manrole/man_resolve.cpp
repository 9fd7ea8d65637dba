// The resolution of a party-side action (a member's, a guard's or the
// spirit's) on one target: ailments, cures, regeneration, damage by command
// and the number shown. Amounts are worked out in 64 bits and returned
// within the shown cap, so a big hit never wraps into a heal.
#include <algorithm>

#include "base/random.h"
#include "battle/battle_state.h"
#include "battle/hud/accumulator.h"
#include "battle/role/role_resolve.h"
#include "world/party/member_stats.h"

namespace {

using namespace resolve;

// StartWeaponSkill sets these bits for skills 21 and 24. Either bit makes a physical hit start
// from attack, and after defence it is scaled by the skill value.
constexpr uint32_t kSkillBitsWeapon = 0x1 | 0x8;
// StartWeaponSkill sets this bit for skill 29. It makes the hit ignore the attacker's attack-down
// effect.
constexpr uint32_t kSkillBitsNoAttackDown = 0x100;
constexpr uint32_t kStatusDwordDouble = 0x4;   // special: the hit counts two and a half times
constexpr uint16_t kSpiritAt70 = 0x2;
constexpr uint16_t kMemberDown = 0x8000;       // member record status: takes nothing
constexpr uint16_t kUniqueAilmentBits = 0x24 | 0x200;

// Besides these commands, an item used as magic (kMagicAsItem in actionFlags) takes the same magic
// path below.
bool IsMagicCommand(uint16_t c) { return c == 2 || c == 3 || c == 22; }

int64_t Gauge(const Role& t, int i) {
    const MemberStats* m = t.baseStats;
    // A role without a member record has no maxima, so a percentage regeneration on it comes to 0.
    return m != nullptr ? m->gaugeMax[i] : 0;
}

// The forced-hit kinds of a party slot (the battle script's scripted hits).
void ApplyForcedHitKind(const Role& actor, Role& t, int64_t defence, int64_t* power) {
    // Kind 2 raises power to at least life plus defence, unless the target is unique or has state
    // bit 28. Example: life 300, defence 50 and power 120 become 350, and the defence cut leaves
    // 300 before any later scaling.
    switch (actor.slot.hitKind) {
    case 1:
        t.SetDefeatEffect(7);
        break;
    case 2: {
        const bool unique = t.objRecord != nullptr && (t.objRecord->typeBits & kObjUnique);
        if (unique || (t.state & kStateBit28)) break;
        int32_t life = 0, max = 0;
        t.GetRoleLife(&life, &max);
        *power = std::max<int64_t>(*power, int64_t(life) + defence);
        t.SetRoleGauges(0, 0, 0);
        t.SetDefeatEffect(2);
        t.SetDefeatEffect(8);
        break;
    }
    case 3:
        *power = *power * 85 / 100;
        t.SetDefeatEffect(13);
        break;
    case 4:
        *power = *power * 200 / 100;
        t.SetDefeatEffect(1);
        break;
    default:
        break;
    }
}

}  // namespace

// Returns 0 for no effect (null target, stone, no-damage status) and -1 when the action leaves
// nothing to show. Otherwise it returns ReturnAmount of a signed amount, negative for a heal.
// Spirit and stamina gains go out through the two pointers.
int16_t ManRole::ResolveManRoleAction(Role* t, uint16_t* spiritOut, uint16_t* staminaOut) {
    // Null out-pointers are sent to locals, so every later write needs no test.
    uint16_t spiritDummy = 0, staminaDummy = 0;
    if (spiritOut == nullptr) spiritOut = &spiritDummy;
    if (staminaOut == nullptr) staminaOut = &staminaDummy;
    *spiritOut = *staminaOut = 0;
    if (t == nullptr) return 0;
    // A magic or an item runs as the second command behind command 0.
    const uint16_t cmd = RunningCommand();
    int64_t power = skillAmount;
    int64_t value = ActionValue(action);
    // The damage digits are pushed before any early return. Branches below push heal, spirit or
    // stamina digits when the result is one of those.
    t->PushShownNumber(kDigitsDamage);
    const bool cure = (action.flags & kFlagCure) != 0;
    // A stoned target is touched only by a cure.
    if (!cure && t->HasRoleEffect(kNodeStone)) return 0;
    const bool hasRegen = regenAmount[0] != 0 || regenAmount[1] != 0 || regenAmount[2] != 0;
    if (t->ApplyAssistEffect(&action) == 1 && !hasRegen) return -1;
    if (action.flags & kFlagNoEffect) return -1;

    const uint16_t ailment = action.ailment;
    const uint16_t element = action.element;
    // Only elements 1 to 9 go through CycleAmount and the turn-over cut.
    const bool elementKnown = element >= 1 && element <= 9;
    // An enemy defends with its effects; a party target with its own defence.
    int64_t defence = t->side == 0 ? t->GetRoleDefence() : t->BattleDefence();
    uint32_t heal = 0;
    if (t->side == 0) {
        if (ailment != 0) {
            // Magic commands skip this cycle because they get their own at the end of the magic
            // branch.
            if (value != 0 && !IsMagicCommand(cmd) && !(actionFlags & kMagicAsItem) && elementKnown &&
                !t->IsElementNeutral()) {
                int32_t v = int32_t(value);
                heal |= CycleAmount(*t, element, &v);
                value = v;
            }
            const int threshold = t->AilmentThreshold();
            const int gap = int(BattleWisdom()) - int(t->BattleWisdom());
            // A wiser attacker adds one chance in ten per 20 points of wisdom gap. Example:
            // threshold 3 and wisdom 80 against 20 give a gap of 60 and a bonus of 3, so a draw of
            // Random(10) below 6 lands.
            const int bonus = threshold != 0 && gap > 0 ? gap / 20 : 0;
            if (Random(10) < threshold + bonus) {
                const bool unique = t->objRecord != nullptr && (t->objRecord->typeBits & kObjUnique);
                if (unique) {
                    if (!(ailment & kUniqueAilmentBits)) {
                        if (t->ApplyAilment(&action) == 1) t->SetHurtMark();
                    } else {
                        t->TryBlockHit(10);
                    }
                } else if (!heal) {
                    if (t->ApplyAilment(&action) == 1) {
                        t->SetHurtMark();
                        if (ailment & kAilmentInstantKill) return InstantKill(*t);
                    } else if (value != 0 || power != 0) {
                        t->SetHurtMark();
                    } else {
                        t->TryBlockHit(10);
                    }
                }
                // An action that carries only an ailment ends here once its roll is done.
                if (value == 0 && power == 0) return -1;
            } else if (guard == 1 && cmd != 2 && specialMark == 0) {
                t->SetHurtMark();
            } else if (value != 0 || power != 0) {
                t->SetHurtMark();
            } else {
                t->TryBlockHit(10);
                return -1;
            }
        }
        // Every hit on an enemy, ailment or not, names its defeat display and
        // tests the enemy's trigger with its element.
        t->SetDefeatEffect(action.defeatEffect);
        t->CheckMonTrigger(0, element);
    } else {
        // The test is reversed for a party target: the draw must exceed its threshold. Example:
        // threshold 7 needs a draw of 8 or 9.
        if (ailment != 0 && Random(10) > int(t->AilmentThreshold())) t->ApplyAilment(&action);
        t->SetDefeatEffect(action.defeatEffect);
    }
    // Any action except a sleep ailment wakes the target, unless the action carries regeneration.
    if (ailment != kAilmentSleep && !hasRegen && t->HasRoleEffect(kEffectSleep)) t->RemoveRoleEffect(kEffectSleep);

    // Regeneration: as stored, or percentages of a party target's maxima.
    int64_t regen[3] = {regenAmount[0], regenAmount[1], regenAmount[2]};
    // Example: a stored 25 on a party target with a life maximum of 400 becomes 100.
    if (regenPercent == 1 && t->side == 1)
        for (int i = 0; i < 3; ++i) regen[i] = regen[i] * Gauge(*t, i) / 100;
    // A negative or oversized amount leaves as 0 or 65535.
    const auto out16 = [](int64_t v) { return uint16_t(std::clamp<int64_t>(v, 0, 0xFFFF)); };

    if (cure) {
        t->RemoveRoleEffect(ailment);
        *spiritOut = out16(regen[1]);
        *staminaOut = out16(regen[2]);
        // A cure without a life part ends with -1 after removing the ailment and handing out
        // spirit and stamina.
        if (regen[0] == 0) return -1;
        t->PushShownNumber(kDigitsHeal);
        return ReturnAmount(-regen[0]);
    }

    const int level = RoleLevel(*this);
    const int64_t attack = BattleAttack();
    if (cmd == 1 || cmd == 24 || cmd == 26) {
        t->CountMonTriggerEvent(0);
        if (skillBits & kSkillBitsWeapon) power = attack;
        if ((guard == 1 || spareFlag == 1 || spirit == 1) && value == 0) {
            value = attack;
            if (spiritEvents & kSpiritAt70) power = attack * 70 / 100;
        }
        // Each stacked charge adds another multiple. Example: two stacks triple the power, then
        // the count resets so the next hit is plain.
        if (stackCount > 0) {
            power *= int64_t(stackCount) + 1;
            stackCount = 0;
        }
        power += Random(level / 3 + 3) + 1;
        // The raise and the cut are both taken from the same power, so they do not compound.
        // Example: power 100 with an element raise and a 20 attack-up becomes 150.
        int64_t up = HasElementAttackUp(element) ? power * 30 / 100 : 0;
        if (effectBits & kEffectAttackUp) up += int64_t(attackAmount) * power / 100;
        const int64_t down = (effectBits & kEffectAttackDown) && !(skillBits & kSkillBitsNoAttackDown)
                                 ? int64_t(attackAmount) * power / 100
                                 : 0;
        power += up - down;
        if (gForceEnd == 1) {
            t->CountMonTriggerEvent(1);
            if (member == 1) ApplyForcedHitKind(*this, *t, defence, &power);
        }
        // At least 1 is left however high the defence.
        power = power > defence ? power - defence : 1;
        // Example: power 100 and skill value 50 give 60 + 20 = 80.
        if (skillBits & kSkillBitsWeapon) power = power * 60 / 100 + (power * 40 / 100) * skillValue / 100;
        if (statusDword & kStatusDwordDouble) power = power * 5 / 2;
        if (elementKnown) {
            if (value == 0 && !t->IsElementNeutral()) {
                // The amount is capped at INT16_MAX before narrowing. With a guard's value, the
                // cycled value is added to the power instead of replacing it.
                int32_t p = int32_t(std::min<int64_t>(power, INT16_MAX));
                heal |= CycleAmount(*t, element, &p);
                power = p;
            } else if (guard == 1 && value != 0) {
                int32_t v = int32_t(std::min<int64_t>(value, INT16_MAX));
                heal |= CycleAmount(*t, element, &v);
                power += v;
            }
        }
        // A frozen target takes double, after every other step of the physical hit.
        if (t->HasRoleEffect(kNodeFreeze)) power *= 2;
    }
    if (cmd == 40) {
        // The release strikes with what the charge banked from the hits taken.
        power = bankedTotal;
        // Emptying the bank makes the next release start from zero.
        bankedTotal = 0;
        AddToAccumulator(-1);
    } else if (cmd == 27) {
        // A skill value of 280 or more would leave no divisor: the throw
        // counts at most the strength itself.
        const int64_t divisor = std::max<int64_t>(15 - int64_t(skillValue) / 20, 1);
        const int64_t strength = stats != nullptr ? stats->stat[0] : 0;
        // The integer division comes first. Example: strength 50 and skill value 100 give a
        // divisor of 10, so the power is multiplied by 5. Strength below the divisor zeroes the
        // power.
        power *= strength / divisor;
    } else if (cmd == 31) {
        // Command 31 returns the power as it stands, skipping the magic, regeneration and
        // turn-over steps.
        return (t->status & kStatusNoDamage) ? 0 : ReturnAmount(power);
    }

    if (IsMagicCommand(cmd) || (actionFlags & kMagicAsItem)) {
        if (actionFlags & kMagicAsItem) t->CountMonTriggerEvent(3);
        // Magic discards any physical power and starts from the action's value.
        power = value;
        if (HasElementAttackUp(element)) power += power * 30 / 100;
        if (!(action.flags & kFlagNoBonus) && power > 0) {
            if (spirit == 1) {
                // Each point of wisdom adds half a percent. Example: value 200 and wisdom 40 give
                // 240.
                power += int64_t(double(value) * (1.0 + BattleWisdom() * 0.005)) - value;
            } else if (actionFlags & kMagicAsItem) {
                const int n = weapon.w[kObjStatBonus0];
                power += Random(n / 2) + n / 2;
            } else {
                const int r = Random((level + int(BattleWisdom())) / (Random(5) + 5));
                power += r + 1;
                if (t->IsElementNeutral()) power /= 2;
            }
        }
        *spiritOut = out16(regen[1]);
        *staminaOut = out16(regen[2]);
        // The lower bound INT16_MIN + 1 keeps the amount negatable within 16 bits.
        int32_t p = int32_t(std::clamp<int64_t>(power, INT16_MIN + 1, INT16_MAX));
        heal |= CycleAmount(*t, element, &p);
        power = p;
    }

    // Command 34 with no life regeneration results in 0.
    if (regen[0] != 0 || cmd == 34) {
        t->PushShownNumber(kDigitsHeal);
        power = -regen[0];
    } else if (cmd == 35) {
        *spiritOut = out16(regen[1]);
        t->PushShownNumber(kDigitsSpirit);
        // The gain leaves negated. A gain clamped to zero leaves as -1.
        power = *spiritOut != 0 ? -int64_t(*spiritOut) : -1;
    } else if (cmd == 36) {
        *staminaOut = out16(regen[2]);
        t->PushShownNumber(kDigitsStamina);
        power = *staminaOut != 0 ? -int64_t(*staminaOut) : -1;
    } else if (*spiritOut != 0 || *staminaOut != 0) {
        // A spirit or stamina gain without any life change is returned as -1.
        power = -1;
    } else if (heal) {
        t->PushShownNumber(kDigitsHeal);
    }
    // A third of the amount is taken off, including off heals. Example: 90 becomes 60, and -90
    // becomes -60.
    if (t->turnOver == 1 && regen[0] == 0 && elementKnown) power -= power / 3;
    // A downed member takes nothing: the spirit and stamina digits are still pushed, but the gains
    // are zeroed.
    if (t->side == 1 && t->baseStats != nullptr && (t->baseStats->status & kMemberDown)) {
        power = 0;
        if (*spiritOut != 0) t->PushShownNumber(kDigitsSpirit);
        if (*staminaOut != 0) t->PushShownNumber(kDigitsStamina);
        *spiritOut = *staminaOut = 0;
    }
    // Ailments and effects applied above remain even when this returns 0.
    if (t->status & kStatusNoDamage) return 0;
    return ReturnAmount(power);
}
