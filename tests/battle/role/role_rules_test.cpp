// The rules of a battle role at their edges: the block counters, the tick
// rates of the effects, the expiry of invisibility, the conflicts of sleep,
// the charge step, the trigger counts, the turn-over test, the head start of
// a new turn, the hurt mark, the spirit's dawdle and the cancel window of a
// shown number. A scripted Random decides wherever a roll does.
#include "battle/hud/accumulator.h"
#include "battle/role/effect_node.h"
#include "battle/screen/battle_messages.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "world/spirit/spirit.h"

namespace {

class RoleRulesTest : public EnemyTest {
protected:
    void TearDown() override {
        ClearBattleMessages();
        EnemyTest::TearDown();
    }
    static ActionRecord Ailment(uint16_t kind, uint8_t duration = 5, uint32_t value = 100) {
        ActionRecord a{};
        a.ailment = kind;
        a.duration = duration;
        a.value = value;
        return a;
    }
    // An enemy whose ailments always hold (threshold 10).
    MonRole& Foe(int index = 0) {
        MonRole& r = Enemy(index, 300);
        SetObjWordAt(r.objRecord, mon::kAilmentThreshold, 10);
        r.SetRoleName("Imp");
        return r;
    }
    static void Show(Role& r, int16_t amount) {
        r.PushShownNumber(9097);
        r.SetDamageDigits(amount);
        r.CommitShownNumber(1);
    }
};

// ---- Blocks ----

// An enemy of block chance 4 or more counts its own blocks: a block resets
// its own counter and leaves the enemies' shared counter as it was.
TEST_F(RoleRulesTest, AnEnemyThatCountsItsOwnBlocksLeavesTheSharedCounter) {
    MonRole& e = Enemy(0);
    e.blockChance = 5;
    gBattle.monBlockCounter = 15;  // another enemy's count so far
    ScriptRandom({0});              // its first test: Random(10) < 5 / 2 blocks
    ASSERT_EQ(e.TryBlockHit(0), 1u);
    EXPECT_EQ(e.blockCounter, 0);
    EXPECT_EQ(gBattle.monBlockCounter, 15);
}

// Its own counter decides the roll: 1..2 blocks below chance / 2, 3..5
// below the chance, above 5 below the chance + 2.
TEST_F(RoleRulesTest, AnEnemysOwnCounterSetsItsRoll) {
    const struct {
        uint8_t counterBefore;  // the count before this test (it rises by one)
        int roll;
        uint32_t blocks;
    } cases[] = {
        {0, 1, 1}, {0, 2, 0},  // 1: below 5 / 2
        {1, 1, 1}, {1, 2, 0},  // 2: the same
        {2, 4, 1}, {2, 5, 0},  // 3: below 5
        {4, 4, 1}, {4, 5, 0},  // 5: the same
        {5, 6, 1}, {5, 7, 0},  // 6: below 7
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.counterBefore) << " roll " << c.roll);
        MonRole& e = Enemy(0);
        e.blockChance = 5;
        e.blockCounter = c.counterBefore;
        e.state = 0;
        gBattle.justBlocked = 0;
        ScriptRandom({c.roll});
        EXPECT_EQ(e.TryBlockHit(0), c.blocks);
    }
}

// ---- Effects ----

// Poison and burn add 32 to their tick a step, every other kind 14; a node
// ticks on the step its tick reaches gGaugeFull.
TEST_F(RoleRulesTest, PoisonAndBurnTickFasterThanTheOtherKinds) {
    const struct {
        uint16_t kind;
        int32_t gaugeFull;
        int steps;  // the step on which the first tick comes
    } cases[] = {
        {0x40, 96, 3},  {0x40, 97, 4},  {0x100, 96, 3}, {0x100, 97, 4},
        {0x80, 98, 7},  {0x80, 99, 8},  {0x10, 98, 7},  {0x10, 99, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.gaugeFull);
        ResetBattleServices();
        gGaugeFull = c.gaugeFull;
        MonRole& e = Foe();
        ActionRecord a = Ailment(c.kind, 5);
        ASSERT_EQ(e.ApplyAilment(&a), 1u);
        for (int k = 1; k < c.steps; ++k) e.TickRoleEffects();
        EXPECT_EQ(e.effects->turnsLeft, 5);
        e.TickRoleEffects();
        EXPECT_EQ(e.effects->turnsLeft, 4);
    }
}

