// The draw order while a role acts: the roles by depth (their y), then the
// actor taken out and drawn right after its target (or last when its target
// lies higher up), its own side's roles above it drawn first; nothing moves
// for a whole-side action, a held front, a role with no target or a target
// not in the battle.
#include <string>
#include <vector>

#include "battle/battle_frame.h"
#include "battle/turn/attack_order.h"
#include "tests/battle/role/role_fixture.h"

namespace {

using ActorFrontPins = RoleTest;

TEST_F(ActorFrontPins, TheActorIsDrawnOverItsTarget) {
    const struct {
        const char* what;
        int actor;
        int16_t target;
        uint8_t aimsParty;  // the action aims at the party (the turn's command set words)
        uint8_t wholeSide, hold;
        std::vector<int> order;
    } cases[] = {
        {"member on the lowest enemy", 20, 2, 0, 0, 0, {0, 1, 21, 2, 20}},
        {"member on the highest enemy", 21, 0, 0, 0, 0, {20, 0, 1, 2, 21}},
        {"member on an enemy between", 20, 1, 0, 0, 0, {0, 1, 20, 21, 2}},
        {"enemy on a lower member", 0, 1, 1, 0, 0, {20, 1, 21, 0, 2}},
        {"enemy on a higher member", 2, 0, 1, 0, 0, {0, 1, 20, 21, 2}},
        {"enemy on its own side", 1, 2, 0, 0, 0, {0, 20, 21, 2, 1}},
        {"member on its own side", 20, 1, 1, 0, 0, {0, 1, 21, 20, 2}},
        {"member healing a higher member", 21, 0, 1, 0, 0, {0, 20, 1, 2, 21}},
        {"whole side", 20, 2, 0, 1, 0, {0, 20, 1, 21, 2}},
        {"front held", 20, 2, 0, 0, 1, {0, 20, 1, 21, 2}},
        {"no target", 20, -1, 0, 0, 0, {0, 20, 1, 21, 2}},
        {"a target not in the battle", 20, 3, 0, 0, 0, {0, 20, 1, 21, 2}},
        {"a member target not in the battle", 0, 2, 1, 0, 0, {0, 20, 1, 21, 2}},
        {"nobody acting", -1, 2, 0, 0, 0, {0, 20, 1, 21, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        // Enemies at depths 100, 200, 300; members at 150 and 250.
        for (int i = 0; i < 3; ++i) Enemy(i).SetRolePos(int16_t(100 + 10 * i), int16_t(100 * (i + 1)));
        Member(0, 0).SetRolePos(500, 150);
        Member(1, 1).SetRolePos(520, 250);
        gCurRole = EmptyOrderEntry();
        gCurRole.id = c.actor;
        gCurRole.wholeSide = c.wholeSide;
        if (c.actor >= kFirstManId)
            gCurRole.manCommandSet = c.aimsParty;
        else
            gCurRole.monCommandSet = c.aimsParty ? 0 : 1;
        gFrontHold = c.hold;
        if (c.actor >= 0) RoleById(c.actor)->target = c.target;
        CollectActorPositions();
        SortDrawOrder();
        BringActorsToFront();
        EXPECT_EQ(std::vector<int>(gArrangeOrder, gArrangeOrder + 6), [&] {
            std::vector<int> o = c.order;
            o.push_back(-1);
            return o;
        }());
        gFrontHold = 0;
    }
}

}  // namespace
