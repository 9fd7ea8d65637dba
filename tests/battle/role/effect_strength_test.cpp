// Status effects at their edges: the strength each kind puts aside a tick,
// the amounts of the assists, how a second application refreshes a node,
// and the rolls and turns an ailment starts with.
#include <vector>

#include "tests/battle/role/rules_fixture.h"

namespace {

using battle_rules::Ailment;
using battle_rules::Assist;
using battle_rules::NodeOf;

constexpr uint32_t kAttackUp = 0x80000000u;
constexpr uint32_t kAttackDown = 0x8000000;
constexpr uint32_t kDefenceUp = 0x20000000;
constexpr uint32_t kDefenceDown = 0x80000;
constexpr uint32_t kSpeedUp = 0x40000000;
constexpr uint32_t kSpeedDown = 0x100000;
constexpr uint32_t kShield = 0x2000000;

enum class Amount { kAttack, kDefence, kSpeed };

int16_t AmountOf(const Role& r, Amount a) {
    switch (a) {
    case Amount::kAttack: return r.attackAmount;
    case Amount::kDefence: return r.defenceAmount;
    default: return r.speedAmount;
    }
}

// The damage a node puts aside, tick by tick. Poison starts at 5 and rises
// by 15 / initial turns while below 20; burn starts at 20 and falls by
// 20 / initial turns; the spreading effect starts at its duration and gains
// 7 before each tick, its damage (value x strength, truncated) / 100. A
// second application refreshes the node (poison: its turns, value and tick;
// the spreading effect: its turns grow by a third of the new duration).
TEST_F(EdgeTest, TickDamageFollowsEachKindsStrength) {
    struct Case {
        const char* what;
        uint16_t kind;
        uint8_t duration;
        uint32_t value;
        int refreshAfter;  // ticks before the second application, 0 none
        uint8_t refreshDuration;
        uint32_t refreshValue;
        std::vector<int16_t> pending;  // then the node has ended
    };
    const Case cases[] = {
        {"poison: 5, 10, then 15 and 20 of the new value, and 20 stays", 0x40, 3, 100, 2, 3, 60, {5, 10, 9, 12, 12}},
        {"poison of 7 turns: 15/7 a tick", 0x40, 7, 100, 0, 0, 0, {5, 7, 9, 11, 13, 15, 17}},
        {"burn of 4 turns: 20, 15, 10, 5 percent", 0x100, 4, 50, 0, 0, 0, {10, 7, 5, 2}},
        {"spreading of 5 turns and 8/3 more", 0x1000, 5, 33, 2, 8, 99, {3, 6, 8, 10, 13, 15, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = Foe();
        ActionRecord a = Ailment(c.kind, c.duration, c.value);
        ASSERT_EQ(e.ApplyAilment(&a), 1u);
        for (size_t i = 0; i < c.pending.size(); ++i) {
            if (c.refreshAfter != 0 && int(i) == c.refreshAfter) {
                ActionRecord again = Ailment(c.kind, c.refreshDuration, c.refreshValue);
                ASSERT_EQ(e.ApplyAilment(&again), 1u);
                ASSERT_NE(e.effects, nullptr);
                EXPECT_EQ(e.effects->next, nullptr);  // the same node
            }
            ASSERT_NE(e.effects, nullptr) << "tick " << i + 1;
            e.pendingDamage = 0;
            e.TickRoleEffects();
            EXPECT_EQ(e.pendingDamage, c.pending[i]) << "tick " << i + 1;
        }
        EXPECT_EQ(e.effects, nullptr);
        EXPECT_EQ(e.effectBits, 0u);
    }
}

// The weakening saves a party role's attack and takes 20 % at once; while
// its strength (from 20) is below 80 each tick takes a further r %
// (r = Random(10) + 10) and adds r to the strength.
TEST_F(EdgeTest, TheWeakeningTakesItsShareUntilTheStrengthReaches80) {
    struct Case {
        const char* what;
        std::vector<int> draws;       // the Random(10) of each tick (0 after the list)
        std::vector<uint16_t> attack; // after each tick
    };
    const Case cases[] = {
        {"10 % a tick: 30, 40 .. 80 and no more", {}, {720, 648, 584, 526, 474, 427, 427, 427}},
        {"19 % thrice reaches 77: one more tick of 10 %", {9, 9, 9}, {648, 525, 426, 384, 384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& r = Hero();
        std::vector<int> script = {0, 0};  // the ailment roll; the new turn's head start
        script.insert(script.end(), c.draws.begin(), c.draws.end());
        ScriptRandom(script);
        ActionRecord weaken = Ailment(0x200, 20);
        ASSERT_EQ(r.ApplyAilment(&weaken), 1u);
        EXPECT_EQ(r.stats->bonus[0], 800);
        for (size_t i = 0; i < c.attack.size(); ++i) {
            r.TickRoleEffects();
            EXPECT_EQ(r.stats->bonus[0], c.attack[i]) << "tick " << i + 1;
        }
        r.ExpireRoleEffects(1);
        EXPECT_EQ(r.stats->bonus[0], 1000);  // given back whole
    }
}

// The amounts of the assists: the rises start at 200 (attack, defence) and
// 40 (speed) and fall by that over the initial turns; the speed fall starts
// at 30 and shrinks by 30 over the initial turns; the defence fall is
// (Random(3) + 2) x 5 and the attack fall f x 60 / duration (f 1, 1.5 or 2
// by Random(3)), and each tick adds that strength to the amount again.
TEST_F(EdgeTest, AssistAmountsStepByTheirStrength) {
    struct Case {
        const char* what;
        uint32_t mask;
        uint8_t duration;
        int draw;
        Amount amount;
        std::vector<int16_t> steps;  // at once, after one tick, after two
    };
    const Case cases[] = {
        {"attack up over 8", kAttackUp, 8, 0, Amount::kAttack, {200, 175, 150}},
        {"defence up over 5", kDefenceUp, 5, 0, Amount::kDefence, {200, 160, 120}},
        {"speed up over 4", kSpeedUp, 4, 0, Amount::kSpeed, {40, 30, 20}},
        {"speed down over 3", kSpeedDown, 3, 0, Amount::kSpeed, {30, 20, 10}},
        {"defence down by 10", kDefenceDown, 3, 0, Amount::kDefence, {10, 20, 30}},
        {"defence down by 15", kDefenceDown, 3, 1, Amount::kDefence, {15, 30, 45}},
        {"defence down by 20", kDefenceDown, 3, 2, Amount::kDefence, {20, 40, 60}},
        {"a draw of 3 is Random(3)'s 0", kDefenceDown, 3, 3, Amount::kDefence, {10, 20, 30}},
        {"attack down 60/4", kAttackDown, 4, 0, Amount::kAttack, {15, 30, 45}},
        {"attack down 90/4", kAttackDown, 4, 1, Amount::kAttack, {22, 44, 66}},
        {"attack down 120/4", kAttackDown, 4, 2, Amount::kAttack, {30, 60, 90}},
        {"attack down 120/5", kAttackDown, 5, 2, Amount::kAttack, {24, 48, 72}},
        {"a draw of 3 is Random(3)'s 0", kAttackDown, 4, 3, Amount::kAttack, {15, 30, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& r = Hero();
        ScriptRandom({c.draw});
        ActionRecord a = Assist(c.mask, c.duration);
        ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
        EXPECT_EQ(AmountOf(r, c.amount), c.steps[0]);
        r.TickRoleEffects();
        EXPECT_EQ(AmountOf(r, c.amount), c.steps[1]);
        r.TickRoleEffects();
        EXPECT_EQ(AmountOf(r, c.amount), c.steps[2]);
        ASSERT_NE(NodeOf(r, c.mask), nullptr);
        EXPECT_EQ(NodeOf(r, c.mask)->turnsLeft, c.duration - 2);
    }
}

// A second assist of a kind already on the role gives its node the new
// turns and starts its strength and amount again; the steps still divide by
// the node's first turns.
TEST_F(EdgeTest, ASecondAssistStartsItsAmountAgainOnTheSameNode) {
    struct Case {
        const char* what;
        uint32_t mask;
        uint8_t first, second;  // durations
        std::vector<int> draws;
        Amount amount;
        std::vector<int16_t> steps;  // at once, after two ticks, again, after one more tick
    };
    const Case cases[] = {
        {"attack up", kAttackUp, 4, 6, {}, Amount::kAttack, {200, 100, 200, 150}},
        {"speed up", kSpeedUp, 4, 6, {}, Amount::kSpeed, {40, 20, 40, 30}},
        {"speed down", kSpeedDown, 3, 5, {}, Amount::kSpeed, {30, 10, 30, 20}},
        {"defence down 10 then 15", kDefenceDown, 3, 5, {0, 1}, Amount::kDefence, {10, 30, 15, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& r = Hero();
        ScriptRandom(c.draws);
        ActionRecord a = Assist(c.mask, c.first);
        ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
        EXPECT_EQ(AmountOf(r, c.amount), c.steps[0]);
        r.TickRoleEffects();
        r.TickRoleEffects();
        EXPECT_EQ(AmountOf(r, c.amount), c.steps[1]);
        ActionRecord again = Assist(c.mask, c.second);
        ASSERT_EQ(r.ApplyAssistEffect(&again), 1u);
        EXPECT_EQ(AmountOf(r, c.amount), c.steps[2]);
        EffectNode* n = NodeOf(r, c.mask);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->next, nullptr);
        EXPECT_EQ(r.effects, n);  // one node
        EXPECT_EQ(n->turnsLeft, c.second);
        EXPECT_EQ(n->initialTurns, c.first);
        r.TickRoleEffects();
        EXPECT_EQ(AmountOf(r, c.amount), c.steps[3]);
    }
}

// A second ailment of a kind the role has refreshes its node (turns, value,
// tick) unless the role has one of the effects 0x1, 0x2, 0x20, 0x100, 0x200
// or 0x400; with the spreading effect on the role the node's turns grow by
// a third of the new duration instead.
TEST_F(EdgeTest, ARefreshIsBarredByItsSixEffectsAndStretchedBySpreading) {
    struct Case {
        uint32_t onRole;
        uint16_t turns, value, tick;  // of the seal's node afterwards
    };
    const Case cases[] = {
        {0, 9, 70, 0},        {0x8, 9, 70, 0},       {0x10, 9, 70, 0},     {0x40, 9, 70, 0},
        {0x80, 9, 70, 0},     {0x1, 4, 10, 5},       {0x2, 4, 10, 5},      {0x20, 4, 10, 5},
        {0x100, 4, 10, 5},    {0x200, 4, 10, 5},     {0x400, 4, 10, 5},    {0x1000, 7, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect 0x" << std::hex << c.onRole);
        Fresh();
        MonRole& e = Foe();
        ActionRecord seal = Ailment(0x80, 6, 10);
        ASSERT_EQ(e.ApplyAilment(&seal), 1u);
        e.effects->turnsLeft = 4;
        e.effects->tick = 5;
        e.effectBits |= c.onRole;
        ActionRecord again = Ailment(0x80, 9, 70);
        EXPECT_EQ(e.ApplyAilment(&again), 1u);
        EffectNode* n = NodeOf(e, 0x80);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->next, nullptr);
        EXPECT_EQ(n->turnsLeft, c.turns);
        EXPECT_EQ(n->value, c.value);
        EXPECT_EQ(n->tick, c.tick);
        EXPECT_EQ(n->initialTurns, 6);
    }
}

// The threshold roll: r = Random(10) + 1 must not pass the threshold. For
// stone the target's water (/20) lowers the roll first and its wood (/20)
// is added for a further test; other kinds ignore both.
TEST_F(EdgeTest, TheAilmentRollAgainstTheThreshold) {
    struct Case {
        uint16_t kind;
        uint16_t threshold;
        int8_t water, wood;
        int draw;
        uint32_t takes;
    };
    const Case cases[] = {
        {0x40, 5, 0, 0, 4, 1},     {0x40, 5, 0, 0, 5, 0},      {0x40, 1, 0, 0, 0, 1},    {0x40, 1, 0, 0, 1, 0},
        {0x40, 10, 0, 0, 9, 1},    {0x40, 0, 0, 0, 0, 0},      {0x40, 5, 100, 100, 4, 1}, {0x40, 5, 100, -100, 5, 0},
        {0x4, 5, 40, 0, 6, 1},     {0x4, 5, 40, 0, 7, 0},      {0x4, 5, 19, 0, 5, 0},    {0x4, 5, 20, 0, 5, 1},
        {0x4, 5, 0, 40, 2, 1},     {0x4, 5, 0, 40, 3, 0},      {0x4, 5, 0, 39, 3, 1},    {0x4, 5, -40, 0, 2, 1},
        {0x4, 5, -40, 0, 3, 0},    {0x4, 5, 0, -40, 4, 1},     {0x4, 5, 0, -40, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " threshold " << c.threshold << " water "
                                        << int(c.water) << " wood " << int(c.wood) << " draw " << c.draw);
        Fresh();
        ManRole& r = Hero(c.threshold);
        r.stats->element[2] = c.water;
        r.stats->element[1] = c.wood;
        ScriptRandom({c.draw});
        ActionRecord a = Ailment(c.kind, 5);
        EXPECT_EQ(r.ApplyAilment(&a), c.takes);
        EXPECT_EQ(r.effects != nullptr, c.takes == 1);
    }
}

// A freeze lasts its turns less earth % of them (0 at least), then plus
// metal % of them.
TEST_F(EdgeTest, FreezeTurnsByEarthThenMetal) {
    struct Case {
        uint8_t turns;
        int8_t earth, metal;
        uint16_t left;
    };
    const Case cases[] = {
        {10, 50, 20, 7}, {10, 0, 0, 10}, {10, 100, 0, 0}, {10, 127, 50, 5}, {10, -50, 0, 15},
        {7, 30, 0, 5},   {7, 0, 30, 9},  {7, 0, -30, 5},  {9, 10, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.turns) << " earth " << int(c.earth) << " metal " << int(c.metal));
        Fresh();
        ManRole& r = Hero();
        r.stats->element[4] = c.earth;
        r.stats->element[0] = c.metal;
        ActionRecord freeze = Ailment(0x2, c.turns);
        ASSERT_EQ(r.ApplyAilment(&freeze), 1u);
        EXPECT_EQ(r.effects->turnsLeft, c.left);
        EXPECT_EQ(r.effects->initialTurns, c.turns);
    }
}

// The shield costs a party member 10 stamina a tick; with less than 10 left
// it ends.
TEST_F(EdgeTest, TheShieldEndsBelowTenStamina) {
    struct Case {
        int16_t stamina;
        int16_t after;
        bool on;
    };
    const Case cases[] = {{11, 1, true}, {10, 0, true}, {9, 9, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        Fresh();
        ManRole& r = Hero();
        ActionRecord shield = Assist(kShield, 5);
        ASSERT_EQ(r.ApplyAssistEffect(&shield), 1u);
        gMemberStats[0].gauge[2] = c.stamina;
        r.TickRoleEffects();
        EXPECT_EQ(gMemberStats[0].gauge[2], c.after);
        EXPECT_EQ((r.effectBits & kEffectShield) != 0, c.on);
        EXPECT_EQ(NodeOf(r, kShield) != nullptr, c.on);
    }
}

// Only an action with flag 0x8 raises the element of its resistance word:
// 50 points, and the end takes them off again.
TEST_F(EdgeTest, OnlyFlag8MakesAnElementResistance) {
    struct Case {
        uint32_t flags;
        uint32_t taken;
        int8_t water;
    };
    const Case cases[] = {{0x8, 1, 60}, {0x9, 1, 60}, {0x1, 0, 10}, {0, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Fresh();
        ManRole& r = Hero();
        r.stats->element[2] = 10;
        ActionRecord a{};
        a.flags = c.flags;
        a.word28 = 3;  // water
        a.duration = 1;
        EXPECT_EQ(r.ApplyAssistEffect(&a), c.taken);
        EXPECT_EQ(r.stats->element[2], c.water);
        r.TickRoleEffects();
        EXPECT_EQ(r.stats->element[2], 10);
        EXPECT_EQ(r.effects, nullptr);
    }
}

}  // namespace
