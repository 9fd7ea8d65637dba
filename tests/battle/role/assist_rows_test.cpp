// Every assist kind's row: the effect and status bits it sets, the party
// icon of its node, the message it starts with on each side and in each
// name form, and what its end undoes and says.
#include <string>
#include <vector>

#include "battle/role/effect_texts.h"
#include "battle/turn/attack_order.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

using battle_rules::Assist;
using battle_rules::NodeOf;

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

constexpr uint32_t kRise = 0x42000002, kStart = 0x40000002, kEnd = 0x41000002, kEndBanner = 0x81000002;
enum Zero { kNone = 0, kAttack = 1, kDefence = 2, kSpeed = 4 };

struct Row {
    const char* what;
    uint32_t mask;
    uint32_t effect;
    uint16_t status;
    uint16_t icon;  // a party role's node
    const char* text;
    uint32_t flags;
    bool partyOnly;  // the start is told for the party side only
    bool whole;      // the start takes the whole-side form
    const char* endText;
    uint32_t endFlags;
    int zeroes;  // the amounts the end sets to 0
};

const Row kRows[] = {
    {"defence down", 0x80000, kEffectDefenceDown, 0, 18, effect_text::kDefenceDown, kRise, false, true,
     effect_text::kEndDefenceDown, kEnd, kDefence},
    {"speed down", 0x100000, kEffectSpeedDown, 0, 19, effect_text::kSpeedDown, kRise, false, true,
     effect_text::kEndSpeedDown, kEnd, kSpeed},
    {"attack down", 0x8000000, kEffectAttackDown, 0, 17, effect_text::kAttackDown, kRise, false, true,
     effect_text::kEndAttackDown, kEnd, kAttack},
    {"defence up", 0x20000000, kEffectDefenceUp, 0, 15, effect_text::kDefenceUp, kRise, false, true,
     effect_text::kEndDefenceUp, kEnd, kDefence},
    {"speed up", 0x40000000, kEffectSpeedUp, 0, 16, effect_text::kSpeedUp, kRise, false, true,
     effect_text::kEndSpeedUp, kEnd, kSpeed},
    {"attack up", 0x80000000u, kEffectAttackUp, 0, 14, effect_text::kAttackUp, kRise, false, true,
     effect_text::kEndAttackUp, kEnd, kAttack},
    {"shield", 0x2000000, kEffectShield, 0, 0, effect_text::kShieldOn, kStart, true, false, effect_text::kEndShield,
     kEnd, kNone},
    {"transfer", 0x20000, kEffectTransfer, 0, 0, effect_text::kTransferOn, kStart, true, false,
     effect_text::kEndTransfer, kEnd, kDefence},
    {"strong", 0x40000, kEffectStrong, 0, 0, effect_text::kStrongOn, kStart, true, false, effect_text::kEndStrong,
     kEnd, kDefence},
    {"invisible", 0x10000000, 0, kStatusInvisible, 0, effect_text::kInvisibleOn, kStart, true, false,
     effect_text::kEndInvisible, kEnd, kNone},
    {"metal up", 0x1000000, 0, 0, 0, effect_text::kElementUp[0], kStart, false, false, effect_text::kEndElementUp[0],
     kEndBanner, kNone},
    {"wood up", 0x800000, 0, 0, 0, effect_text::kElementUp[1], kStart, false, false, effect_text::kEndElementUp[1],
     kEndBanner, kNone},
    {"water up", 0x400000, 0, 0, 0, effect_text::kElementUp[2], kStart, false, false, effect_text::kEndElementUp[2],
     kEnd, kNone},
    {"fire up", 0x200000, 0, 0, 0, effect_text::kElementUp[3], kStart, false, false, effect_text::kEndElementUp[3],
     kEnd, kNone},
    {"earth up", 0x4000, 0, 0, 0, effect_text::kElementUp[4], kStart, false, false, effect_text::kEndElementUp[4],
     kEnd, kNone},
};

// Each assist on a stunned party member and a stunned enemy, told by name
// and to a whole side: the stun stays beside it (an assist without an
// opposite ends nothing), the enemy's node has no icon, and the end of one
// turn undoes exactly its own bits and amounts with its end message.
TEST_F(EdgeTest, EveryAssistRowOnBothSides) {
    for (const Row& row : kRows) {
        for (int side = 0; side <= 1; ++side) {
            for (int wholeSide = 0; wholeSide <= 1; ++wholeSide) {
                SCOPED_TRACE(testing::Message() << row.what << (side == 1 ? " on the party" : " on an enemy")
                                                << (wholeSide == 1 ? ", whole side" : ""));
                Fresh();
                ClearBattleMessages();
                Role& r = side == 1 ? static_cast<Role&>(Hero()) : static_cast<Role&>(Foe());
                const std::string name = side == 1 ? "Ann" : "Imp";
                r.effectBits = kEffectStun;
                // The running action (here an enemy's) covers the side or not.
                gCurRole = EmptyOrderEntry();
                gCurRole.id = 0;
                gCurRole.wholeSide = wholeSide;
                ActionRecord a = Assist(row.mask, 1);
                ASSERT_EQ(r.ApplyAssistEffect(&a), 1u);
                EXPECT_EQ(r.effectBits, kEffectStun | row.effect);
                EXPECT_EQ(r.status, row.status);
                const EffectNode* n = NodeOf(r, row.mask);
                ASSERT_NE(n, nullptr);
                EXPECT_EQ(n->icon, side == 1 ? row.icon : 0);
                std::vector<std::string> said;
                if (side == 1 || !row.partyOnly) {
                    const char* prefix = side == 1 ? effect_text::kPartyAll : effect_text::kEnemyAll;
                    said.push_back(wholeSide == 1 && row.whole ? std::string(prefix) + row.text
                                                               : "$1" + name + "$0" + row.text);
                }
                EXPECT_EQ(Messages(), said);
                if (!said.empty()) {
                    EXPECT_EQ(MessageFlags(), std::vector<uint32_t>{row.flags});
                }

                ClearBattleMessages();
                gCurRole = EmptyOrderEntry();
                r.attackAmount = r.defenceAmount = r.speedAmount = 33;
                r.TickRoleEffects();
                EXPECT_EQ(r.effects, nullptr);
                EXPECT_EQ(r.effectBits, kEffectStun);
                EXPECT_EQ(r.status, row.mask == 0x10000000 ? uint16_t(kStatusInvisible | kStatusRevealed) : 0);
                EXPECT_EQ(r.attackAmount, (row.zeroes & kAttack) ? 0 : 33);
                EXPECT_EQ(r.defenceAmount, (row.zeroes & kDefence) ? 0 : 33);
                EXPECT_EQ(r.speedAmount, (row.zeroes & kSpeed) ? 0 : 33);
                std::vector<std::string> ended;
                if (side == 1 || row.mask != 0x10000000) ended.push_back("$1" + name + "$0" + row.endText);
                EXPECT_EQ(Messages(), ended);
                if (!ended.empty()) {
                    EXPECT_EQ(MessageFlags(), std::vector<uint32_t>{row.endFlags});
                }
            }
        }
    }
    gCurRole = EmptyOrderEntry();
}

}  // namespace
