// The spirit's target step: besides marking the next standing enemy, the
// mouse pointer moves to the centre of that enemy's wait frame as drawn
// (mirrored when it faces the other way); the plain target step and an
// enemy without a picture leave the pointer where it was.
#include "base/input.h"
#include "battle/battle_frame.h"
#include "battle/input/battle_input.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "tests/battle/input/target_scene_fixture.h"
#include "world/walk/key_state.h"

namespace {

class SpiritTargetPointerTest : public TargetSceneTest {
protected:
    void SetUp() override {
        TargetSceneTest::SetUp();
        gWholeSide = 0;
    }
    void TearDown() override {
        gInput.SetMousePos(0, 0);
        TargetSceneTest::TearDown();
    }
    static std::pair<int, int> Pointer() {
        int32_t x = -1, y = -1;
        gInput.ReadMouse(&x, &y);
        return {x, y};
    }
};

TEST_F(SpiritTargetPointerTest, ThePointerFollowsToTheEnemysCentre) {
    struct Case {
        int menu, facing, sprite, from;
        int pick, x, y;
    };
    const Case cases[] = {
        // To enemy 1 from enemy 0, and round to enemy 0 from enemy 1.
        {kMenuSpiritTarget, 0, kRoleSprite, 1, 2, 306, 180},
        {kMenuSpiritTarget, 1, kRoleSprite, 1, 2, 294, 180},
        {kMenuSpiritTarget, 0, kRoleSprite, 2, 1, 106, 180},
        // The plain target moves no pointer; nor does an enemy with no picture.
        {kMenuTarget, 0, kRoleSprite, 1, 2, 33, 44},
        {kMenuSpiritTarget, 0, 0, 1, 2, 33, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << ", facing " << c.facing << ", sprite set " << c.sprite
                                        << ", from " << c.from);
        fMenu = c.menu;
        gMonRoles[0].facing = uint16_t(c.facing);
        gMonRoles[1].facing = uint16_t(c.facing);
        gMonRoles[1].spriteSet = uint16_t(c.sprite);
        gEnemyPick = c.from;
        gInput.SetMousePos(33, 44);
        BattleNextEntry();
        EXPECT_EQ(gEnemyPick, c.pick);
        EXPECT_EQ(Pointer(), std::make_pair(c.x, c.y));
    }
}

}  // namespace
