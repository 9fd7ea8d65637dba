// Enemy triggers and the rules of targets at their bounds: each trigger
// code at the count or value where it first holds, the reactions on odd
// stats, a third of the life, one enemy left standing, and the target an
// enemy's rule picks when values tie.
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/targeting.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/enemy_fixture.h"

namespace {

class TriggerBoundsTest : public NoGuardsTest<EnemyTest> {
protected:
    void TearDown() override {
        EndTriggerDisplay();
        NoGuardsTest<EnemyTest>::TearDown();
    }
    // Enemy `index` of life 900 with attack 101, defence 51, speed 33 and
    // the given trigger and reaction.
    MonRole& Watcher(int index, uint16_t trigger, uint16_t reaction = 1013, uint32_t life = 900) {
        MonRole& e = Enemy(index, life, 51, 33);
        SetObjWordAt(e.objRecord, mon::kAttack, 101);
        SetObjWordAt(e.objRecord, mon::kTrigger, trigger);
        SetObjWordAt(e.objRecord, mon::kReaction, reaction);
        return e;
    }
    static bool Fired(const Role& e) { return (e.state & kStateTriggerFired) != 0; }
};

// Each code at its bound: the counts hold from 5 attacks, 15 hits, 5 magic
// hits and 2 items; the hit marks from -1; the elements 1..5 for codes 10
// to 14; the ailment bits 0x20, 0x10 and 0x80 for codes 16, 17 and 18; any
// other code 2..30 on its own event only.
TEST_F(TriggerBoundsTest, EachCodeHoldsFromItsBound) {
    struct Case {
        const char* what;
        uint16_t code;
        int counter;  // kTrig* index, -1 none
        uint16_t count;
        uint32_t effects;
        uint16_t event, element;
        bool fires;
    };
    const Case cases[] = {
        {"4 attacks", 3, kTrigAttacks, 4, 0, 0, 0, false},
        {"5 attacks", 3, kTrigAttacks, 5, 0, 0, 0, true},
        {"14 hits", 4, kTrigHits, 14, 0, 0, 0, false},
        {"15 hits", 4, kTrigHits, 15, 0, 0, 0, true},
        {"the forced-hit mark is no count", 4, kTrigHits, kTrigMarked, 0, 0, 0, false},
        {"the forced-hit mark", 5, kTrigHits, kTrigMarked, 0, 0, 0, true},
        {"hits are no mark", 5, kTrigHits, 15, 0, 0, 0, false},
        {"4 magic hits", 6, kTrigMagicHits, 4, 0, 0, 0, false},
        {"5 magic hits", 6, kTrigMagicHits, 5, 0, 0, 0, true},
        {"the item mark", 7, kTrigMagicHits, kTrigMarked, 0, 0, 0, true},
        {"magic hits are no mark", 7, kTrigMagicHits, 5, 0, 0, 0, false},
        {"1 item", 28, kTrigItems, 1, 0, 0, 0, false},
        {"2 items", 28, kTrigItems, 2, 0, 0, 0, true},
        {"metal on 10", 10, -1, 0, 0, 0, 1, true},
        {"wood is not metal", 10, -1, 0, 0, 0, 2, false},
        {"wood on 11", 11, -1, 0, 0, 0, 2, true},
        {"fire on 13", 13, -1, 0, 0, 0, 4, true},
        {"water is not fire", 13, -1, 0, 0, 0, 3, false},
        {"earth on 14", 14, -1, 0, 0, 0, 5, true},
        {"confusion on 16", 16, -1, 0, 0x20, 0, 0, true},
        {"slow is not confusion", 16, -1, 0, 0x10, 0, 0, false},
        {"slow on 17", 17, -1, 0, 0x10, 0, 0, true},
        {"seal on 18", 18, -1, 0, 0x80, 0, 0, true},
        {"confusion is not seal", 18, -1, 0, 0x20, 0, 0, false},
        {"event 9 on 9", 9, -1, 0, 0, 9, 0, true},
        {"event 8 on 9", 9, -1, 0, 0, 8, 0, false},
        {"event 29 on 29", 29, -1, 0, 0, 29, 0, true},
        {"event 30 on 30", 30, -1, 0, 0, 30, 0, true},
        {"30 is the last code", 31, -1, 0, 0, 31, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        EndTriggerDisplay();
        MonRole& e = Watcher(0, c.code);
        if (c.counter >= 0) e.triggerCounter[c.counter] = c.count;
        e.effectBits = c.effects;
        EXPECT_EQ(e.CheckMonTrigger(c.event, c.element), 1u);
        EXPECT_EQ(Fired(e), c.fires);
        EXPECT_EQ(e.GetMonTriggerPhase(), c.fires ? 1 : 0);
    }
}

// The counted events: event 0 counts a hit for code 4, event 2 a magic hit
// for code 6; events 1 and 3 set the marks for codes 5 and 7; a party role
// only notes event 2 in its transfer flag.
TEST_F(TriggerBoundsTest, CountedEventsCountOnlyForTheirCode) {
    struct Case {
        uint16_t code, event;
        uint16_t hits, magic;  // after two events
    };
    const Case cases[] = {
        {4, 0, 2, 0}, {4, 2, 0, 0}, {6, 2, 0, 2}, {6, 0, 0, 0},
        {5, 1, kTrigMarked, 0}, {5, 3, 0, 0}, {7, 3, 0, kTrigMarked}, {7, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " event " << c.event);
        ResetBattleServices();
        MonRole& e = Watcher(0, c.code);
        e.CountMonTriggerEvent(c.event);
        e.CountMonTriggerEvent(c.event);
        EXPECT_EQ(e.triggerCounter[kTrigHits], c.hits);
        EXPECT_EQ(e.triggerCounter[kTrigMagicHits], c.magic);
    }
    ManRole& m = Member(0, 0);
    m.CountMonTriggerEvent(0);
    EXPECT_EQ(m.transferFlag, 0);
    m.CountMonTriggerEvent(2);
    EXPECT_EQ(m.transferFlag, 1);
}

// The reactions on attack 101, defence 51 and speed 33: +70 % is
// x + x x 70 / 100; doubled; halved is x - x / 2; 1013..1018 are the
// phases 1..6; 1019 changes nothing.
TEST_F(TriggerBoundsTest, ReactionsOnOddStats) {
    struct Case {
        uint16_t reaction;
        uint16_t attack, defence, speed;
        uint8_t phase;
    };
    const Case cases[] = {
        {1001, 171, 51, 33, 0}, {1002, 101, 86, 33, 0}, {1003, 101, 51, 56, 0}, {1004, 202, 26, 33, 0},
        {1005, 202, 51, 17, 0}, {1006, 51, 102, 33, 0}, {1007, 101, 102, 17, 0}, {1008, 51, 51, 66, 0},
        {1009, 101, 26, 66, 0}, {1013, 101, 51, 33, 1}, {1016, 101, 51, 33, 4}, {1018, 101, 51, 33, 6},
        {1019, 101, 51, 33, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reaction);
        ResetBattleServices();
        EndTriggerDisplay();
        MonRole& e = Watcher(0, 2, c.reaction);
        ASSERT_EQ(e.CheckMonTrigger(2, 0), 1u);
        EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kAttack), c.attack);
        EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kDefence), c.defence);
        EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kAgility), c.speed);
        EXPECT_EQ(e.GetMonTriggerPhase(), c.phase);
    }
    // 1012: an extra life of the maximum x 1.4, truncated.
    ResetBattleServices();
    EndTriggerDisplay();
    MonRole& e = Watcher(0, 2, 1012, 999);
    ASSERT_EQ(e.CheckMonTrigger(2, 0), 1u);
    EXPECT_EQ(e.extraLife, 1398);
}

