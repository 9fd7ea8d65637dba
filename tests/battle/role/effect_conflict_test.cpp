// The conflicts between effects, every ailment kind against every effect
// already on the role, and the assists against the effects that bar them.
#include "tests/battle/role/rules_fixture.h"

namespace {

using battle_rules::Ailment;
using battle_rules::Assist;
using battle_rules::NodeOf;

constexpr uint16_t kKinds[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x1000};

// For each ailment on the role, the new kinds it refuses and the kind it
// cures instead (the cure ends the old ailment and the new one takes no
// hold); every other kind takes hold beside it.
TEST_F(EdgeTest, EveryAilmentAgainstEveryKind) {
    struct Row {
        uint16_t present;
        uint16_t refused;
        uint16_t cured;
    };
    const Row rows[] = {
        {0x40, 0x1000, 0x100},                            // poison: burn cures it
        {0x1000, 0x4, 0x40},                              // spreading: poison cures it
        {0x2, 0x1 | 0x20 | 0x100 | 0x200 | 0x400, 0x4},   // freeze: stone cures it
        {0x100, 0x40, 0x2},                               // burn: freeze cures it
        {0x4, 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400, 0x1000},  // stone
        {0x8, 0x1 | 0x2 | 0x4 | 0x20, 0},                 // sleep
        {0x200, 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x200, 0},  // weakening
        {0x1, 0x2 | 0x4 | 0x20 | 0x200, 0},               // stun
        {0x20, 0, 0},                                     // confusion
        {0x10, 0, 0},                                     // slow
        {0x80, 0, 0},                                     // seal
        {0x400, 0, 0},                                    // doom
    };
    for (const Row& row : rows) {
        for (uint16_t k : kKinds) {
            SCOPED_TRACE(testing::Message() << std::hex << "0x" << k << " on 0x" << row.present);
            Fresh();
            MonRole& e = Foe();
            ActionRecord first = Ailment(row.present, 5);
            ASSERT_EQ(e.ApplyAilment(&first), 1u);
            ActionRecord next = Ailment(k, 5);
            const bool refused = (row.refused & k) != 0, cured = (row.cured & k) != 0;
            EXPECT_EQ(e.ApplyAilment(&next), refused || cured ? 0u : 1u);
            EXPECT_EQ(NodeOf(e, row.present) != nullptr, !cured);
            if (k != row.present) {
                EXPECT_EQ(NodeOf(e, k) != nullptr, !refused && !cured);
            }
        }
    }
}

// The assists an effect bars: poison, spreading, burn and sleep bar
// invisibility; freeze, confusion and the revealed status bar invisibility
// and resist-all; stone and the weakening bar every assist; resist-all lets
// through only the rises and falls of attack, defence and speed.
TEST_F(EdgeTest, TheAssistsAnEffectBars) {
    enum Set { kNothing, kAilmentOn, kResistAll, kRevealed };
    struct Row {
        const char* what;
        Set set;
        uint16_t ailment;
        bool attackUp, defenceDown, shield, invisible, metalUp, dispel;  // taken
    };
    const Row rows[] = {
        {"nothing", kNothing, 0, true, true, true, true, true, true},
        {"poison", kAilmentOn, 0x40, true, true, true, false, true, true},
        {"spreading", kAilmentOn, 0x1000, true, true, true, false, true, true},
        {"freeze", kAilmentOn, 0x2, true, true, true, false, true, true},
        {"burn", kAilmentOn, 0x100, true, true, true, false, true, true},
        {"sleep", kAilmentOn, 0x8, true, true, true, false, true, true},
        {"confusion", kAilmentOn, 0x20, true, true, true, false, true, true},
        {"stone", kAilmentOn, 0x4, false, false, false, false, false, false},
        {"weakening", kAilmentOn, 0x200, false, false, false, false, false, false},
        {"stun", kAilmentOn, 0x1, true, true, true, true, true, true},
        {"resist all", kResistAll, 0, true, true, false, false, false, false},
        {"revealed", kRevealed, 0, true, true, true, false, true, true},
    };
    const uint32_t masks[] = {0x80000000u, 0x80000, 0x2000000, 0x10000000, 0x1000000, 0x10000};
    for (const Row& row : rows) {
        const bool taken[] = {row.attackUp, row.defenceDown, row.shield, row.invisible, row.metalUp, row.dispel};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << row.what << ": mask 0x" << std::hex << masks[i]);
            Fresh();
            MonRole& e = Foe();
            if (row.set == kAilmentOn) {
                ActionRecord a = Ailment(row.ailment, 5);
                ASSERT_EQ(e.ApplyAilment(&a), 1u);
            } else if (row.set == kResistAll) {
                ActionRecord a = Assist(0x4000000, 3);
                ASSERT_EQ(e.ApplyAssistEffect(&a), 1u);
            } else if (row.set == kRevealed) {
                e.status |= kStatusRevealed;
            }
            ActionRecord a = Assist(masks[i], 5);
            EXPECT_EQ(e.ApplyAssistEffect(&a), taken[i] ? 1u : 0u);
            if (masks[i] != 0x10000) {
                EXPECT_EQ(NodeOf(e, masks[i]) != nullptr, taken[i]);
            }
        }
    }
}

}  // namespace
