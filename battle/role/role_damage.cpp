// Damage and healing of a role, its defence, the element cycle, pending tick
// damage, the defeat-effect state and the charge gauge.
#include "battle/role/role_damage.h"

#include <algorithm>
#include <cstdint>

#include "base/random.h"
#include "base/settings.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/hud/accumulator.h"
#include "battle/role/roles.h"
#include "media/sound_bank.h"
#include "world/party/member_stats.h"
#include "world/talk_state.h"

namespace {

constexpr uint32_t kBankingBit = 0x100;
constexpr int kSfxChargeFull = 765;
constexpr int kDigitsDamage = 9097;
constexpr int kDigitsHeal = 9085;
constexpr int kTalkVarSilver = 0;  // the party's silver

int16_t ClampI16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

// A positive life is a hit and a negative one a heal; it returns 1 only when this call defeats the
// role. The no-damage status and resist-all block only hits, so heals still pass.
uint32_t Role::DamageRole(int32_t life, int16_t spiritAmount, int16_t staminaAmount) {
    if (life > 0 && ((status & kStatusNoDamage) || (effectBits & kEffectResistAll))) return 0;
    if (out == 1) return 0;

    if (side == 0) {
        // Worked out wide; the pool and the life never pass the life maximum.
        const int64_t amount = life;
        const int64_t max = monLifeMax;
        // The extra pool takes the whole hit first. With a pool of 500, a hit of 200 leaves 300
        // and returns 0. A hit of 500 or more empties the pool and sets the life straight to 0, so
        // the role is defeated.
        if (extraLife != 0) {
            const int64_t pool = extraLife;
            const int64_t next = std::min<int64_t>(amount >= pool ? 0 : pool - amount, max);
            if (next > 0) {
                extraLife = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
                return 0;
            }
            extraLife = 0;
            SetMonLife(0);
        } else {
            // For a heal, current minus amount grows and is capped: a current of 100, a max of 120
            // and a life of -50 gives 150, stored as 120.
            const int64_t current = MonLife();
            const int64_t next = std::min<int64_t>(amount >= current ? 0 : current - amount, max);
            SetMonLife(static_cast<uint32_t>(std::clamp<int64_t>(next, 0, UINT32_MAX)));
            if (next > 0) {
                CheckMonTrigger(0, 0);
                return 0;
            }
        }
        // A defeat keeps any defeat effect already set and draws one only when none is.
        defeated = 1;
        fadeLevel = 0;
        if (defeatEffect == 0) defeatEffect = static_cast<uint8_t>(Random(10) + 1);
        return 1;
    }

    MemberStats* m = baseStats;
    if (m == nullptr) return 0;

    // With transfer on, the first hit arrives with the flag clear and no pending damage; it is
    // absorbed and returns 0. Any other call clears the flag and the hit lands.
    if (effectBits & kEffectTransfer) {
        if (life > 0 && transferFlag == 0 && pendingDamage == 0) {
            // The hit passes to the protector: the frame flashes white.
            gFlashRequest = 1;
            return 0;
        }
        transferFlag = 0;
    }

    // The bank takes 20% of a hit plus 80% scaled by the skill percentage. With a hit of 200 and p
    // 50, that is 80 + 40 = 120. A heal withdraws 80% of the banked total scaled the same way. The
    // cap is 95p + 500, so 5250 for p 50.
    if (statusDword & kBankingBit) {
        const int64_t p = skillValue;
        int64_t b;
        if (life > 0)
            b = p == 100 ? life : (static_cast<int64_t>(life) * 80 / 100) * p / 100 + static_cast<int64_t>(life) * 20 / 100;
        else
            b = ((-static_cast<int64_t>(bankedTotal) * 80) / 100) * p / 100;
        SetAccumulatorCap(static_cast<int32_t>(95 * p + 500));
        int32_t b32 = static_cast<int32_t>(std::clamp<int64_t>(b, INT32_MIN + 1, INT32_MAX));
        // The running total grows only while the accumulator accepts the amount; a refusal resets
        // it.
        if (AddToAccumulator(b32) == 1)
            bankedTotal = static_cast<int16_t>(std::clamp<int64_t>(bankedTotal + b, 0, INT16_MAX));
        else
            bankedTotal = 0;
    }

    // Gauge 0 is the life, which is lowered by the amount. Gauges 1 and 2 are raised by their
    // amounts.
    int64_t cur = m->gauge[0];
    const int64_t max = m->gaugeMax[0];
    uint32_t& silver = gTalkVar[kTalkVarSilver];
    if (silverShield == 1 && silver > 0) {
        // The shield's silver pays for a hit first; while it holds silver,
        // a heal leaves the life as it is.
        if (life > 0 && silver >= static_cast<uint32_t>(life)) {
            silver -= static_cast<uint32_t>(life);
        } else if (life > 0) {
            // Silver of 30 against a hit of 50 spends all 30 and takes 20 from the life.
            cur -= static_cast<int64_t>(life) - silver;
            silver = 0;
        }
    } else {
        // Healing never passes the maximum.
        cur = std::min<int64_t>(cur - life, max);
    }
    // The life is floored at 0 and saturated into int16.
    m->gauge[0] = ClampI16(std::max<int64_t>(cur, 0));

    int64_t sp = std::min<int64_t>(static_cast<int64_t>(m->gauge[1]) + spiritAmount, m->gaugeMax[1]);
    int64_t st = std::min<int64_t>(static_cast<int64_t>(m->gauge[2]) + staminaAmount, m->gaugeMax[2]);
    m->gauge[1] = ClampI16(std::max<int64_t>(sp, 0));
    m->gauge[2] = ClampI16(std::max<int64_t>(st, 0));

    // Only an empty life defeats the role; a guard always gets defeat effect 6.
    if (m->gauge[0] > 0) return 0;
    m->gauge[0] = 0;
    defeated = 1;
    if (guard == 1) defeatEffect = 6;
    return 1;
}

// Up and down are each defenceAmount percent of the base. For the party, a shield adds 70%: a base
// of 100 with up 20 and a shield gives 190. A stack count above 0 then scales by count times 10%,
// so a count of 5 halves it.
uint16_t Role::GetRoleDefence() const {
    const int64_t d = BattleDefence();
    int64_t up = (effectBits & kEffectDefenceUp) ? d * defenceAmount / 100 : 0;
    int64_t down = (effectBits & kEffectDefenceDown) ? d * defenceAmount / 100 : 0;
    int64_t r;
    if (side == 0) {
        r = d - down + up;
    } else {
        int64_t shield = (effectBits & kEffectShield) ? d * 70 / 100 : 0;
        r = d - down + shield + up;
        if (stackCount > 0) r = r * stackCount * 10 / 100;
    }
    return static_cast<uint16_t>(std::clamp<int64_t>(r, 0, UINT16_MAX));
}

// pct is indexed by element minus 1. The value is lowered, then raised, then possibly turned into
// a heal. For element 1 the lookups are pct[3], pct[1] and pct[2]. A value of 100 with pct[3] at
// 20 becomes 80, and pct[1] at 50 makes it 120.
uint32_t ApplyElementCycle(const int8_t pct[5], int16_t element, uint16_t* value) {
    // By attack element 1..5: the element that overcomes it, the one it
    // overcomes and the one it generates (its percentage turns the hit into
    // healing).
    static const int kMinus[6] = {0, 4, 1, 5, 3, 2};
    static const int kPlus[6] = {0, 2, 5, 4, 1, 3};
    static const int kHeal[6] = {0, 3, 4, 2, 5, 1};
    if (element < 1 || element > 5) return 0;
    int32_t v = static_cast<int16_t>(*value);
    int minus = pct[kMinus[element] - 1];
    if (minus != 0) v = static_cast<int16_t>(v - v * minus / 100);
    int plus = pct[kPlus[element] - 1];
    if (plus != 0) v = static_cast<int16_t>(v + v * plus / 100);
    int heal = pct[kHeal[element] - 1];
    if (heal == 0) {
        *value = static_cast<uint16_t>(v);
        return 0;
    }
    *value = static_cast<uint16_t>(static_cast<int16_t>(-(v * heal / 100)));
    return 1;
}

uint32_t Role::ApplyPendingDamage() {
    int16_t p = pendingDamage;
    if (p == 0) return 0;
    // A negative pending amount shows in heal digits, and only a positive one marks the role hurt.
    PushShownNumber(p < 0 ? kDigitsHeal : kDigitsDamage);
    SetDamageDigits(p);
    CommitShownNumber(1);
    if (p >= 0) SetHurtMark();
    uint32_t r = DamageRole(p, 0, 0);
    pendingDamage = 0;
    return r;
}

void Role::SetDefeatEffect(uint8_t value) { defeatEffect = defeatOverride != 0 ? defeatOverride : value; }

void Role::SetDefeatEffectOverride(uint8_t value) { defeatOverride = defeatEffect = value; }

// An amount of -1 fills the gauge and 0 empties it; neither plays the full sound. A step is
// amount/maxLife × 41, truncated. With maxLife 410, an amount of 5 gives 0 and is carried. The
// next 6 gives 11, a step of 1, and the rest is dropped.
void Role::AddChargeGauge(int32_t amount) {
    if (guard == 1 || spareFlag == 1 || spirit == 1 || battleRecord == nullptr) return;
    uint32_t& gauge48 = battleRecord->charge;
    if (amount == -1) gauge48 = kChargeFull;
    if (amount == 0) gauge48 = 0;
    if (gauge48 >= kChargeFull || amount <= 0) return;
    const int32_t maxLife = baseStats != nullptr ? baseStats->gaugeMax[0] : 0;
    if (maxLife <= 0 || amount >= maxLife) {
        gauge48 = kChargeFull;
    } else {
        int64_t a = static_cast<int64_t>(amount) + (chargeCarry > 0 ? chargeCarry : 0);
        int step = static_cast<int>(static_cast<double>(a) / maxLife * 41.0);
        gauge48 += static_cast<uint32_t>(step);
        chargeCarry = step == 0 ? static_cast<int32_t>(std::min<int64_t>(a, INT32_MAX)) : 0;
    }
    if (gauge48 >= kChargeFull) {
        gauge48 = kChargeFull;
        PlaySfx(kSfxChargeFull, static_cast<int>(gSfxVolume));
    }
}

// Every write caps the charge at kChargeFull, so equality means full.
uint32_t Role::IsChargeGaugeFull() const {
    return (battleRecord != nullptr && battleRecord->charge == kChargeFull) ? 1 : 0;
}
