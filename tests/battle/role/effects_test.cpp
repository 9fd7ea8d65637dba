// Status effects and ailments: conflicts, the ailment kinds' ticks, assists,
// element resistance, expiry messages, removal and the spreading effect.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_start.h"
#include "battle/role/effect_node.h"
#include "battle/role/effect_texts.h"
#include "battle/role/mon_battle.h"
#include "battle/screen/battle_messages.h"
#include "battle/turn/attack_order.h"
#include "tests/battle/role/message_list.h"
#include "tests/battle/role/role_fixture.h"

namespace {

// Assist mask bits, each put in ActionRecord::mask by Assist(). The tests below tie each to its
// result: kAttackUp gives the kEffectAttackUp bit, an attackAmount of 200 and icon 14 on a party
// role.
constexpr uint32_t kAttackUp = 0x80000000u;
constexpr uint32_t kAttackDown = 0x8000000;
constexpr uint32_t kDefenceUp = 0x20000000;
constexpr uint32_t kDefenceDown = 0x80000;
constexpr uint32_t kSpeedUp = 0x40000000;
constexpr uint32_t kShield = 0x2000000;
// Unlike the other assists, resist-all makes no node. It sets kEffectResistAll and stores its
// duration in resistAllHits; with 3 turns that is 3.
constexpr uint32_t kResistAllMask = 0x4000000;
constexpr uint32_t kInvisibleMask = 0x10000000;
// Ends every assist node on the role and leaves the ailment nodes in place.
constexpr uint32_t kDispel = 0x10000;
// The first of the five element attack-up kinds (element 1). Its end message is kEndElementUp[0],
// and it is the only one whose end message carries the flags 0x81000002.
constexpr uint32_t kMetalUp = 0x1000000;

// Builds an ailment action. The value scales the tick damage of poison, burn and spreading. With
// the default 5 turns and 100, poison's pending damage runs 5, 8, 11, 14, 17, the strength itself.
ActionRecord Ailment(uint16_t kind, uint8_t duration = 5, uint32_t value = 100) {
    ActionRecord a{};
    a.ailment = kind;
    a.duration = duration;
    a.value = value;
    return a;
}

// No flags are set, so ApplyAssistEffect reads the mask. Flag 0x8 would send it down the
// element-resistance path instead.
ActionRecord Assist(uint32_t mask, uint8_t duration = 5) {
    ActionRecord a{};
    a.mask = mask;
    a.duration = duration;
    return a;
}

// Element resistance: flag 0x8 plus an element word of 1..5. Element n raises index n - 1, so 1 is
// element[0] and 3 is element[2]. The value goes up by 50, held at 100, and one already above 100
// is left as it is.
ActionRecord Resist(uint16_t element, uint8_t duration = 5) {
    ActionRecord a{};
    a.flags = 0x8;
    a.word28 = element;  // the resistance element (tag 14)
    a.duration = duration;
    return a;
}

// Returns the first node whose kind equals the given word exactly, or nullptr. Assist nodes carry
// their mask bit as kind and ailment nodes their ailment word, so either can be looked up.
EffectNode* NodeOf(const Role& r, uint32_t kind) {
    for (EffectNode* n = r.effects; n != nullptr; n = n->next)
        if (n->kind == kind) return n;
    return nullptr;
}

// Counts the nodes by walking the next links; an empty list gives 0.
int NodeCount(const Role& r) {
    int count = 0;
    for (const EffectNode* n = r.effects; n != nullptr; n = n->next) ++count;
    return count;
}

// The queued form of a role message: "$1", the role's name, "$0", then the text. For example,
// Named("Ann", x) is "$1Ann$0" followed by x.
std::string Named(const char* name, const char* text) { return std::string("$1") + name + "$0" + text; }

// Every test here runs on the ticking fixture. Tests that loop over cases call Fresh() per case,
// because Hero() and Foe() hand back the same slot's role each time.
class EffectsTest : public TickingRoleTest {
protected:
    // A party member whose ailments always hold (threshold 10) and whose
    // battle copy carries attack, defence, agility and wisdom.
    ManRole& Hero(int slot = 0, int member = 0) {
        // Set on the member record before Member() builds the role, so the battle copy starts with
        // these values. Weakening later takes 20 % of bonus[0], bonus[1], stat[2] and stat[3] in
        // that copy.
        gMemberStats[member].bonus[0] = 100;
        gMemberStats[member].bonus[1] = 50;
        gMemberStats[member].stat[2] = 30;
        // stat[5] is the ailment threshold. A roll of Random(10) + 1 must not exceed it, so 10
        // lets every unscripted roll through.
        gMemberStats[member].stat[5] = 10;
        ManRole& r = Member(slot, member, 500, 100, 100, 40);
        r.SetRoleName("Ann");
        return r;
    }
    // An enemy with 300 life; ResistAllBlocksHitsAndAilments reads that 300 back through
    // MonLife().
    MonRole& Foe(int index = 0) {
        MonRole& r = Enemy(index, 300);
        // The enemy's threshold lives in its object record, not in a stats copy. Setting it to 10
        // lets every enemy ailment hold.
        SetObjWordAt(r.objRecord, mon::kAilmentThreshold, 10);
        r.SetRoleName("Imp");
        return r;
    }
};

// ---- Conflicts ----

TEST_F(EffectsTest, ConflictTable) {
    // Each case puts the first effect on a fresh hero, then asks CheckEffectConflict about the
    // next action. A result of 1 lets it on and 0 refuses it. A cure also returns 0: it takes the
    // first effect off, and the new one takes no hold either.
    struct Case {
        const char* name;
        ActionRecord first;   // what the role has (an ailment or an assist)
        bool firstIsAssist;
        ActionRecord next;
        uint32_t result;
        // Only checked when the first effect made a node; resist-all leaves none.
        bool firstStays;      // the first effect is still there afterwards
    };
    const Case cases[] = {
        {"burn cures poison", Ailment(0x40), false, Ailment(0x100), 0, false},
        {"poison refuses spreading", Ailment(0x40), false, Ailment(0x1000), 0, true},
        {"poison refuses invisibility", Ailment(0x40), false, Assist(kInvisibleMask), 0, true},
        {"poison cures spreading", Ailment(0x1000), false, Ailment(0x40), 0, false},
        {"spreading refuses stone", Ailment(0x1000), false, Ailment(0x4), 0, true},
        {"stone cures freeze", Ailment(0x2), false, Ailment(0x4), 0, false},
        {"freeze refuses burn", Ailment(0x2), false, Ailment(0x100), 0, true},
        {"freeze refuses invisibility", Ailment(0x2), false, Assist(kInvisibleMask), 0, true},
        {"freeze cures burn", Ailment(0x100), false, Ailment(0x2), 0, false},
        {"burn refuses poison", Ailment(0x100), false, Ailment(0x40), 0, true},
        {"spreading cures stone", Ailment(0x4), false, Ailment(0x1000), 0, false},
        {"stone refuses everything else", Ailment(0x4), false, Assist(kAttackUp), 0, true},
        {"sleep refuses confusion", Ailment(0x8), false, Ailment(0x20), 0, true},
        {"weakening lets poison on", Ailment(0x200), false, Ailment(0x40), 1, true},
        {"weakening refuses confusion", Ailment(0x200), false, Ailment(0x20), 0, true},
        {"stun refuses weakening", Ailment(0x1), false, Ailment(0x200), 0, true},
        {"confusion refuses resist-all", Ailment(0x20), false, Assist(kResistAllMask), 0, true},
        {"resist-all refuses ailments", Assist(kResistAllMask), true, Ailment(0x40), 0, true},
        {"resist-all lets attack up on", Assist(kResistAllMask), true, Assist(kAttackUp), 1, true},
        {"invisibility refuses poison", Assist(kInvisibleMask), true, Ailment(0x40), 0, true},
        {"nothing in the way", Assist(kSpeedUp), true, Ailment(0x80), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ManRole& r = Hero();
        // Ailments and assists are applied through their own entry points. Each must succeed, or
        // the case would be testing an empty list.
        if (c.firstIsAssist)
            ASSERT_EQ(r.ApplyAssistEffect(&c.first), 1u);
        else
            ASSERT_EQ(r.ApplyAilment(&c.first), 1u);
        // The kind a node would carry: the mask for an assist, the ailment word for an ailment.
        const uint32_t firstKind = c.firstIsAssist ? c.first.mask : c.first.ailment;
        // Resist-all leaves no node, so HasRoleEffect gives 0 for it. In that case firstStays goes
        // unchecked.
        const bool hadNode = r.HasRoleEffect(firstKind) == 1;
        // The check itself can remove the first effect, which is what makes a cure visible below.
        EXPECT_EQ(r.CheckEffectConflict(&c.next), c.result);
        if (hadNode) {
            EXPECT_EQ(r.HasRoleEffect(firstKind) == 1, c.firstStays);
        }
        // Applying and curing queue messages; clearing them keeps the queue from growing across
        // cases.
        ClearBattleMessages();
    }
}

// Status bits alone refuse, with no node involved: kStatusRevealed refuses a freeze and
// kStatusInvisible refuses spreading. The full ApplyAilment path then reports 0 and makes no node.
TEST_F(EffectsTest, InvisibleAndRevealedStatusRefuse) {
    ManRole& r = Hero();
    r.status = kStatusRevealed;
    ActionRecord freeze = Ailment(0x2);
    EXPECT_EQ(r.CheckEffectConflict(&freeze), 0u);
    r.status = kStatusInvisible;
    ActionRecord spread = Ailment(0x1000);
    EXPECT_EQ(r.CheckEffectConflict(&spread), 0u);
    EXPECT_EQ(r.ApplyAilment(&spread), 0u);
    EXPECT_EQ(r.effects, nullptr);
}

// The burn takes the poison off through the conflict check and reports 0. The role is left with
// neither a node nor an effect bit.
TEST_F(EffectsTest, BurnOnPoisonCuresAndDoesNotTakeHold) {
    ManRole& r = Hero();
    ActionRecord poison = Ailment(0x40), burn = Ailment(0x100);
    ASSERT_EQ(r.ApplyAilment(&poison), 1u);
    EXPECT_EQ(r.ApplyAilment(&burn), 0u);
    EXPECT_EQ(r.effects, nullptr);
    EXPECT_EQ(r.effectBits, 0u);
}

// ---- Ailments ----

TEST_F(EffectsTest, RefusedAilments) {
    // Each refusal below is undone before the next, so every check meets only one reason to
    // refuse.
    ManRole& r = Hero();
    ActionRecord poison = Ailment(0x40);
    r.guard = 1;
    EXPECT_EQ(r.ApplyAilment(&poison), 0u);
    r.guard = 0;
    // Status 0x20 alone is enough to refuse.
    r.status = 0x20;
    EXPECT_EQ(r.ApplyAilment(&poison), 0u);
    r.status = 0;
    // A role with the transfer effect takes no ailment.
    r.effectBits = kEffectTransfer;
    EXPECT_EQ(r.ApplyAilment(&poison), 0u);
    r.effectBits = 0;
    ActionRecord cure = poison;
    // Flag 0x80 on the action makes ApplyAilment report 0 for this ailment.
    cure.flags = 0x80;
    EXPECT_EQ(r.ApplyAilment(&cure), 0u);
    // An ailment word of 0 names no kind.
    ActionRecord none = Ailment(0);
    EXPECT_EQ(r.ApplyAilment(&none), 0u);
    r.statsCopy.stat[5] = 0;  // threshold 0: no roll of 1..10 passes
    EXPECT_EQ(r.ApplyAilment(&poison), 0u);
    EXPECT_EQ(r.effects, nullptr);
}

TEST_F(EffectsTest, StoneRollAgainstWaterAndWood) {
    ManRole& r = Hero();
    ActionRecord stone = Ailment(0x4);
    // Wood 100 adds 5 to the roll: with threshold 5 nothing passes.
    r.statsCopy.stat[5] = 5;
    // Wood sits in element[1] and acts through its value / 20.
    r.statsCopy.element[1] = 100;
    // Rolls of 1..10 plus 5 give 6..15, each above threshold 5. Twenty tries with unscripted draws
    // cover the roll's range.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.ApplyAilment(&stone), 0u);
    // Water 100 takes 5 off first: with threshold 5 every roll passes.
    r.statsCopy.element[1] = 0;
    r.statsCopy.element[2] = 100;
    EXPECT_EQ(r.ApplyAilment(&stone), 1u);
    EXPECT_TRUE(r.effectBits & kEffectStone);
}

TEST_F(EffectsTest, NewAilmentNodesSetTheirBitsAndGoToTheHead) {
    struct Case {
        uint16_t kind;
        uint16_t icon;
        int32_t overlayQq;  // -1: no overlay act
        uint32_t effect;
        uint16_t status;
        float strength;
    };
    // The expected node for each kind. Stun, stone and sleep hold the role, and freeze adds
    // kStatusHeld2. Slow sets kStatusSlowed. Poison starts its strength at 5, burn and weakening
    // at 20. Spreading starts at its duration, 7 here.
    const Case cases[] = {
        {0x1, 8, 1, kEffectStun, kStatusHeld, 0},       {0x2, 2, -1, kEffectFreeze, kStatusHeld | kStatusHeld2, 0},
        {0x4, 4, -1, kEffectStone, kStatusHeld, 0},     {0x8, 12, 0, kEffectSleep, kStatusHeld, 0},
        {0x10, 9, 5, kEffectSlow, kStatusSlowed, 0},    {0x20, 6, 4, kEffectConfuse, 0, 0},
        {0x40, 5, -1, kEffectPoison, 0, 5},             {0x80, 11, 2, kEffectSeal, 0, 0},
        {0x100, 3, -1, kEffectBurn, 0, 20},             {0x200, 10, 6, kEffectWeaken, 0, 20},
        {0x400, 13, -1, kEffectDoom, 0, 0},             {0x1000, 1, -1, kEffectSpread, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh enemy per kind, so effectBits and status show this kind's bits alone.
        Fresh();
        MonRole& e = Foe();
        ActionRecord a = Ailment(c.kind, 7, 40);
        ASSERT_EQ(e.ApplyAilment(&a), 1u);
        ASSERT_NE(e.effects, nullptr);
        const EffectNode& n = *e.effects;
        EXPECT_EQ(n.kind, c.kind);
        EXPECT_EQ(n.icon, c.icon);
        // Kinds with an overlay use act 11000 with their own qq; the others leave the act 0.
        EXPECT_EQ(n.overlay.act, c.overlayQq >= 0 ? 11000 : 0);
        if (c.overlayQq >= 0) {
            EXPECT_EQ(n.overlay.qq, c.overlayQq);
        }
        // initialTurns and value copy the action's 7 and 40 for every kind.
        EXPECT_EQ(n.initialTurns, 7);
        EXPECT_EQ(n.value, 40);
        EXPECT_FLOAT_EQ(n.strength, c.strength);
        EXPECT_EQ(e.effectBits, c.effect);
        EXPECT_EQ(e.status, c.status);
    }
}

TEST_F(EffectsTest, ASecondAilmentRefreshesItsNodeUnlessAHoldingEffectIsOn) {
    MonRole& e = Foe();
    ActionRecord seal = Ailment(0x80, 6, 10);
    ASSERT_EQ(e.ApplyAilment(&seal), 1u);
    // Changed by hand so that a refresh is visible when it puts them back.
    e.effects->turnsLeft = 2;
    e.effects->tick = 9;
    ActionRecord again = Ailment(0x80, 8, 30);
    EXPECT_EQ(e.ApplyAilment(&again), 1u);
    // A refresh reuses the node: no second one is added, and turns, value and tick come from the
    // new action.
    EXPECT_EQ(NodeCount(e), 1);
    EXPECT_EQ(e.effects->turnsLeft, 8);
    EXPECT_EQ(e.effects->value, 30);
    EXPECT_EQ(e.effects->tick, 0);
    // With a confusion on the role the node is left as it is.
    ActionRecord confuse = Ailment(0x20);
    // Confusion is one of the effects that bar a refresh.
    ASSERT_EQ(e.ApplyAilment(&confuse), 1u);
    NodeOf(e, 0x80)->turnsLeft = 2;
    // Still reported as taken, though the seal's turns stay at 2.
    EXPECT_EQ(e.ApplyAilment(&again), 1u);
    EXPECT_EQ(NodeOf(e, 0x80)->turnsLeft, 2);
}

TEST_F(EffectsTest, OnlyTheKnownKindsMakeNodes) {
    ManRole& r = Hero();
    // An ailment word that is no kind of the table (an earth attack-up's bit,
    // two kinds at once, an unused bit) takes no hold.
    for (uint16_t kind : {0x4000, 0x41, 0x800, 0x2200}) {
        ActionRecord a = Ailment(kind);
        EXPECT_EQ(r.ApplyAilment(&a), 0u) << kind;
    }
    EXPECT_EQ(r.effects, nullptr);
    // The ailment word 0x4000 did not turn into element 5's attack-up.
    EXPECT_EQ(r.HasElementAttackUp(5), 0u);
    // Low bits of an assist's mask name nothing: alone the assist is refused,
    // beside an assist bit they are dropped. Its end then restores no stats.
    ActionRecord low = Assist(0x200, 1);
    EXPECT_EQ(r.ApplyAssistEffect(&low), 0u);
    EXPECT_EQ(r.effects, nullptr);
    // The low bit is dropped: one node of kind kAttackUp is made, with its usual 200.
    ActionRecord mixed = Assist(kAttackUp | 0x200, 1);
    ASSERT_EQ(r.ApplyAssistEffect(&mixed), 1u);
    EXPECT_EQ(r.effects->kind, kAttackUp);
    EXPECT_EQ(r.attackAmount, 200);
    // One turn, so one tick ends the node.
    r.TickRoleEffects();
    EXPECT_EQ(r.effects, nullptr);
    // An attack-up works through attackAmount alone. The battle copy's attack and stat[3] never
    // moved, and its end leaves them at 100 and 40.
    EXPECT_EQ(r.statsCopy.bonus[0], 100);
    EXPECT_EQ(r.statsCopy.stat[3], 40);
}

// Reported as taken, yet no node is made. Passed to RemoveRoleEffect, the same 0x8000 revives
// instead.
TEST_F(EffectsTest, InstantKillMakesNoNode) {
    MonRole& e = Foe();
    ActionRecord kill = Ailment(0x8000);
    EXPECT_EQ(e.ApplyAilment(&kill), 1u);
    EXPECT_EQ(e.effects, nullptr);
}

TEST_F(EffectsTest, FreezeTurnsFollowEarthAndMetal) {
    ManRole& r = Hero();
    // Earth takes 50 % of the 10 turns, leaving 5. Metal then adds 20 % of the original 10, so 5 +
    // 2 = 7.
    r.statsCopy.element[4] = 50;  // earth halves it
    r.statsCopy.element[0] = 20;  // metal adds a fifth
    ActionRecord freeze = Ailment(0x2, 10);
    ASSERT_EQ(r.ApplyAilment(&freeze), 1u);
    EXPECT_EQ(r.effects->turnsLeft, 7);
    // Applying a freeze also starts the role's wipe at 0x8000.
    EXPECT_EQ(r.wipe, 0x8000);
}

// ---- Ticks ----

TEST_F(EffectsTest, PoisonRisesBurnFalls) {
    struct Case {
        uint16_t kind;
        std::vector<int16_t> pending;
    };
    // Damage is value × strength / 100. With value 100 the pending damage equals the strength, so
    // the steps of 15/5 = 3 and 20/5 = 4 show directly.
    const Case cases[] = {
        {0x40, {5, 8, 11, 14, 17}},   // 5 + 15/5 a tick while below 20
        {0x100, {20, 16, 12, 8, 4}},  // 20 - 20/5 a tick while above 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Fresh();
        MonRole& e = Foe();
        ActionRecord a = Ailment(c.kind, 5, 100);
        ASSERT_EQ(e.ApplyAilment(&a), 1u);
        for (int16_t expected : c.pending) {
            e.TickRoleEffects();
            EXPECT_EQ(e.pendingDamage, expected);
            // Cleared after each check so that every expected amount is one tick's alone.
            e.pendingDamage = 0;
        }
        EXPECT_EQ(e.effects, nullptr);  // five turns, five ticks
        EXPECT_EQ(e.effectBits, 0u);
    }
}

TEST_F(EffectsTest, TicksWaitForTheGaugeFullValue) {
    // Ticks wait until the accumulated amount reaches gGaugeFull. With 100, the eighth call at 112
    // is the first to pass.
    gGaugeFull = 100;
    MonRole& e = Foe();
    ActionRecord seal = Ailment(0x80, 3);
    ASSERT_EQ(e.ApplyAilment(&seal), 1u);
    for (int i = 0; i < 7; ++i) e.TickRoleEffects();  // 14 a call: 98
    EXPECT_EQ(e.effects->turnsLeft, 3);
    e.TickRoleEffects();
    EXPECT_EQ(e.effects->turnsLeft, 2);
    // The tick goes back to 0; the 12 over the gauge is not carried over.
    EXPECT_EQ(e.effects->tick, 0);
    e.holdFlag = 1;  // a held role's effects stand still
    for (int i = 0; i < 50; ++i) e.TickRoleEffects();
    EXPECT_EQ(e.effects->turnsLeft, 2);
}

TEST_F(EffectsTest, DurationZeroDividesNothing) {
    // Strength steps divide by the initial turns; a 0 from data counts as 1.
    MonRole& e = Foe();
    // A 0-turn poison still deals its first tick of 5 and ends on that same tick.
    ActionRecord poison = Ailment(0x40, 0, 100);
    ASSERT_EQ(e.ApplyAilment(&poison), 1u);
    e.TickRoleEffects();
    EXPECT_EQ(e.pendingDamage, 5);
    EXPECT_EQ(e.effects, nullptr);

    ManRole& r = Hero();
    // 0x100000 is the speed fall.
    for (uint32_t mask : {kAttackDown, kAttackUp, kDefenceUp, kSpeedUp, 0x100000u}) {
        SCOPED_TRACE(mask);
        ActionRecord a = Assist(mask, 0);
        ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
        // A strength step is the start divided by the initial turns. With 0 read as 1, no step
        // becomes an infinity or NaN.
        for (const EffectNode* n = r.effects; n != nullptr; n = n->next) EXPECT_TRUE(std::isfinite(n->strength));
        r.TickRoleEffects();
        // A 0-turn assist ends on the first tick, and every amount goes back to 0.
        EXPECT_EQ(r.effects, nullptr);
        EXPECT_EQ(r.attackAmount, 0);
        EXPECT_EQ(r.defenceAmount, 0);
        EXPECT_EQ(r.speedAmount, 0);
        ClearBattleMessages();
    }
}

TEST_F(EffectsTest, SpreadingDamageIsBoundedAndNeverHeals) {
    MonRole& e = Foe();
    // The cast hands 60000 in as a negative int16_t. The stored 48000 is 80 % of 60000, so the
    // amount is read back as an unsigned 16-bit value.
    ASSERT_EQ(e.CatchSpreadingEffect(static_cast<int16_t>(60000), 0), 1u);
    ASSERT_NE(e.effects, nullptr);
    EXPECT_EQ(e.effects->value, 48000);
    EXPECT_EQ(e.effects->turnsLeft, kEffectEndless);
    e.TickRoleEffects();  // caught one step before its tick
    // 48000 × 57 / 100 is 27360, under the 32767 cap, so the first tick is not clamped.
    EXPECT_EQ(e.pendingDamage, 48000 * 57 / 100 > 32767 ? 32767 : 48000 * 57 / 100);
    // The strength keeps rising with each tick. Over 5000 ticks the damage must stay above 0,
    // meaning the 16-bit pending damage is held at its top instead of turning negative.
    for (int i = 0; i < 5000; ++i) {
        e.pendingDamage = 0;
        e.TickRoleEffects();
        ASSERT_GT(e.pendingDamage, 0);
    }
    EXPECT_EQ(e.pendingDamage, 32767);
    EXPECT_GT(e.effects->strength, 1000.0f);  // it grows for as long as it lasts
    EXPECT_EQ(e.effects->turnsLeft, kEffectEndless);  // endless: never counted down, never wraps
}

// With damage still pending, a spreading tick adds nothing and the strength does not rise. Once
// the damage is cleared, the next tick uses 5 + 7.
TEST_F(EffectsTest, SpreadingWaitsForPendingDamage) {
    MonRole& e = Foe();
    ActionRecord spread = Ailment(0x1000, 5, 100);
    ASSERT_EQ(e.ApplyAilment(&spread), 1u);
    e.pendingDamage = 3;
    e.TickRoleEffects();
    EXPECT_EQ(e.pendingDamage, 3);
    e.pendingDamage = 0;
    e.TickRoleEffects();
    EXPECT_EQ(e.pendingDamage, 100 * 12 / 100);  // strength 5 + 7
}

TEST_F(EffectsTest, RepeatedSpreadingGrowsItsTurnsWithoutWrapping) {
    MonRole& e = Foe();
    ActionRecord spread = Ailment(0x1000, 255, 10);
    // Each repeat adds a third of 255, that is 85, to the node's turns. A thousand of them would
    // pass any 16-bit count.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(e.ApplyAilment(&spread), 1u);
    EXPECT_EQ(NodeCount(e), 1);
    // The growth stops one short of kEffectEndless, so a refreshed node never turns endless.
    EXPECT_EQ(e.effects->turnsLeft, kEffectEndless - 1);
}

TEST_F(EffectsTest, StoneCancelsTickDamageAndKeepsItsTurns) {
    MonRole& e = Foe();
    ActionRecord stone = Ailment(0x4, 2);
    ASSERT_EQ(e.ApplyAilment(&stone), 1u);
    e.pendingDamage = 50;
    // Ten ticks would end most 2-turn nodes. Stone clears the pending 50 and does not count its
    // own turns down.
    for (int i = 0; i < 10; ++i) e.TickRoleEffects();
    EXPECT_EQ(e.pendingDamage, 0);
    EXPECT_EQ(e.effects->turnsLeft, 2);
}

TEST_F(EffectsTest, WeakeningLowersTheBattleCopyAndGivesItBack) {
    ManRole& r = Hero();
    // A snapshot of every member record, used to prove that only the role's battle copy changes.
    MemberStats before[kPartyMembers];
    std::memcpy(before, gMemberStats, sizeof before);
    ActionRecord weaken = Ailment(0x200, 3);
    // What it was preparing is dropped with its turn.
    r.actionTimer = 2400;
    r.stackCount = 2;
    r.commandChosen = 1;
    r.command = 1;
    r.gauge = 300;
    ASSERT_EQ(r.ApplyAilment(&weaken), 1u);
    EXPECT_EQ(r.actionTimer, 0);
    EXPECT_EQ(r.stackCount, 0);
    EXPECT_EQ(r.commandChosen, 0u);
    EXPECT_EQ(r.command, 0);
    // 20 % off each at once: 100 to 80, 50 to 40, 40 to 32 and 30 to 24.
    EXPECT_EQ(r.statsCopy.bonus[0], 80);
    EXPECT_EQ(r.statsCopy.bonus[1], 40);
    EXPECT_EQ(r.statsCopy.stat[3], 32);
    EXPECT_EQ(r.statsCopy.stat[2], 24);
    // Weakening also puts act 7051 in the role's trigger slot.
    EXPECT_EQ(r.acts[kActTrigger].rec.act, 7051);
    r.TickRoleEffects();
    EXPECT_LT(r.statsCopy.bonus[0], 80);
    // Each tick adds Random(10) + 10 to the strength, so one tick lifts the starting 20 to at
    // least 30.
    EXPECT_GE(r.effects->strength, 30.0f);
    r.TickRoleEffects();
    r.TickRoleEffects();
    // Three turns, three ticks: the node ends, and the battle copy gets its values back whole.
    EXPECT_EQ(r.effects, nullptr);
    EXPECT_EQ(r.statsCopy.bonus[0], 100);
    EXPECT_EQ(r.statsCopy.bonus[1], 50);
    EXPECT_EQ(r.statsCopy.stat[3], 40);
    EXPECT_EQ(r.statsCopy.stat[2], 30);
    EXPECT_EQ(std::memcmp(before, gMemberStats, sizeof before), 0);

    // An enemy keeps its stats: only a party role is weakened.
    MonRole& e = Foe();
    SetObjWordAt(e.objRecord, mon::kAttack, 70);
    // The same action is reused, since ApplyAilment does not change it.
    ASSERT_EQ(e.ApplyAilment(&weaken), 1u);
    e.TickRoleEffects();
    // With mon::kAttack at 70 before the ailment, BattleAttack still reads 70 after it.
    EXPECT_EQ(e.BattleAttack(), 70);
}

TEST_F(EffectsTest, AnAilmentRoundTripLeavesTheMemberRecordsAsTheyWere) {
    ManRole& r = Hero();
    MemberStats before[kPartyMembers];
    std::memcpy(before, gMemberStats, sizeof before);
    // The water resistance raises element[2] of the battle copy, which the ailments below share.
    ActionRecord water = Resist(3);
    ASSERT_EQ(r.ApplyAssistEffect(&water), 1u);
    // Weakening, poison and seal do not refuse one another, so all three take hold.
    for (uint16_t kind : {0x200, 0x40, 0x80}) {
        ActionRecord a = Ailment(kind, 4, 1);
        ASSERT_EQ(r.ApplyAilment(&a), 1u);
    }
    for (int i = 0; i < 3; ++i) {
        r.TickRoleEffects();
        // Cleared so that poison damage does not pile up across ticks.
        r.pendingDamage = 0;
    }
    r.ResetRoleForBattle();  // the end of the battle ends what is left
    EXPECT_EQ(r.effects, nullptr);
    EXPECT_EQ(std::memcmp(before, gMemberStats, sizeof before), 0);
}

TEST_F(EffectsTest, DoomStrikesWhenItsOwnTurnsRunOut) {
    // Slot 1, member 1: the doom should clear gControlMark[1] alone.
    ManRole& r = Hero(1, 1);
    gControlMark[0] = 5;
    gControlMark[1] = 6;
    gControlMark[2] = 7;
    ActionRecord doom = Ailment(0x400, 2);
    ActionRecord up = Assist(kAttackUp, 1);
    ASSERT_EQ(r.ApplyAilment(&doom), 1u);
    ASSERT_EQ(r.ApplyAssistEffect(&up), 1u);
    r.TickRoleEffects();  // the attack-up ends: no doom for that
    EXPECT_EQ(r.pendingDamage, 0);
    EXPECT_EQ(NodeCount(r), 1);
    // The doom's own two turns are spent; it sets 9999 pending damage and removes its node.
    r.TickRoleEffects();
    EXPECT_EQ(r.pendingDamage, 9999);
    EXPECT_EQ(r.effects, nullptr);
    EXPECT_EQ(r.effectBits & kEffectDoom, 0u);
    // Only this member's mark is cleared.
    EXPECT_EQ(gControlMark[0], 5);
    EXPECT_EQ(gControlMark[1], 0);
    EXPECT_EQ(gControlMark[2], 7);
}

TEST_F(EffectsTest, HoldingAilmentsKeepTheHeldStatusUntilTheLastEnds) {
    MonRole& e = Foe();
    ActionRecord stun = Ailment(0x1, 1), sleep = Ailment(0x8, 3);
    ASSERT_EQ(e.ApplyAilment(&stun), 1u);
    ASSERT_EQ(e.ApplyAilment(&sleep), 1u);
    // Cleared so that the ticks below run; with it set the effects would stand still.
    e.holdFlag = 0;
    e.TickRoleEffects();  // the stun ends
    EXPECT_EQ(e.effectBits, kEffectSleep);
    // Sleep still holds the role, so kStatusHeld stays until the last holding effect ends.
    EXPECT_TRUE(e.status & kStatusHeld);
    e.TickRoleEffects();
    e.TickRoleEffects();
    EXPECT_EQ(e.effectBits, 0u);
    EXPECT_FALSE(e.status & kStatusHeld);
}

// ---- Assists ----

TEST_F(EffectsTest, AssistsSetTheirAmountsAndStepThem) {
    ManRole& r = Hero();
    ActionRecord up = Assist(kAttackUp, 4), def = Assist(kDefenceUp, 4), spd = Assist(kSpeedUp, 4);
    ASSERT_EQ(r.ApplyAssistEffect(&up), 1u);
    // Each start message is cleared before the next assist is applied.
    ClearBattleMessages();
    ASSERT_EQ(r.ApplyAssistEffect(&def), 1u);
    ClearBattleMessages();
    ASSERT_EQ(r.ApplyAssistEffect(&spd), 1u);
    EXPECT_EQ(r.attackAmount, 200);
    EXPECT_EQ(r.defenceAmount, 200);
    EXPECT_EQ(r.speedAmount, 40);
    EXPECT_EQ(r.effectBits, kEffectAttackUp | kEffectDefenceUp | kEffectSpeedUp);
    EXPECT_EQ(NodeOf(r, kAttackUp)->icon, 14);
    // With 4 turns each rise falls by a quarter of its start: 200 - 50 = 150 and 40 - 10 = 30.
    r.TickRoleEffects();
    EXPECT_EQ(r.attackAmount, 150);
    EXPECT_EQ(r.defenceAmount, 150);
    EXPECT_EQ(r.speedAmount, 30);
    // New assists go to the tail.
    EXPECT_EQ(r.effects->kind, kAttackUp);
}

TEST_F(EffectsTest, AttackUpAndAttackDownCancelEachOther) {
    for (bool upFirst : {true, false}) {
        SCOPED_TRACE(upFirst);
        Fresh();
        ManRole& r = Hero();
        ActionRecord up = Assist(kAttackUp), down = Assist(kAttackDown);
        // Whichever comes second takes the first off and makes no node itself, leaving
        // attackAmount at 0.
        ASSERT_EQ(r.ApplyAssistEffect(upFirst ? &up : &down), 1u);
        ASSERT_EQ(r.ApplyAssistEffect(upFirst ? &down : &up), 1u);
        EXPECT_EQ(r.effects, nullptr);
        EXPECT_EQ(r.effectBits, 0u);
        EXPECT_EQ(r.attackAmount, 0);
        ClearBattleMessages();
    }
}

TEST_F(EffectsTest, AnEnemysAssistNodeHasNoIconAndItsDefenceDownGrows) {
    MonRole& e = Foe();
    ActionRecord down = Assist(kDefenceDown, 3);
    ASSERT_EQ(e.ApplyAssistEffect(&down), 1u);
    const EffectNode* n = NodeOf(e, kDefenceDown);
    ASSERT_NE(n, nullptr);
    // An enemy's assist node gets icon 0.
    EXPECT_EQ(n->icon, 0);
    const int16_t step = e.defenceAmount;
    // The fall's size comes from an unscripted Random(3): 10, 15 or 20.
    EXPECT_TRUE(step == 10 || step == 15 || step == 20);
    e.TickRoleEffects();
    // Each tick adds that size again, so one tick doubles it.
    EXPECT_EQ(e.defenceAmount, 2 * step);
}

TEST_F(EffectsTest, DispelEndsAssistsAndLeavesAilments) {
    ManRole& r = Hero();
    ActionRecord up = Assist(kAttackUp), def = Assist(kDefenceUp), metal = Assist(kMetalUp);
    ActionRecord poison = Ailment(0x40), dispel = Assist(kDispel);
    for (ActionRecord* a : {&up, &def, &metal}) {
        ASSERT_EQ(r.ApplyAssistEffect(a), 1u);
        ClearBattleMessages();
    }
    ASSERT_EQ(r.ApplyAilment(&poison), 1u);
    r.quietFlag = 1;  // the ends say nothing here; only the dispel is told
    EXPECT_EQ(r.ApplyAssistEffect(&dispel), 1u);
    // No assist node is left, while the poison node and its bit stay.
    EXPECT_EQ(r.HasAssistEffect(), 0u);
    EXPECT_EQ(r.effectBits, kEffectPoison);
    EXPECT_EQ(NodeCount(r), 1);
    // The single message in the queue is the dispel's.
    EXPECT_EQ(Messages(), std::vector<std::string>{Named("Ann", effect_text::kDispel)});
}

TEST_F(EffectsTest, ResistAllBlocksHitsAndAilments) {
    MonRole& e = Foe();
    ActionRecord all = Assist(kResistAllMask, 3);
    EXPECT_EQ(e.ApplyAssistEffect(&all), 1u);
    EXPECT_EQ(e.effects, nullptr);
    EXPECT_TRUE(e.effectBits & kEffectResistAll);
    // The duration becomes the number of hits blocked.
    EXPECT_EQ(e.resistAllHits, 3);
    EXPECT_EQ(Messages(), std::vector<std::string>{Named("Imp", effect_text::kResistAllOn)});
    // The hit is refused and reported as 0, and life stays at its 300.
    EXPECT_EQ(e.DamageRole(100, 0, 0), 0u);
    EXPECT_EQ(e.MonLife(), 300u);
    ActionRecord poison = Ailment(0x40);
    // The active resist-all also refuses ailments.
    EXPECT_EQ(e.ApplyAilment(&poison), 0u);
}

TEST_F(EffectsTest, RefusedAssists) {
    ManRole& r = Hero();
    ActionRecord nothing = Assist(0);
    // An empty mask is refused.
    EXPECT_EQ(r.ApplyAssistEffect(&nothing), 0u);
    ActionRecord up = Assist(kAttackUp);
    r.guard = 1;
    // A guarding role refuses assists as it refuses ailments.
    EXPECT_EQ(r.ApplyAssistEffect(&up), 0u);
    EXPECT_EQ(r.effects, nullptr);
}

TEST_F(EffectsTest, ShieldCostsStaminaAndEndsWhenItRunsLow) {
    ManRole& r = Hero(0, 0);
    // 25 stamina pays for two ticks of 10; the third finds 5 and ends the shield.
    gMemberStats[0].gauge[2] = 25;
    ActionRecord shield = Assist(kShield, 10);
    ASSERT_EQ(r.ApplyAssistEffect(&shield), 1u);
    r.TickRoleEffects();
    EXPECT_EQ(gMemberStats[0].gauge[2], 15);
    r.TickRoleEffects();
    EXPECT_EQ(gMemberStats[0].gauge[2], 5);
    EXPECT_TRUE(r.effectBits & kEffectShield);
    r.TickRoleEffects();  // below 10: the shield ends, nothing is paid
    EXPECT_EQ(gMemberStats[0].gauge[2], 5);
    EXPECT_FALSE(r.effectBits & kEffectShield);
}

// ---- Element resistance ----

TEST_F(EffectsTest, ElementResistanceRoundTripIsExact) {
    struct Case {
        int8_t start;
        int8_t afterOne;
        int8_t afterTwo;
    };
    // Start, after one +50, after a second. Values are held at 100, and 120, already above, is not
    // touched. The end restores the exact start, even where the cap let less than 50 on.
    const Case cases[] = {
        {80, 100, 100}, {-60, -10, 40}, {0, 50, 100}, {100, 100, 100}, {120, 120, 120}, {-128, -78, -28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.start));
        Fresh();
        // Set before Hero() builds the role, so that the battle copy starts from this value.
        gMemberStats[0].element[0] = c.start;
        ManRole& r = Hero();
        MemberStats before[kPartyMembers];
        std::memcpy(before, gMemberStats, sizeof before);
        // Element 1 is element[0]. Two turns mean two ticks end it, even after the refresh.
        ActionRecord metal = Resist(1, 2);
        ASSERT_EQ(r.ApplyAssistEffect(&metal), 1u);
        EXPECT_EQ(r.statsCopy.element[0], c.afterOne);
        ClearBattleMessages();
        // The second application lands on the same node and adds its 50 again, capped as before.
        ASSERT_EQ(r.ApplyAssistEffect(&metal), 1u);  // a refresh adds again, on the same node
        EXPECT_EQ(r.statsCopy.element[0], c.afterTwo);
        EXPECT_EQ(NodeCount(r), 1);
        r.TickRoleEffects();
        r.TickRoleEffects();
        EXPECT_EQ(r.effects, nullptr);
        EXPECT_EQ(r.statsCopy.element[0], c.start);
        // Only the battle copy moved; the member records match the snapshot.
        EXPECT_EQ(std::memcmp(before, gMemberStats, sizeof before), 0);
        ClearBattleMessages();
    }
}

TEST_F(EffectsTest, AnEnemysElementResistanceLivesInItsRecord) {
    MonRole& e = Foe();
    // An enemy's element values live in its object record, read back through ElementPercent.
    SetMonElementOf(e.objRecord, 3, 70);
    // Element word 4 indexes element 3. Its 70 rises to 100 rather than 120.
    ActionRecord fire = Resist(4, 1);
    ASSERT_EQ(e.ApplyAssistEffect(&fire), 1u);
    EXPECT_EQ(e.ElementPercent(3), 100);
    e.TickRoleEffects();
    EXPECT_EQ(e.ElementPercent(3), 70);
    // An element outside 1..5 changes nothing.
    ActionRecord odd = Resist(7, 1);
    EXPECT_EQ(e.ApplyAssistEffect(&odd), 1u);
    // Every element still reads its previous value: 70 at index 3 and 0 elsewhere.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e.ElementPercent(i), i == 3 ? 70 : 0);
}

// ---- Messages ----

TEST_F(EffectsTest, ExpiryMessagesGoToTheQueue) {
    struct Case {
        uint32_t mask;
        const char* text;
        uint32_t flags;
    };
    // The message flags are checked as plain numbers; only the metal attack-up's end differs.
    const Case cases[] = {
        {kAttackUp, effect_text::kEndAttackUp, 0x41000002},
        {kDefenceDown, effect_text::kEndDefenceDown, 0x41000002},
        {kShield, effect_text::kEndShield, 0x41000002},
        {kMetalUp, effect_text::kEndElementUp[0], 0x81000002},
        {0x4000, effect_text::kEndElementUp[4], 0x41000002},
        {kInvisibleMask, effect_text::kEndInvisible, 0x41000002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Fresh();
        ManRole& r = Hero();
        ActionRecord a = Assist(c.mask, 1);
        ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
        // The start message is cleared, so the tick's end message must stand alone in the queue.
        ClearBattleMessages();
        r.TickRoleEffects();
        ASSERT_NE(gBattleMsgs, nullptr);
        EXPECT_EQ(std::string(gBattleMsgs->text), Named("Ann", c.text));
        EXPECT_EQ(gBattleMsgs->flags, c.flags);
        EXPECT_EQ(gBattleMsgs->x, 280);
        EXPECT_EQ(gBattleMsgs->life, 50);
        EXPECT_EQ(gBattleMsgs->next, nullptr);
        ClearBattleMessages();
    }
}

TEST_F(EffectsTest, StartMessagesNameTheRoleOrTheWholeSide) {
    MonRole& e = Foe();
    ActionRecord up = Assist(kDefenceUp);
    ASSERT_EQ(e.ApplyAssistEffect(&up), 1u);
    EXPECT_EQ(Messages(), std::vector<std::string>{Named("Imp", effect_text::kDefenceUp)});
    // A start message is queued with flags that differ from the end messages' 0x41000002.
    EXPECT_EQ(gBattleMsgs->flags, 0x42000002u);
    ClearBattleMessages();
    // A member's action that covers the whole party.
    gCurRole = EmptyOrderEntry();
    gCurRole.id = 20;
    gCurRole.wholeSide = 1;
    ManRole& r = Hero();
    ActionRecord metal = Resist(1);
    ASSERT_EQ(r.ApplyAssistEffect(&metal), 1u);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string(effect_text::kPartyAll) + effect_text::kResist[0]});
    ClearBattleMessages();
    // Shield and the like are told for the party side only.
    ActionRecord shield = Assist(kShield);
    ASSERT_EQ(e.ApplyAssistEffect(&shield), 1u);
    EXPECT_EQ(gBattleMsgs, nullptr);
    // Reset so that later tests do not see the whole-side entry.
    gCurRole = EmptyOrderEntry();
}

TEST_F(EffectsTest, TheQueueKeepsItsOwnCopyOfTheText) {
    ManRole& r = Hero();
    ActionRecord up = Assist(kMetalUp);
    ASSERT_EQ(r.ApplyAssistEffect(&up), 1u);
    // The role's own buffer is overwritten after queueing; the queued text must not follow it.
    std::memset(r.messageText, 'x', sizeof r.messageText - 1);
    ASSERT_NE(gBattleMsgs, nullptr);
    EXPECT_EQ(std::string(gBattleMsgs->text), Named("Ann", effect_text::kElementUp[0]));
}

TEST_F(EffectsTest, ALongNameIsCutOnACharacter) {
    ManRole& r = Hero();
    std::string name;
    // Forty two-byte characters, 80 bytes, longer than a message holds.
    for (int i = 0; i < 40; ++i) name += "\xA4\x40";
    r.SetRoleName(name.c_str());
    ActionRecord up = Assist(kMetalUp);
    ASSERT_EQ(r.ApplyAssistEffect(&up), 1u);
    ASSERT_NE(gBattleMsgs, nullptr);
    const std::string text = gBattleMsgs->text;
    // The queued text holds at most 63 bytes.
    ASSERT_LE(text.size(), 63u);
    // "$1" then whole two-byte characters only.
    EXPECT_EQ(text.substr(0, 2), "$1");
    // The name fills the text, and the cut lands between characters, never in the middle of a
    // two-byte pair.
    EXPECT_EQ((text.size() - 2) % 2, 0u);
    for (size_t i = 2; i < text.size(); i += 2) EXPECT_EQ(text.substr(i, 2), "\xA4\x40");
}

// The end of a stun raises trigger event 21 and the end of a sleep event 20,
// whether the effect ran out or every effect was ended at once; a defeated
// enemy answers none.
TEST_F(EffectsTest, TheEndOfAStunOrASleepRaisesItsTrigger) {
    const struct {
        uint16_t kind, event;
        bool all, defeated;
        bool fired;
    } cases[] = {
        {0x1, 21, false, false, true}, {0x1, 21, true, false, true}, {0x8, 20, false, false, true},
        {0x8, 20, true, false, true},  {0x8, 20, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.all << " " << c.defeated);
        // Resets the battle services between cases, so that a trigger fired in one case cannot
        // carry into the next.
        ResetBattleServices();
        MonRole& e = Foe();
        SetObjWordAt(e.objRecord, mon::kTrigger, c.event);
        ActionRecord a = Ailment(c.kind, 4);
        ASSERT_EQ(e.ApplyAilment(&a), 1u);
        ASSERT_EQ(e.state & kStateTriggerFired, 0u);
        e.defeated = c.defeated ? 1 : 0;
        // ExpireRoleEffects(1) ends every node. With 0 it ends only those whose turns are spent,
        // hence the forced 0 turns below.
        if (c.all) {
            e.ExpireRoleEffects(1);
        } else {
            e.effects->turnsLeft = 0;
            e.ExpireRoleEffects(0);
        }
        EXPECT_EQ(e.effects, nullptr);
        EXPECT_EQ((e.state & kStateTriggerFired) != 0, c.fired);
    }
    // Ended by the battle's release, the trigger leaves nothing for the next
    // battle: no reaction display holds time or the turns.
    ResetBattleServices();
    MonRole& e = Foe();
    SetObjWordAt(e.objRecord, mon::kTrigger, 20);
    ActionRecord sleep = Ailment(0x8, 4);
    ASSERT_EQ(e.ApplyAilment(&sleep), 1u);
    // The release ends the sleep as well. The trigger it raises must leave no owner, no hold and
    // no Stop behind.
    ReleaseBattle();
    EXPECT_EQ(e.effects, nullptr);
    EXPECT_EQ(e.state, 0u);
    EXPECT_EQ(gMonBattle.triggerHold, 0);
    EXPECT_EQ(gMonBattle.triggerOwner, 0);
    EXPECT_EQ(Stop, 0);
}

TEST_F(EffectsTest, QuietRolesAndTheResetSayNothing) {
    ManRole& r = Hero();
    ActionRecord up = Assist(kAttackUp, 1), metal = Resist(1, 1), stun = Ailment(0x1, 4);
    ASSERT_EQ(r.ApplyAssistEffect(&up), 1u);
    ASSERT_EQ(r.ApplyAssistEffect(&metal), 1u);
    ASSERT_EQ(r.ApplyAilment(&stun), 1u);
    ClearBattleMessages();
    // The reset ends all three nodes without a message and leaves quietFlag at 0 afterwards.
    r.ResetRoleForBattle();
    EXPECT_EQ(r.effects, nullptr);
    EXPECT_EQ(gBattleMsgs, nullptr);
    EXPECT_EQ(r.quietFlag, 0u);

    ManRole& q = Hero(1, 1);
    ASSERT_EQ(q.ApplyAssistEffect(&up), 1u);
    ClearBattleMessages();
    // A quiet role's attack-up runs out on this tick with no end message.
    q.quietFlag = 1;
    q.TickRoleEffects();
    EXPECT_EQ(q.effects, nullptr);
    EXPECT_EQ(gBattleMsgs, nullptr);
}

// ---- Removal and revival ----

TEST_F(EffectsTest, RemovingBitsThatNameNoNodeReturns) {
    MonRole& e = Foe();
    ActionRecord poison = Ailment(0x40);
    // An empty list reports 0.
    EXPECT_EQ(e.RemoveRoleEffect(0x40), 0u);  // empty list
    ASSERT_EQ(e.ApplyAilment(&poison), 1u);
    // Among the bits only 0x40 names a node; that node is removed and the rest are ignored.
    EXPECT_EQ(e.RemoveRoleEffect(0x40 | 0x100000 | 0x2), 1u);
    EXPECT_EQ(e.effects, nullptr);
    ASSERT_EQ(e.ApplyAilment(&poison), 1u);
    // With the list non-empty the call reports 1 even though no bit matches, and the poison stays.
    EXPECT_EQ(e.RemoveRoleEffect(0xFFFFFFFFu & ~0x40u), 1u);
    EXPECT_EQ(NodeCount(e), 1);
}

TEST_F(EffectsTest, ReviveOnALivingRoleChangesNothing) {
    ManRole& r = Hero();
    ActionRecord seal = Ailment(0x80);
    ASSERT_EQ(r.ApplyAilment(&seal), 1u);
    // 0x8000 revives. On a living role it reports 1 and leaves the seal and out as they were.
    EXPECT_EQ(r.RemoveRoleEffect(0x8000), 1u);
    EXPECT_EQ(NodeCount(r), 1);
    EXPECT_EQ(r.out, 0u);
}

TEST_F(EffectsTest, ReviveBringsAnOutMemberBackAndCountsDownOnlyWhatWasCounted) {
    struct Case {
        uint8_t downed;
        uint8_t after;
    };
    // With 2 members counted down the count drops to 1; with 0 it stays 0 rather than wrapping.
    for (const Case& c : {Case{2, 1}, Case{0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.downed));
        Fresh();
        ManRole& r = Hero();
        r.SetOut(1);
        gMemberStats[0].status = kStatusDown;
        gDownedMen = c.downed;
        EXPECT_EQ(r.RemoveRoleEffect(0x8000), 1u);
        EXPECT_EQ(r.out, 0u);
        EXPECT_EQ(r.defeated, 0u);
        EXPECT_EQ(gMemberStats[0].status & kStatusDown, 0);
        EXPECT_EQ(gDownedMen, c.after);
        // Revived, the member can be hurt and defeated again.
        EXPECT_EQ(r.DamageRole(-100, 0, 0), 0u);
        EXPECT_EQ(r.DamageRole(1000, 0, 0), 1u);
    }
}

// ---- Look-ups ----

TEST_F(EffectsTest, ElementAttackUpMatchesOnlyTheFiveElements) {
    ManRole& r = Hero();
    // These five kinds match elements 1 to 5 in this order.
    const uint32_t kinds[5] = {0x1000000, 0x800000, 0x400000, 0x200000, 0x4000};
    for (uint32_t k : kinds) {
        ActionRecord a = Assist(k);
        ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
        ClearBattleMessages();
    }
    for (uint32_t e = 1; e <= 5; ++e) EXPECT_EQ(r.HasElementAttackUp(e), 1u) << e;
    // Only element numbers 1..5 match; a kind's own mask bits passed as the element do not.
    for (uint32_t e : {0u, 6u, 9u, 0x4000u, 0x1000000u, 0xFFFFFFFFu}) EXPECT_EQ(r.HasElementAttackUp(e), 0u) << e;
}

TEST_F(EffectsTest, ProgressAndAssistLookUps) {
    MonRole& e = Foe();
    // No freeze node: the progress is 0.
    EXPECT_EQ(e.GetEffectProgress(0x2), 0.0);
    ActionRecord freeze = Ailment(0x2, 4);
    ASSERT_EQ(e.ApplyAilment(&freeze), 1u);
    e.TickRoleEffects();
    // One tick out of 4 turns leaves 3 of 4, so 0.75.
    EXPECT_DOUBLE_EQ(e.GetEffectProgress(0x2), 0.75);
    // An ailment alone does not count as an assist.
    EXPECT_EQ(e.HasAssistEffect(), 0u);
    ActionRecord earth = Assist(0x4000);
    ASSERT_EQ(e.ApplyAssistEffect(&earth), 1u);
    EXPECT_EQ(e.HasAssistEffect(), 1u);
}

// ---- The spreading effect ----

TEST_F(EffectsTest, CatchingTheSpreadingEffect) {
    struct Case {
        uint8_t stage;
        uint16_t value;
    };
    // The stored value is 80, 60 or 40 % of the amount for stages 0, 1 and 2, and 20 % from stage
    // 3 on.
    const Case cases[] = {{0, 80}, {1, 60}, {2, 40}, {3, 20}, {4, 20}, {5, 20}, {255, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        Fresh();
        ManRole& r = Hero();
        ASSERT_EQ(r.CatchSpreadingEffect(100, c.stage), 1u);
        EXPECT_EQ(r.effects->value, c.value);
        EXPECT_EQ(r.effects->icon, 7);
        EXPECT_EQ(r.effects->turnsLeft, kEffectEndless);
        EXPECT_EQ(r.spreadStage, c.stage + 1);
        // GetSpreadValue gives the full amount caught, not the node's reduced value.
        EXPECT_EQ(r.GetSpreadValue(), 100);
        EXPECT_EQ(r.CatchSpreadingEffect(100, c.stage), 0u);  // a carrier catches nothing more
    }
}

TEST_F(EffectsTest, AUniqueEnemyCarriesForTenTurns) {
    MonRole& e = Foe();
    // With type bit 0x20 the carrier lasts 10 turns instead of being endless.
    e.objRecord->typeBits = 0x20;
    ASSERT_EQ(e.CatchSpreadingEffect(50, 0), 1u);
    EXPECT_EQ(e.effects->turnsLeft, 10);
    for (int i = 0; i < 10; ++i) {
        e.pendingDamage = 0;
        e.TickRoleEffects();
    }
    EXPECT_EQ(e.effects, nullptr);
    // Ending the node also clears the carrier state.
    EXPECT_EQ(e.state & kStateCarrier, 0u);
}

TEST_F(EffectsTest, TheCarrierSpreadsAfterFourSteps) {
    MonRole& e = Foe();
    // The carrier ailment 0x2000 makes a spreading node of kind 0x1000, and its value 90 becomes
    // the spread value.
    ActionRecord carrier = Ailment(0x2000, 5, 90);
    e.StepSpreadCounter();
    EXPECT_EQ(e.spreadCounter, 0);  // not a carrier yet
    ASSERT_EQ(e.ApplyAilment(&carrier), 1u);
    EXPECT_EQ(e.effects->kind, 0x1000u);
    EXPECT_EQ(e.GetSpreadValue(), 90);
    // Three steps are not enough; the fourth makes the spread due.
    for (int i = 0; i < 3; ++i) e.StepSpreadCounter();
    EXPECT_EQ(e.IsSpreadDue(), 0u);
    e.StepSpreadCounter();
    EXPECT_EQ(e.IsSpreadDue(), 1u);
    ActionRecord again = Ailment(0x2000);
    // A role that already carries refuses a second carrier.
    EXPECT_EQ(e.ApplyAilment(&again), 0u);
}

// ---- Release ----

TEST_F(EffectsTest, NoNodeSurvivesTheRelease) {
    for (int slot = 0; slot < 4; ++slot) {
        ManRole& r = Hero(slot, slot);
        for (uint16_t kind : {0x40, 0x2000}) {
            ActionRecord a = Ailment(kind);
            // Some of these are refused by conflicts, so the results are ignored: whatever took
            // hold has to be freed.
            r.ApplyAilment(&a);
        }
        ActionRecord up = Assist(kAttackUp);
        r.ApplyAssistEffect(&up);
        // Gives the member a transfer ripple, which the release must free alongside the nodes.
        r.StartTransferAct();
        ClearBattleMessages();
    }
    for (int i = 0; i < 5; ++i) {
        MonRole& e = Foe(i);
        ActionRecord a = Ailment(0x80);
        e.ApplyAilment(&a);
        e.CatchSpreadingEffect(10, 1);
    }
    // Frees every battle role's nodes and ripples, on both sides.
    FreeBattleRoles();
    for (const ManRole& r : gManRoles) {
        EXPECT_EQ(r.effects, nullptr);
        EXPECT_EQ(r.transferRipple, nullptr);
    }
    for (const MonRole& r : gMonRoles) EXPECT_EQ(r.effects, nullptr);
    // The sanitizer build's leak check sees every node and ripple freed.
}

}  // namespace
