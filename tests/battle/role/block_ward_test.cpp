// The block by the counters and the ward of skill 57 at each of their
// bounds: the counter at which a roll starts and the block is sure, the
// enemy's own counter by its three stages, and the ward's six levels.
#include "tests/battle/manrole/resolve_fixture.h"

namespace {

// A block of chance 0 by the side's shared counter n: a party target rolls
// Random(10) < its block chance from n = 13 and blocks surely above 25; an
// enemy of block chance below 4 rolls from 21 and blocks surely from 31.
// No block counts the counter on; a block sets it to 0 and marks the
// block.
TEST_F(ResolvePinTest, TheSharedCountersBlockAtTheirBounds) {
    struct Case {
        const char* what;
        bool party;
        uint8_t blockChance;
        uint8_t counter;
        int draw;
        bool blocks;
    };
    const Case cases[] = {
        {"party at 12: no roll", true, 9, 12, 0, false},
        {"party at 13: 4 below 5", true, 5, 13, 4, true},
        {"party at 13: 5 fails", true, 5, 13, 5, false},
        {"party at 25: 9 fails", true, 5, 25, 9, false},
        {"party at 25: 0 below 1", true, 1, 25, 0, true},
        {"party at 26: sure", true, 1, 26, 9, true},
        {"enemy at 20: no roll", false, 3, 20, 0, false},
        {"enemy at 21: 2 below 3", false, 3, 21, 2, true},
        {"enemy at 21: 3 fails", false, 3, 21, 3, false},
        {"enemy at 30: 9 fails", false, 3, 30, 9, false},
        {"enemy at 31: sure", false, 1, 31, 9, true},
        {"enemy at 255: sure", false, 1, 255, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Role& t = c.party ? static_cast<Role&>(PartyTarget(0)) : static_cast<Role&>(EnemyTarget(0));
        t.blockChance = c.blockChance;
        uint8_t& counter = c.party ? gBattle.manBlockCounter : gBattle.monBlockCounter;
        uint8_t& other = c.party ? gBattle.monBlockCounter : gBattle.manBlockCounter;
        counter = c.counter;
        other = 7;
        gBattle.justBlocked = 0;
        ScriptRandom({c.draw});
        EXPECT_EQ(t.TryBlockHit(0), c.blocks ? 1u : 0u);
        EXPECT_EQ(counter, c.blocks ? 0 : c.counter + 1);
        EXPECT_EQ(other, 7);
        EXPECT_EQ(gBattle.justBlocked, c.blocks ? 1 : 0);
        EXPECT_EQ(t.status & kStatusBanner, c.blocks ? kStatusBanner : 0u);
        EXPECT_EQ(t.state & kStateBlocking, c.blocks ? kStateBlocking : 0u);
    }
}

// An enemy of block chance 4 or more counts for itself: its counter n goes
// up first; n 1..2 rolls Random(10) < chance / 2, 3..5 < chance, 6 and up
// < chance + 2. A block sets its counter to 0; the enemies' shared counter
// is left alone either way. Right after a block there is none.
TEST_F(ResolvePinTest, AnEnemysOwnCounterBlocksByItsStages) {
    struct Case {
        const char* what;
        uint8_t blockChance;
        uint8_t before;  // its counter before the test
        int draw;
        bool blocks;
    };
    const Case cases[] = {
        {"n 1, chance 5: 1 below 2", 5, 0, 1, true},
        {"n 1, chance 5: 2 fails", 5, 0, 2, false},
        {"n 2, chance 5: 2 fails", 5, 1, 2, false},
        {"n 3, chance 5: 4 below 5", 5, 2, 4, true},
        {"n 3, chance 5: 5 fails", 5, 2, 5, false},
        {"n 5, chance 5: 5 fails", 5, 4, 5, false},
        {"n 6, chance 5: 6 below 7", 5, 5, 6, true},
        {"n 6, chance 5: 7 fails", 5, 5, 7, false},
        {"n 200, chance 4: 5 below 6", 4, 199, 5, true},
        {"n 255 stays, chance 4: 6 fails", 4, 255, 6, false},
        {"n 1, chance 4: 1 below 2", 4, 0, 1, true},
        {"n 1, chance 4: 2 fails", 4, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = EnemyTarget(0);
        e.blockChance = c.blockChance;
        e.blockCounter = c.before;
        gBattle.monBlockCounter = 9;
        gBattle.justBlocked = 0;
        ScriptRandom({c.draw});
        EXPECT_EQ(e.TryBlockHit(0), c.blocks ? 1u : 0u);
        const uint8_t counted = c.before == 255 ? 255 : uint8_t(c.before + 1);
        EXPECT_EQ(e.blockCounter, c.blocks ? 0 : counted);
        EXPECT_EQ(gBattle.monBlockCounter, 9);
        EXPECT_EQ(gBattle.justBlocked, c.blocks ? 1 : 0);
        EXPECT_EQ(e.state & kStateBlocking, c.blocks ? kStateBlocking : 0u);
    }
    // Just blocked: the next test gives none, counts nothing and clears the
    // mark.
    Fresh();
    MonRole& e = EnemyTarget(0);
    e.blockChance = 9;
    e.blockCounter = 8;
    gBattle.justBlocked = 1;
    ScriptRandom({0});
    EXPECT_EQ(e.TryBlockHit(0), 0u);
    EXPECT_EQ(e.blockCounter, 8);
    EXPECT_EQ(gBattle.justBlocked, 0);
}

// The ward of skill 57 (a role with its special 0x40) keeps off the kinds of
// its level, skill value / 20, the levels past 5 warding as 5: level 0
// sleep, seal and spread; 1 adds stun and poison; 2 confusion, burn and
// 0x2000; 3 freeze, stone and slow; 4 weakness and doom; 5 every kind.
TEST_F(ResolvePinTest, TheWardKeepsOffTheKindsOfEachLevel) {
    struct Case {
        uint16_t value;
        uint16_t ailment;
        bool wards;
    };
    const Case cases[] = {
        {0, 0x8, true},     {0, 0x80, true},    {0, 0x1000, true},  {19, 0x1, false},  {19, 0x40, false},
        {20, 0x1, true},    {20, 0x40, true},   {20, 0x20, false},  {39, 0x100, false}, {40, 0x20, true},
        {40, 0x100, true},  {40, 0x2000, true}, {40, 0x2, false},   {59, 0x4, false},  {60, 0x2, true},
        {60, 0x4, true},    {60, 0x10, true},   {60, 0x200, false}, {79, 0x400, false}, {80, 0x200, true},
        {80, 0x400, true},  {80, 0x800, false}, {80, 0x8000, false}, {99, 0x4000, false}, {100, 0x800, true},
        {100, 0x8000, true}, {100, 0x4000, true}, {119, 0x8000, true}, {120, 0x8000, true}, {2000, 0x8000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill value " << c.value << ", ailment 0x" << std::hex << c.ailment);
        Fresh();
        ManRole& m = PartyTarget(0);
        m.statusDword = 0x40;
        m.skillValue = c.value;  // no treasure of 57: the value selected last
        EXPECT_EQ(resolve::WardsOffAilment(m, c.ailment), c.wards ? 1u : 0u);
        m.statusDword = 0;
        EXPECT_EQ(resolve::WardsOffAilment(m, c.ailment), 0u);  // no ward without its special
    }
}

// The ward's use adds 5 to the treasure's growth first, and the level is
// read after it: 15 of 100 wards as 20.
TEST_F(ResolvePinTest, TheWardGrowsBeforeItIsRead) {
    struct Case {
        int before;
        uint16_t ailment;
        bool wards;
        int after;
    };
    const Case cases[] = {{14, 0x1, false, 19}, {15, 0x1, true, 20}, {95, 0x8000, true, 100}, {94, 0x8000, false, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Fresh();
        FreeFameLists();
        ManRole& m = PartyTarget(0);
        m.statusDword = 0x40;
        m.treasureId[0] = 701;
        m.treasure[0].w[kObjAltWord] = 57;
        m.treasure[0].w[kObjGrowthMax] = 100;
        SetCountPercent(&gFameList3, 701, 100, c.before);
        EXPECT_EQ(resolve::WardsOffAilment(m, c.ailment), c.wards ? 1u : 0u);
        EXPECT_EQ(GetListValue(&gFameList3, 701), c.after);
        EXPECT_EQ(m.skillValue, c.after);
    }
}

}  // namespace
