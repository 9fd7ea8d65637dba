// The end of each status effect: what it undoes and what it leaves as it
// was.
#include <string>
#include "tests/battle/role/rules_fixture.h"

namespace {

using battle_rules::Ailment;
using battle_rules::Assist;

// Each kind, ended on a party role whose amounts stand at 33, whose hold
// flag, facing, spread counter, fade level and skill bit 0x100 are set and
// whose status has the weakened bit 0x10: the end clears the kind's effect
// bit and exactly what the kind's row names.
TEST_F(EdgeTest, EachEndUndoesItsOwnRow) {
    struct Case {
        const char* what;
        uint32_t kind;
        bool assist;
        int16_t attack, defence, speed;
        uint32_t hold;
        uint16_t status;
        uint32_t facing;
        uint16_t spreadCounter;
        uint32_t skillBits;
        int32_t fade;
        uint32_t state;  // the carrier bit
    };
    const Case cases[] = {
        {"speed up", 0x40000000, true, 33, 33, 0, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"attack up", 0x80000000, true, 0, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"defence up", 0x20000000, true, 33, 0, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"shield", 0x2000000, true, 33, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"attack down", 0x8000000, true, 0, 33, 33, 1, 0x10, 1, 2, 0, 5, 0},
        {"invisible: revealed", 0x10000000, true, 33, 33, 33, 1, 0x490, 1, 2, 0x100, 0, 0},
        {"strong attack", 0x40000, true, 33, 0, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"defence down", 0x80000, true, 33, 0, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"speed down", 0x100000, true, 33, 33, 0, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"damage transfer", 0x20000, true, 33, 0, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"water attack up", 0x400000, true, 33, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"spreading", 0x1000, false, 33, 33, 33, 1, 0x10, 1, 0, 0x100, 5, 0},
        {"carrier", 0x2000, false, 33, 33, 33, 1, 0x10, 1, 0, 0x100, 5, 0},
        {"doom", 0x400, false, 33, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"seal", 0x80, false, 33, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"burn", 0x100, false, 33, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"poison", 0x40, false, 33, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"confusion", 0x20, false, 33, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"weakening", 0x200, false, 33, 33, 33, 1, 0, 0, 2, 0x100, 5, 0},
        {"stun", 0x1, false, 33, 33, 33, 0, 0x10, 1, 2, 0x100, 5, 0},
        {"freeze", 0x2, false, 33, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
        {"stone", 0x4, false, 33, 33, 33, 0, 0x10, 1, 2, 0x100, 5, 0},
        {"sleep", 0x8, false, 33, 33, 33, 0, 0x10, 1, 2, 0x100, 5, 0},
        {"slow", 0x10, false, 33, 33, 33, 1, 0x10, 1, 2, 0x100, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& r = Hero();
        if (c.assist) {
            ActionRecord a = Assist(c.kind, 5);
            ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
        } else {
            ActionRecord a = Ailment(uint16_t(c.kind), 5);
            ASSERT_EQ(r.ApplyAilment(&a), 1u);
        }
        ASSERT_NE(r.effects, nullptr);
        r.attackAmount = r.defenceAmount = r.speedAmount = 33;
        r.holdFlag = 1;
        r.facing = 1;
        r.spreadCounter = 2;
        r.skillBits = 0x100;
        r.fadeLevel = 5;
        r.status |= 0x10;
        r.weakened = 1;
        EXPECT_EQ(r.RemoveRoleEffect(c.kind == 0x2000 ? 0x1000 : c.kind), 1u);
        EXPECT_EQ(r.effects, nullptr);
        EXPECT_EQ(r.effectBits, 0u);
        EXPECT_EQ(r.attackAmount, c.attack);
        EXPECT_EQ(r.defenceAmount, c.defence);
        EXPECT_EQ(r.speedAmount, c.speed);
        EXPECT_EQ(r.holdFlag, c.hold);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.facing, c.facing);
        EXPECT_EQ(r.spreadCounter, c.spreadCounter);
        EXPECT_EQ(r.skillBits, c.skillBits);
        EXPECT_EQ(r.fadeLevel, c.fade);
        EXPECT_EQ(r.state & kStateCarrier, c.state);
        EXPECT_EQ(r.weakened, c.kind == 0x200 ? 0u : 1u);
    }
}

// An effect ends on the tick its turns reach 0, not before.
TEST_F(EdgeTest, AnEffectEndsOnItsLastTurn) {
    struct Case {
        uint32_t kind;
        bool assist;
        uint8_t duration;
    };
    const Case cases[] = {{0x80, false, 1}, {0x80, false, 3}, {0x10, false, 2},
                          {0x80000000, true, 1}, {0x100000, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind 0x" << std::hex << c.kind << std::dec << " for "
                                        << int(c.duration));
        Fresh();
        MonRole& e = Foe();
        ActionRecord a = c.assist ? Assist(c.kind, c.duration) : Ailment(uint16_t(c.kind), c.duration);
        ASSERT_EQ(c.assist ? e.ApplyAssistEffect(&a) : e.ApplyAilment(&a), 1u);
        for (int t = 1; t < c.duration; ++t) {
            e.TickRoleEffects();
            ASSERT_NE(e.effects, nullptr) << "tick " << t;
            EXPECT_EQ(e.effects->turnsLeft, c.duration - t);
        }
        e.TickRoleEffects();
        EXPECT_EQ(e.effects, nullptr);
        EXPECT_EQ(e.effectBits, 0u);
    }
}

// A node that ends between two others leaves them linked and in force.
TEST_F(EdgeTest, AnEndInTheMiddleLeavesTheOthers) {
    MonRole& e = Foe();
    for (uint16_t kind : {uint16_t(0x40), uint16_t(0x10), uint16_t(0x80)}) {
        ActionRecord a = Ailment(kind, kind == 0x10 ? 1 : 3);
        ASSERT_EQ(e.ApplyAilment(&a), 1u);
    }
    e.TickRoleEffects();  // the slow in the middle ends
    EXPECT_EQ(e.effectBits, 0x40u | 0x80u);
    ASSERT_NE(e.effects, nullptr);
    EXPECT_EQ(e.effects->kind, 0x80u);
    ASSERT_NE(e.effects->next, nullptr);
    EXPECT_EQ(e.effects->next->kind, 0x40u);
    EXPECT_EQ(e.effects->next->next, nullptr);
    e.TickRoleEffects();
    EXPECT_EQ(e.effects->turnsLeft, 1);
    EXPECT_EQ(e.effects->next->turnsLeft, 1);
    e.TickRoleEffects();
    EXPECT_EQ(e.effects, nullptr);
    EXPECT_EQ(e.effectBits, 0u);
}

// The end of doom clears the control mark of the member it held (slot 0..2)
// and no other; an enemy's doom clears none.
TEST_F(EdgeTest, TheEndOfDoomClearsOnlyItsMembersMark) {
    struct Case {
        bool enemy;
        int slot;
        uint16_t marks[3];
    };
    const Case cases[] = {{false, 0, {0, 6, 7}}, {false, 2, {5, 6, 0}}, {true, 0, {5, 6, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.enemy ? "enemy " : "member ") << c.slot);
        Fresh();
        gMemberStats[c.slot].stat[5] = 10;
        Role& r = c.enemy ? static_cast<Role&>(Foe()) : static_cast<Role&>(Member(c.slot, c.slot));
        gControlMark[0] = 5;
        gControlMark[1] = 6;
        gControlMark[2] = 7;
        ActionRecord doom = Ailment(0x400, 5);
        ASSERT_EQ(r.ApplyAilment(&doom), 1u);
        r.RemoveRoleEffect(0x400);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(gControlMark[s], c.marks[s]) << s;
    }
}

// A message cut to the role's 64-byte buffer never ends in half a Big5
// character: a role of a 50-byte name whose speed rises says its name and
// "速度$2上", the lead byte of "升" dropped.
TEST_F(EdgeTest, AMessageCutInAWideCharacterDropsItsHalf) {
    const std::string name(50, 'N');
    ManRole& m = Hero();
    m.SetRoleName(name.c_str());
    ActionRecord up = battle_rules::Assist(0x40000000, 5);
    ASSERT_EQ(m.ApplyAssistEffect(&up), 1u);
    ASSERT_NE(gBattleMsgs, nullptr);
    EXPECT_EQ(std::string(gBattleMsgs->text), "$1" + name + "$0\xB3t\xAB\xD7$2\xA4W");
}

}  // namespace
