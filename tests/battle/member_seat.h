// A party member seated in a battle slot by hand: the slot's role reads the
// member's record, the battle copy taken from it as it stands.
#pragma once
#include <cstdint>

#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "world/party/member_stats.h"

// A member record's gauges (life, spirit, stamina), each full.
inline void FullGauges(MemberStats& m, int16_t life, int16_t spirit, int16_t stamina) {
    m.gauge[0] = m.gaugeMax[0] = life;
    m.gauge[1] = m.gaugeMax[1] = spirit;
    m.gauge[2] = m.gaugeMax[2] = stamina;
}

// Party slot `slot` as member `member` (a party side role whose battle
// copy is the record now, whose base is the record itself), the slot
// counted among the battle's party roles.
inline ManRole& SeatMember(int slot, int member) {
    MemberStats& m = gMemberStats[member];
    ManRole& r = gManRoles[slot];
    r.side = 1;
    r.member = 1;
    r.statsCopy = m;
    r.stats = &r.statsCopy;
    r.baseStats = &m;
    r.battleRecord = &gMemberBattle[member];
    if (gBattleManCount < static_cast<uint32_t>(slot + 1)) gBattleManCount = slot + 1;
    return r;
}
