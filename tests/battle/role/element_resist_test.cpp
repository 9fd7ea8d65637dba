// The element-resistance assist: it raises its element's percentage by up to
// 50 (never past 100, never lowering one above it), books what it added in
// its node, says so, and at its end takes exactly that back and says so.
// A second cast on the same element refreshes the node and adds again.
#include <string>
#include <vector>

#include "battle/role/effect_texts.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) texts.emplace_back(m->text);
    return texts;
}

std::vector<uint32_t> MessageFlags() {
    std::vector<uint32_t> flags;
    for (const BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) flags.push_back(m->flags);
    return flags;
}

constexpr uint32_t kRise = 0x42000002, kEnd = 0x41000002;

ActionRecord Resist(uint16_t element, uint8_t duration, uint32_t mask = 0) {
    ActionRecord a = battle_rules::Assist(mask, duration);
    a.flags = 0x8;
    a.word28 = element;
    return a;
}

int EffectCount(const Role& r) {
    int n = 0;
    for (const EffectNode* p = r.effects; p != nullptr; p = p->next) ++n;
    return n;
}

class ElementResistPins : public EdgeTest {};

TEST_F(ElementResistPins, RaisesBooksAndTakesBackItsElement) {
    struct Case {
        uint16_t element;
        int8_t before;
        int after;
    };
    const Case cases[] = {
        {1, 20, 70}, {2, 0, 50}, {3, 49, 99}, {4, 50, 100}, {5, 51, 100},
        {1, 100, 100}, {2, 110, 110}, {3, -30, 20}, {5, -128, -78},
    };
    for (int side = 0; side <= 1; ++side)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "element " << c.element << " from " << int(c.before)
                                            << (side == 1 ? " (party)" : " (enemy)"));
            Fresh();
            gWholeSide = 0;
            Role& r = side == 1 ? static_cast<Role&>(Hero()) : static_cast<Role&>(Foe());
            const std::string name = side == 1 ? "$1Ann$0" : "$1Imp$0";
            const int e = c.element - 1;
            for (int i = 0; i < 5; ++i) r.SetElementPercent(i, int8_t(i == e ? c.before : 7));
            const ActionRecord a = Resist(c.element, 1);
            ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
            for (int i = 0; i < 5; ++i) EXPECT_EQ(r.ElementPercent(i), i == e ? c.after : 7) << i;
            ASSERT_EQ(EffectCount(r), 1);
            EXPECT_EQ(r.effects->element, c.element);
            EXPECT_EQ(r.effects->elementAdded, c.after - c.before);
            EXPECT_EQ(r.effects->turnsLeft, 1);
            EXPECT_EQ(r.effectBits, 0u);
            EXPECT_EQ(Messages(), std::vector<std::string>{name + effect_text::kResist[e]});
            EXPECT_EQ(MessageFlags(), std::vector<uint32_t>{kRise});

            ClearBattleMessages();
            r.TickRoleEffects();
            EXPECT_EQ(r.effects, nullptr);
            for (int i = 0; i < 5; ++i) EXPECT_EQ(r.ElementPercent(i), i == e ? c.before : 7) << i;
            EXPECT_EQ(Messages(), std::vector<std::string>{name + effect_text::kEndResist[e]});
            EXPECT_EQ(MessageFlags(), std::vector<uint32_t>{kEnd});
        }
}

// A second cast on the element refreshes the same node and adds what still
// fits; a cast on another element makes its own node. The end takes back
// what each node added, clamped to the percentage's range.
TEST_F(ElementResistPins, ARefreshAddsToTheSameNodeAndTheEndClamps) {
    ManRole& r = Hero();
    gWholeSide = 0;
    for (int i = 0; i < 5; ++i) r.SetElementPercent(i, 10);
    ActionRecord a = Resist(2, 3);
    ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
    EXPECT_EQ(r.ElementPercent(1), 60);
    a = Resist(2, 1);
    ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
    EXPECT_EQ(r.ElementPercent(1), 100);
    ASSERT_EQ(EffectCount(r), 1);
    EXPECT_EQ(r.effects->elementAdded, 90);
    EXPECT_EQ(r.effects->turnsLeft, 1);
    EXPECT_EQ(r.effects->initialTurns, 3);
    a = Resist(4, 1);
    ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
    ASSERT_EQ(EffectCount(r), 2);
    EXPECT_EQ(r.effects->next->element, 4);
    EXPECT_EQ(r.ElementPercent(3), 60);
    r.SetElementPercent(1, -100);  // -100 - 90 clamps to -128
    r.SetElementPercent(3, 127);   // 127 - 50
    ClearBattleMessages();
    r.TickRoleEffects();
    EXPECT_EQ(r.effects, nullptr);
    EXPECT_EQ(r.ElementPercent(1), -128);
    EXPECT_EQ(r.ElementPercent(3), 77);
    EXPECT_EQ(Messages(), (std::vector<std::string>{std::string("$1Ann$0") + effect_text::kEndResist[1],
                                                    std::string("$1Ann$0") + effect_text::kEndResist[3]}));
}

// Without the resistance flag, or with an element outside 1..5, an assist
// with a mask is only its own kind; without a mask either, nothing is made.
TEST_F(ElementResistPins, NoElementNoResistance) {
    struct Case {
        const char* what;
        uint32_t flags;
        uint16_t element;
        uint32_t mask;
        uint32_t result;
        int nodes;
    };
    const Case cases[] = {
        {"no flag, no mask", 0, 3, 0, 0, 0},
        {"no flag, defence up", 0, 3, 0x20000000, 1, 1},
        {"element 0, defence up", 0x8, 0, 0x20000000, 1, 1},
        {"element 6, defence up", 0x8, 6, 0x20000000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& r = Hero();
        for (int i = 0; i < 5; ++i) r.SetElementPercent(i, 10);
        ActionRecord a = battle_rules::Assist(c.mask, 2);
        a.flags = c.flags;
        a.word28 = c.element;
        EXPECT_EQ(r.ApplyAssistEffect(&a), c.result);
        EXPECT_EQ(EffectCount(r), c.nodes);
        if (c.nodes == 1) {
            EXPECT_EQ(r.effects->element, 0);
            EXPECT_EQ(r.effects->elementAdded, 0);
        }
        for (int i = 0; i < 5; ++i) EXPECT_EQ(r.ElementPercent(i), 10) << i;
    }
}

}  // namespace
