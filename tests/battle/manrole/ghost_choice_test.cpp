// The spirit's choice of action at its bounds: the order's half roll, which
// of its objects an action of each kind takes, the spirit it must have for
// the object's cost, the rest it regains, and the events by affinity.
#include <cstring>

#include "battle/battle_state.h"
#include "battle/manrole/man_battle.h"
#include "tests/battle/manrole/spirit_objects_fixture.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "world/party/item_list.h"
#include "world/spirit/spirit.h"

namespace {

using GhostPinsTest = SpiritObjectsTest;

// An action of kind 1 takes the healing object (the fourth); kind 2 the
// one of the first two with type bit 0x4; kind 3 the one with 0x8 or 0x10;
// when both qualify Random(2) picks, when one does it is taken whatever the
// draw. An object that cannot be read does not qualify. The spirit must
// hold the whole cost (spirit and stamina amounts both count as spirit);
// a refusal leaves no cost and no action.
TEST_F(GhostPinsTest, TheObjectEachKindOfActionTakes) {
    struct Case {
        const char* what;
        uint16_t o0, o1;
        int kind;
        int draw;
        int16_t spirit;
        uint32_t result;
        uint16_t choice, events, cost;
        uint32_t value;  // of the action read
    };
    const Case cases[] = {
        {"kind 3: only the first, drawn 1", kStrike, kWard, 3, 1, 200, 1, 0, 0x8, 20, 11},
        {"kind 3: only the second, drawn 0", kWard, kStrike, 3, 0, 200, 1, 1, 0x8, 20, 11},
        {"kind 3: bit 0x10 qualifies", kSweep, kWard, 3, 1, 200, 1, 0, 0x8, 25, 12},
        {"kind 3: both, drawn 0", kStrike, kSweep, 3, 0, 200, 1, 0, 0x8, 20, 11},
        {"kind 3: both, drawn 1", kStrike, kSweep, 3, 1, 200, 1, 1, 0x8, 25, 12},
        {"kind 3: neither", kWard, kPlain, 3, 0, 200, 0, 0, 0, 0, 0},
        {"kind 3: the first cannot be read", kMissing, kStrike, 3, 0, 200, 1, 1, 0x8, 20, 11},
        {"kind 2: only the first, drawn 1", kWard, kStrike, 2, 1, 200, 1, 0, 0x10, 30, 13},
        {"kind 2: only the second", kStrike, kWard, 2, 0, 200, 1, 1, 0x10, 30, 13},
        {"kind 2: both, drawn 1", kWard, kWard, 2, 1, 200, 1, 1, 0x10, 30, 13},
        {"kind 2: neither", kStrike, kSweep, 2, 0, 200, 0, 0, 0, 0, 0},
        {"kind 3: spirit equal to the cost", kStrike, kWard, 3, 0, 20, 1, 0, 0x8, 20, 11},
        {"kind 3: one spirit short", kStrike, kWard, 3, 0, 19, 0, 0, 0, 0, 0},
        {"kind 3: a stamina cost of 25 against 25 spirit", kSweep, kWard, 3, 0, 25, 1, 0, 0x8, 25, 12},
        {"kind 3: a stamina cost of 25 against 24 spirit", kSweep, kWard, 3, 0, 24, 0, 0, 0, 0, 0},
        {"kind 1: the healing object", kStrike, kWard, 1, 0, 40, 1, 3, 0x4, 40, 14},
        {"kind 1: one spirit short", kStrike, kWard, 1, 0, 39, 0, 0, 0, 0, 0},
        {"kind 0: nothing", kStrike, kWard, 0, 0, 200, 0, 0, 0, 0, 0},
        {"kind 4: nothing", kStrike, kWard, 4, 0, 200, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& r = Spirit(c.o0, c.o1, kPlain, kMend, 0);
        r.baseStats->gauge[1] = c.spirit;
        r.spiritChoice = 0;
        r.pendingCost[0] = 77;
        ScriptRandom({c.draw});
        EXPECT_EQ(r.PrepareGhostAction(c.kind), c.result);
        EXPECT_EQ(r.spiritChoice, c.choice);
        EXPECT_EQ(r.spiritEvents, c.events);
        EXPECT_EQ(r.pendingCost[0], c.cost);
        EXPECT_EQ(r.action.value, c.value);
        EXPECT_EQ(r.baseStats->gauge[1], c.spirit);  // nothing is paid yet
    }
}

// The decision at a full gauge by order: 1 uses an object on Random(100)
// of 50 and more, 5, 6 and 8 prepare an action on an enemy then; 2 rests
// (5 % to 14 % of the spirit maximum by Random(10)); 3 always prepares an
// action on an enemy; 4 tests obedience; 7 tends.
TEST_F(GhostPinsTest, TheDecisionOfEachOrder) {
    struct Case {
        const char* what;
        uint16_t order;
        std::vector<int> draws;
        uint32_t self;
        uint16_t events;
        int16_t spirit;  // after, from 100 of 200
        uint32_t value;  // of the action prepared
    };
    const Case cases[] = {
        {"1: a roll of 49", 1, {49, 0}, 0, 0, 100, 0},
        {"1: a roll of 50 takes the first object", 1, {50, 0}, 1, 0x8, 100, 11},
        {"1: a roll of 99 takes the second", 1, {99, 1}, 1, 0x10, 100, 13},
        {"1: the third (no fitting bits)", 1, {50, 2}, 1, 0, 100, 15},
        {"2: rests 5 %", 2, {0}, 0, 0x80, 110, 0},
        {"2: rests 14 %", 2, {9}, 0, 0x80, 128, 0},
        {"3: always", 3, {0}, 1, 0x8, 100, 11},
        {"4: the obedience test", 4, {99}, 0, 0x2, 100, 0},
        {"5: a roll of 49", 5, {49}, 0, 0, 100, 0},
        {"5: a roll of 50", 5, {50}, 1, 0x8, 100, 11},
        {"6: a roll of 50", 6, {50}, 1, 0x8, 100, 11},
        {"8: a roll of 50", 8, {50}, 1, 0x8, 100, 11},
        {"8: a roll of 49", 8, {49}, 0, 0, 100, 0},
        {"7: tends", 7, {99}, 0, 0x20, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& r = Spirit(kStrike, kWard, kPlain, kMend, c.order);
        r.spiritEvents = 0;
        r.spiritSelfAction = 7;
        r.baseStats->gauge[1] = 100;
        ScriptRandom(c.draws);
        r.DecideGhostAction();
        if (c.order == 4 || c.order == 7) {
            EXPECT_EQ(r.spiritSelfAction, 7u);  // untouched
        } else {
            EXPECT_EQ(r.spiritSelfAction, c.self);
        }
        EXPECT_EQ(r.spiritEvents, c.events);
        EXPECT_EQ(r.baseStats->gauge[1], c.spirit);
        EXPECT_EQ(r.action.value, c.value);
    }
}

// The object order 1 uses is Random(3) of the first three; with too little
// spirit for its cost it is still the choice but no action is read and no
// event raised; an empty slot is no use at all.
TEST_F(GhostPinsTest, OrderOnesObjectAndItsCost) {
    struct Case {
        const char* what;
        int pick;
        int16_t spirit;
        uint32_t result, self;
        uint16_t choice, events, cost;
        uint32_t value;
    };
    const Case cases[] = {
        {"the first with 20 spirit", 0, 20, 1, 1, 0, 0x8, 20, 11},
        {"the first with 19", 0, 19, 1, 1, 0, 0, 20, 0},
        {"the second with 30", 1, 30, 1, 1, 1, 0x10, 30, 13},
        {"the second with 29", 1, 29, 1, 1, 1, 0, 30, 0},
        {"the third, empty", 2, 200, 0, 0, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& r = Spirit(kStrike, kWard, 0, kMend, 1);
        r.baseStats->gauge[1] = c.spirit;
        r.spiritSelfAction = 1;
        r.pendingCost[0] = 0;
        ScriptRandom({c.pick});
        EXPECT_EQ(r.PrepareGhostObjectUse(), c.result);
        EXPECT_EQ(r.spiritSelfAction, c.self);
        EXPECT_EQ(r.spiritChoice, c.choice);
        EXPECT_EQ(r.spiritEvents, c.events);
        EXPECT_EQ(r.pendingCost[0], c.cost);
        EXPECT_EQ(r.action.value, c.value);
    }
    ManRole& r = Spirit(kStrike, kWard, 0, kMend, 1);
    r.spiritSelfAction = 0;
    EXPECT_EQ(r.PrepareGhostObjectUse(), 0u);  // no self-action decided
}

// The events the party step takes, each once: help for the weak from
// affinity 51, on an ally from 81, on an enemy from 81 under order 1 or 3
// only; obedience by Random(100) + 1 at most the affinity, a failure
// marking the spirit as dawdling.
TEST_F(GhostPinsTest, EventsByAffinity) {
    struct Case {
        uint16_t order;
        int32_t affinity;
        uint32_t weak, ally, enemy;
    };
    const Case cases[] = {
        {1, 50, 0, 0, 0}, {1, 51, 1, 0, 0}, {1, 80, 1, 0, 0}, {1, 81, 1, 1, 1}, {3, 81, 1, 1, 1},
        {3, 80, 1, 0, 0}, {2, 100, 1, 1, 0}, {5, 100, 1, 1, 0}, {8, 100, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " affinity " << c.affinity);
        ManRole& r = Spirit(kStrike, kWard, kPlain, kMend, c.order, c.affinity);
        r.spiritEvents = 0x4 | 0x8 | 0x10;
        EXPECT_EQ(r.TakeGhostEvent4(), c.weak);
        EXPECT_EQ(r.TakeGhostEvent16(), c.ally);
        EXPECT_EQ(r.TakeGhostEvent8(), c.enemy);
        EXPECT_EQ(r.spiritEvents, 0);
        EXPECT_EQ(r.TakeGhostEvent4() + r.TakeGhostEvent16() + r.TakeGhostEvent8(), 0u);
    }
    struct Roll {
        int32_t affinity;
        int draw;
        uint32_t obeyed;
    };
    const Roll rolls[] = {{60, 58, 1}, {60, 59, 1}, {60, 60, 0}, {1, 0, 1}, {0, 0, 0}, {100, 99, 1}};
    for (const Roll& c : rolls) {
        SCOPED_TRACE(testing::Message() << "affinity " << c.affinity << " draw " << c.draw);
        ManRole& r = Spirit(kStrike, kWard, kPlain, kMend, 4, c.affinity);
        r.spiritEvents = 0x2;  // the order's test pending
        ScriptRandom({c.draw});
        EXPECT_EQ(r.RollGhostObedience(), c.obeyed);
        EXPECT_EQ(r.spiritEvents, c.obeyed == 1 ? 0x2 : 0x3);
    }
}

// The prepared object becomes the turn's command when the spirit still
// holds its cost: its act word, name, second word and flag (weak or ally
// bits); else the plain attack of its element.
TEST_F(GhostPinsTest, TheTakenActionNeedsTheWholeCost) {
    struct Case {
        const char* what;
        uint16_t choice;
        int16_t spirit;
        uint32_t result;
        uint16_t act;
        uint32_t flag;
        const char* name;
    };
    const Case cases[] = {
        {"the strike with 20", 0, 20, 1, 501, 0, "Strike"},
        {"the strike with 19", 0, 19, 0, 0, 9, ""},
        {"the ward with 30", 1, 30, 1, 503, 1, "Ward"},
        {"the mend with 40", 3, 40, 1, 504, 1, "Mend"},
        {"the mend with 39", 3, 39, 0, 0, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& r = Spirit(kStrike, kWard, kPlain, kMend, 3);
        r.spiritSelfAction = 1;
        r.spiritChoice = c.choice;
        r.baseStats->gauge[1] = c.spirit;
        uint16_t act = 0;
        uint32_t flag = 9;
        EXPECT_EQ(r.TakeGhostAction(&act, &flag), c.result);
        EXPECT_EQ(act, c.act);
        EXPECT_EQ(flag, c.flag);
        EXPECT_STREQ(r.actionName, c.name);
        if (c.result == 1) {
            EXPECT_EQ(r.GetSubCommand(), 2);
            EXPECT_EQ(r.actionFlags & 0x80, 0x80u);
        } else {
            EXPECT_EQ(r.GetCommand(), 1);
            EXPECT_EQ(r.action.value, 33u);
            EXPECT_EQ(r.pendingCost[0], 0);
        }
    }
}

}  // namespace
