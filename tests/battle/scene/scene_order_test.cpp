// Loading a scene orders the roles by where they stand now: the depths an
// earlier fight left behind play no part in the draw order.
#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "tests/battle/script/script_op_fixture.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, ASceneOrdersItsRolesByTheirPlacesNotOldDepths) {
    ASSERT_TRUE(WriteScenes(install_.Path(), {{1, {EnemiesAt(kSlime, {{100, 150}, {150, 170}, {200, 190}})}}}));
    // Depths from an earlier fight: the other way round.
    for (int i = 0; i < 30; ++i) gFrame.position[i] = 1000 - 10 * i;
    LoadBattleScene(1);
    ASSERT_EQ(gBattleMonCount, 3u);
    EXPECT_EQ(std::vector<int>(gArrangeOrder, gArrangeOrder + 5), (std::vector<int>{0, 1, 2, 20, -1}));
    EXPECT_EQ(std::vector<int>(gFrame.position, gFrame.position + 4), (std::vector<int>{150, 170, 190, 0}));
}

}  // namespace
}  // namespace script_ops