// Invisibility that runs out leaves the role revealed (status 0x400) and
// visible again.
TEST_F(RoleRulesTest, InvisibilityEndsRevealed) {
    ManRole& m = Member(0, 0);
    ActionRecord a{};
    a.mask = 0x10000000;
    a.duration = 1;
    ASSERT_EQ(m.ApplyAssistEffect(&a), 1u);
    m.effectBits |= kEffectInvisible;
    m.fadeLevel = -20;
    gGaugeFull = 14;
    m.TickRoleEffects();
    EXPECT_EQ(m.effects, nullptr);
    EXPECT_TRUE(m.status & kStatusRevealed);
    EXPECT_FALSE(m.effectBits & kEffectInvisible);
    EXPECT_EQ(m.fadeLevel, 0);
}

// Sleep refuses stun, freeze, stone, confusion and invisibility; it lets the
// other kinds on.
TEST_F(RoleRulesTest, SleepRefusesItsRowOfKinds) {
    const struct {
        uint16_t kind;
        uint32_t mask;
        uint32_t result;
    } cases[] = {
        {0x1, 0, 0}, {0x2, 0, 0}, {0x4, 0, 0}, {0x20, 0, 0}, {0, 0x10000000, 0},
        {0x10, 0, 1}, {0x40, 0, 1}, {0x80, 0, 1}, {0x400, 0, 1}, {0, 0x80000000u, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.kind << " " << c.mask);
        ResetBattleServices();
        MonRole& e = Foe();
        ActionRecord sleep = Ailment(0x8);
        ASSERT_EQ(e.ApplyAilment(&sleep), 1u);
        ActionRecord next = Ailment(c.kind);
        next.mask = c.mask;
        EXPECT_EQ(e.CheckEffectConflict(&next), c.result);
    }
}

// ---- The charge gauge ----

// A hit moves the charge gauge by amount / maximum life x 41, truncated.
TEST_F(RoleRulesTest, TheChargeGaugeStepsByFortyOneParts) {
    const struct {
        int32_t amount;
        uint32_t gauge;
    } cases[] = {{98, 40}, {50, 20}, {99, 40}, {100, 48}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        ResetBattleServices();
        ManRole& m = Member(0, 0, 100);
        m.AddChargeGauge(c.amount);
        EXPECT_EQ(gMemberBattle[0].charge, c.gauge);
    }
}

// ---- Triggers ----

// Trigger 3 fires at five attacks, trigger 28 at two items used.
TEST_F(RoleRulesTest, TheCountingTriggersFireAtTheirCounts) {
    const struct {
        uint16_t code;
        int counter;
        uint8_t count;
        bool fires;
    } cases[] = {
        {3, kTrigAttacks, 4, false}, {3, kTrigAttacks, 5, true},
        {28, kTrigItems, 1, false},  {28, kTrigItems, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " at " << int(c.count));
        ResetBattleServices();
        MonsterSpec m;
        m.life = 900;
        m.trigger = c.code;
        m.reaction = 1013;
        Table({{310, MonsterRecordBytes("Ogre", m)}});
        MonRole& e = SetUpEnemy(0, 310);
        e.triggerCounter[c.counter] = c.count;
        EXPECT_EQ(e.CheckMonTrigger(0, 0), 1u);
        EXPECT_EQ((e.state & kStateTriggerFired) != 0, c.fires);
    }
}

// ---- The turn ----

