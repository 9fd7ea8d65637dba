// Releasing the second layer also drops the mark its last pass raised: a
// performer asking afterwards does not see the hit again.
#include <gtest/gtest.h>

#include "battle/effects/effect_layers.h"
#include "tests/battle/role/enemy_fixture.h"

namespace {

constexpr int kMarkAct = 7;  // one frame that raises mark 0x2 and keeps going

class LayerMarkReleaseTest : public EnemyTest {};

TEST_F(LayerMarkReleaseTest, TheReleaseDropsTheLastPassMark) {
    Pack("all_char.act", {{kMarkAct, Entry({{0, "SD 0 PA 0 AT 2 ED PA 1 OV"}})}});
    ASSERT_EQ(AddSecondLayerMagic(kMarkAct, 0, 300, 200, 0), 1);
    DrawSecondLayerMagic();
    ASSERT_EQ(GetSecondLayerMark(), 2);
    ASSERT_EQ(IsSecondLayerMagicEmpty(), 0);
    FreeSecondLayerMagic();
    EXPECT_EQ(IsSecondLayerMagicEmpty(), 1);
    EXPECT_EQ(GetSecondLayerMark(), 0);
}

}  // namespace