// Trigger 1 holds when a hit the enemy survives leaves its life below a
// third of its maximum (integer third).
TEST_F(TriggerBoundsTest, ATriggerOfOneHoldsBelowAThird) {
    struct Case {
        uint32_t max;
        uint32_t hit;
        bool fires;
    };
    const Case cases[] = {
        {900, 600, false},  // 300 left: a third
        {900, 601, true},   // 299
        {1000, 667, false}, // 333 left: 1000 / 3 = 333
        {1000, 668, true},  // 332
        {1000, 1000, false},  // the hit that defeats
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " hit by " << c.hit);
        ResetBattleServices();
        EndTriggerDisplay();
        MonRole& e = Watcher(0, 1, 1013, c.max);
        e.DamageRole(int32_t(c.hit), 0, 0);
        EXPECT_EQ(Fired(e), c.fires);
    }
}

// Low life for the enemies' choices: the extra pool when it is not 0, else
// the life, below a third of the maximum; never once the trigger fired.
TEST_F(TriggerBoundsTest, LowLifeIsBelowAThird) {
    struct Case {
        uint32_t life;
        int32_t pool;
        bool fired;
        uint32_t low;
    };
    const Case cases[] = {
        {299, 0, false, 1}, {300, 0, false, 0}, {900, 299, false, 1}, {100, 300, false, 0},
        {0, 0, false, 1},   {299, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << c.life << " pool " << c.pool);
        ResetBattleServices();
        MonRole& e = Watcher(0, 0);
        SetMonLifeOf(e.objRecord, c.life);
        e.extraLife = c.pool;
        if (c.fired) e.state |= kStateTriggerFired;
        EXPECT_EQ(e.IsMonLifeLow(), c.low);
    }
}