// A role that defends counts as turned over, except while held (status 0x40)
// or frozen (status 0x2), each alone.
TEST_F(RoleRulesTest, TheTurnOverTestIgnoresAHeldOrFrozenRole) {
    const struct {
        uint16_t status;
        uint32_t over;
    } cases[] = {{0, 1}, {0x2, 0}, {0x40, 0}, {0x4, 1}};
    for (const auto& c : cases) {
        MonRole& e = Enemy(0);
        e.turnOver = 1;
        e.status = c.status;
        EXPECT_EQ(e.IsRoleTurnOver(), c.over) << c.status;
    }
}

// The end of a party role's turn gives it a head start of Random(140) + 50.
TEST_F(RoleRulesTest, TheHeadStartOfANewTurnRunsFrom50To189) {
    // A draw of 140 is Random(140)'s 0 again.
    for (const auto& [roll, gauge] : {std::pair{0, 50}, std::pair{139, 189}, std::pair{140, 50}}) {
        ManRole& m = Member(0, 0);
        m.cancelWord = 0;
        ScriptRandom({roll});
        m.EndRoleTurn();
        EXPECT_EQ(m.gauge, gauge) << roll;
    }
}

// A role that blocks the hit gets no hurt mark.
TEST_F(RoleRulesTest, ABlockingRoleGetsNoHurtMark) {
    ManRole& m = Member(0, 0);
    m.state = kStateBlocking;
    m.SetHurtMark();
    EXPECT_FALSE(m.IsHurtMarked());
    m.state = 0;
    m.SetHurtMark();
    EXPECT_TRUE(m.IsHurtMarked());
}

// The spirit dawdles when Random(100) + 1 is above its affinity: at affinity
// 60 a draw of 60 obeys and one of 61 dawdles.
TEST_F(RoleRulesTest, TheSpiritDawdlesAboveItsAffinity) {
    for (const auto& [roll, dawdles] : {std::pair{59, false}, std::pair{60, true}, std::pair{0, false}}) {
        SCOPED_TRACE(roll);
        ResetBattleServices();
        ManRole& r = Member(2, 0);
        r.member = 0;
        r.spirit = 1;
        r.spiritRecord = &gSpirit;
        r.battleAffinity = 60;
        r.gauge = uint16_t(gGaugeFull);
        ScriptRandom({roll});
        EXPECT_EQ(r.StepManGauge(0), dawdles ? 0 : 1);
        EXPECT_EQ((r.spiritEvents & 0x1) != 0, dawdles);
        EXPECT_EQ(r.gauge, dawdles ? gGaugeFull - gGaugeFull / 3 : gGaugeFull);
    }
}

// ---- The cancel window of a shown number ----

// A cancellable hit (status dword bit 0x8) opens the window (2) unless it
// was closed for good (-1); a cancel in an open window takes the number
// back once (-2); a closed one (0) closes for good. The input's lock bit
// 0x800 refuses every cancel.
TEST_F(RoleRulesTest, TheCancelWindowOfAShownNumber) {
    const struct {
        const char* what;
        uint32_t statusDword;
        int8_t windowBefore;
        uint32_t lock;
        int8_t windowAfterCommit;
        uint32_t cancelled;
        int8_t windowAfter;
        int32_t total;
    } cases[] = {
        {"open", 0x8, 0, 0, 2, 1, -2, 400},
        {"after a cancel it opens again", 0x8, -2, 0, 2, 1, -2, 400},
        {"closed for good", 0x8, -1, 0, -1, 0, -1, 500},
        {"not a cancellable hit", 0, 0, 0, 0, 0, 0, 500},
        {"the input holds it", 0x8, 0, 0x800, 2, 0, 2, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Member(0, 0);
        m.statusDword = c.statusDword;
        m.numberWindow = c.windowBefore;
        SetAccumulatorCap(100000);
        AddToAccumulator(500);
        gBattle.inputLock = c.lock;
        Show(m, 100);
        EXPECT_EQ(m.numberWindow, c.windowAfterCommit);
        EXPECT_EQ(m.CancelLastShownNumber(), c.cancelled);
        EXPECT_EQ(m.numberWindow, c.windowAfter);
        EXPECT_EQ(gAccumTotal, c.total);
        gBattle.inputLock = 0;
    }
}

}  // namespace
