// The rules of the battle at their edges: a clean battle where every call of
// TickRoleEffects is one tick of every node, a scripted Random, small
// builders of the action records the rules read, and a battle without
// guards or spirit for the tests of the turns.
#pragma once
#include <vector>

#include "battle/battle_start.h"
#include "battle/role/effect_node.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace battle_rules {

inline ActionRecord Ailment(uint16_t kind, uint8_t duration, uint32_t value = 100) {
    ActionRecord a{};
    a.ailment = kind;
    a.duration = duration;
    a.value = value;
    return a;
}

inline ActionRecord Assist(uint32_t mask, uint8_t duration) {
    ActionRecord a{};
    a.mask = mask;
    a.duration = duration;
    return a;
}

inline EffectNode* NodeOf(const Role& r, uint32_t kind) {
    for (EffectNode* n = r.effects; n != nullptr; n = n->next)
        if (n->kind == kind) return n;
    return nullptr;
}

}  // namespace battle_rules

class EdgeTest : public TickingRoleTest {
protected:
    // A party member of the given ailment threshold whose battle copy holds
    // attack 1000, defence 500, agility 300 and wisdom 200.
    ManRole& Hero(uint16_t threshold = 10) {
        gMemberStats[0].bonus[0] = 1000;
        gMemberStats[0].bonus[1] = 500;
        gMemberStats[0].stat[3] = 300;
        gMemberStats[0].stat[2] = 200;
        gMemberStats[0].stat[5] = threshold;
        ManRole& r = Member(0, 0, 500, 100, 100, 300);
        r.SetRoleName("Ann");
        return r;
    }
    // An enemy of the given ailment threshold.
    MonRole& Foe(uint16_t threshold = 10) {
        MonRole& r = Enemy(0, 300);
        SetObjWordAt(r.objRecord, mon::kAilmentThreshold, threshold);
        r.SetRoleName("Imp");
        return r;
    }
    // Enemy 0 with `power` in its action, at `level`, wisdom 60, running
    // `command`.
    MonRole& Striker(uint16_t power, uint16_t level = 0, uint16_t command = 1) {
        MonRole& e = Enemy(0);
        e.SetRoleName("Ogre");
        e.command = command;
        e.skillAmount = power;
        SetObjWordAt(e.objRecord, mon::kLevel, level);
        SetObjWordAt(e.objRecord, mon::kWisdom, 60);
        return e;
    }
};

// `Base` in a battle without summoned guards or a fighting spirit, as the
// turn model starts it; the tests that give the spirit a slot say so.
template <class Base>
class NoGuardsTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        Clear();
    }
    void TearDown() override {
        Clear();
        Base::TearDown();
    }

private:
    static void Clear() {
        gBattleStart.guardCount = 0;
        gBattleStart.spiritFlags = 0;
    }
};