// When a defeat leaves exactly one enemy standing, event 2 goes to every
// enemy that stands; with two or more standing it does not. A booked enemy
// leaves the queue.
TEST_F(TriggerBoundsTest, EventTwoWhenOneEnemyIsLeft) {
    struct Case {
        int enemies, downed;
        bool fires;
    };
    const Case cases[] = {{2, 1, true}, {3, 1, false}, {3, 2, true}, {4, 2, false}, {4, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.downed << " of " << c.enemies << " down");
        ResetBattleServices();
        EndTriggerDisplay();
        for (int i = 0; i < c.enemies; ++i) Watcher(i, i == c.enemies - 1 ? 2 : 0);
        for (int i = 0; i < c.enemies; ++i) AddToAttackOrder(2, i);
        for (int i = 0; i < c.downed; ++i) {
            gMonRoles[i].DamageRole(30000, 0, 0);
            int booked = 0;
            for (int frame = 0; frame < 5 && booked == 0; ++frame) booked = BookDefeat(i, 0);
            EXPECT_EQ(booked, 1);
        }
        EXPECT_EQ(Fired(gMonRoles[c.enemies - 1]), c.fires);
        for (int k = 0; k < c.enemies - c.downed; ++k) EXPECT_EQ(gAttackOrder[k].id, c.downed + k);
        EXPECT_EQ(gAttackOrder[c.enemies - c.downed].id, -1);
    }
}

// The enemies' rule of targets: a later member passes only by a strictly
// lower (or higher) value than the first standing member's, and the last
// that passes wins; no target when the fighting party less the downed is
// below 1.
TEST_F(TriggerBoundsTest, ARuleTargetPassesOnlyStrictly) {
    struct Case {
        int mode;
        int values[3];
        int downed;
        int target;  // slot + 1
    };
    const Case cases[] = {
        {1, {200, 200, 199}, 0, 3}, {1, {200, 199, 200}, 0, 2}, {1, {200, 150, 199}, 0, 3},
        {1, {200, 201, 200}, 0, 1}, {2, {50, 50, 51}, 0, 3},    {2, {50, 51, 50}, 0, 2},
        {2, {50, 49, 50}, 0, 1},    {3, {40, 41, 40}, 0, 2},    {3, {40, 40, 40}, 0, 1},
        {4, {30, 29, 30}, 0, 2},    {4, {30, 31, 30}, 0, 1},    {5, {10, 10, 9}, 0, 3},
        {5, {10, 11, 10}, 0, 1},    {6, {70, 71, 70}, 0, 2},    {6, {70, 69, 70}, 0, 1},
        {1, {200, 199, 150}, 2, 3}, {1, {200, 199, 150}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ": " << c.values[0] << ", " << c.values[1] << ", "
                                        << c.values[2] << ", downed " << c.downed);
        ResetBattleServices();
        ResetMemberStats();
        for (int s = 0; s < 3; ++s) {
            const int v = c.values[s];
            MemberStats& m = gMemberStats[s];
            m.bonus[0] = c.mode == 6 ? uint16_t(v) : 50;
            m.bonus[1] = c.mode == 5 ? uint16_t(v) : 50;
            m.stat[3] = c.mode == 4 ? uint16_t(v) : 50;
            Member(s, s, c.mode == 1 ? int16_t(v) : 500, 100, 100, m.stat[3]);
            if (c.mode == 2) m.gauge[1] = int16_t(v);
            if (c.mode == 3) m.gauge[2] = int16_t(v);
        }
        gDownedMen = uint8_t(c.downed);
        EXPECT_EQ(ChooseEnemyTarget(c.mode), c.target);
    }
}

}  // namespace
