// Damage and healing at their bounds: one below, at and one past the life
// left, the maximum, the extra pool, and a party role without its record.
#include "tests/battle/manrole/resolve_fixture.h"

namespace {

// A party member of life maximum 500: a hit one below its life leaves 1, a
// hit of its life or more leaves 0 and defeats it; a heal stops at the
// maximum; a member at 0 healed stands again. Spirit and stamina (maximum
// 100) are added, held within 0 and their maximum.
TEST_F(ResolvePinTest, APartyMembersLifeAtItsBounds) {
    struct Case {
        const char* what;
        int16_t life, spirit, stamina;
        int32_t amount;
        int16_t spiritAmount, staminaAmount;
        int16_t lifeAfter, spiritAfter, staminaAfter;
        uint32_t defeated;
    };
    const Case cases[] = {
        {"499 of 500", 500, 50, 50, 499, 0, 0, 1, 50, 50, 0},
        {"500 of 500", 500, 50, 50, 500, 0, 0, 0, 50, 50, 1},
        {"501 of 500", 500, 50, 50, 501, 0, 0, 0, 50, 50, 1},
        {"a heal to the maximum", 1, 50, 50, -499, 0, 0, 500, 50, 50, 0},
        {"a heal past it", 1, 50, 50, -500, 0, 0, 500, 50, 50, 0},
        {"nothing at 0 defeats again", 0, 50, 50, 0, 0, 0, 0, 50, 50, 1},
        {"a heal at 0 stands again", 0, 50, 50, -10, 0, 0, 10, 50, 50, 0},
        {"spirit to its maximum", 500, 98, 50, 0, 2, 0, 500, 100, 50, 0},
        {"spirit past its maximum", 500, 98, 50, 0, 3, 0, 500, 100, 50, 0},
        {"stamina to 0", 500, 50, 3, 0, 0, -3, 500, 50, 0, 0},
        {"stamina past 0", 500, 50, 3, 0, 0, -4, 500, 50, 0, 0},
        {"spirit and stamina less 1", 500, 50, 50, 0, -1, -1, 500, 49, 49, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Member(0, 0, 500, 100, 100);
        gMemberStats[0].gauge[0] = c.life;
        gMemberStats[0].gauge[1] = c.spirit;
        gMemberStats[0].gauge[2] = c.stamina;
        EXPECT_EQ(m.DamageRole(c.amount, c.spiritAmount, c.staminaAmount), c.defeated);
        EXPECT_EQ(gMemberStats[0].gauge[0], c.lifeAfter);
        EXPECT_EQ(gMemberStats[0].gauge[1], c.spiritAfter);
        EXPECT_EQ(gMemberStats[0].gauge[2], c.staminaAfter);
        EXPECT_EQ(m.defeated, c.defeated);
    }
    // A party role without its member record takes nothing.
    Fresh();
    ManRole& m = Member(0, 0, 500);
    m.baseStats = nullptr;
    EXPECT_EQ(m.DamageRole(10000, -5, -5), 0u);
    EXPECT_EQ(m.defeated, 0u);
    EXPECT_EQ(gMemberStats[0].gauge[0], 500);
}

// An enemy of life maximum 300: a hit one below its life leaves 1 and
// counts for its reaction (code 1: below a third of its life); at its life
// or past it, it is defeated with a display 1..10 of its own. The extra
// pool takes a hit first: one below it leaves 1 in the pool, at it the pool
// and the life are gone.
TEST_F(ResolvePinTest, AnEnemysLifeAndPoolAtTheirBounds) {
    struct Case {
        const char* what;
        uint32_t life;
        int32_t pool;
        int32_t amount;
        uint32_t lifeAfter;
        int32_t poolAfter;
        uint32_t defeated;
        bool reacts;
    };
    const Case cases[] = {
        {"299 of 300", 300, 0, 299, 1, 0, 0, true},
        {"200 of 300 leaves a third", 300, 0, 200, 100, 0, 0, false},
        {"201 of 300 leaves less", 300, 0, 201, 99, 0, 0, true},
        {"300 of 300", 300, 0, 300, 0, 0, 1, false},
        {"301 of 300", 300, 0, 301, 0, 0, 1, false},
        {"a heal past the maximum", 100, 0, -201, 300, 0, 0, false},
        {"the pool: 49 of 50", 300, 50, 49, 300, 1, 0, false},
        {"the pool: 50 of 50", 300, 50, 50, 0, 0, 1, false},
        {"the pool above the maximum is held at it", 300, 400, 1, 300, 300, 0, false},
        {"a pool heal stops at the maximum", 300, 250, -100, 300, 300, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = Enemy(0, 300);
        e.SetMonLife(c.life);
        e.extraLife = c.pool;
        SetObjWordAt(e.objRecord, mon::kTrigger, 1);
        ScriptRandom({4});
        EXPECT_EQ(e.DamageRole(c.amount, 0, 0), c.defeated);
        EXPECT_EQ(e.MonLife(), c.lifeAfter);
        EXPECT_EQ(e.extraLife, c.poolAfter);
        EXPECT_EQ(e.defeated, c.defeated);
        EXPECT_EQ(e.defeatEffect, c.defeated == 1 ? 5 : 0);
        EXPECT_EQ((e.state & kStateTriggerFired) != 0, c.reacts);
    }
}

}  // namespace
