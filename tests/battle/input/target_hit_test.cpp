// The mouse over the roles' pictures while a target is chosen: the 8 x 8
// square under the pointer against each role's wait frame as it is drawn
// (20 x 40 pixels, its feet 4 pixels from the left edge, mirrored when the
// role faces the other way), the topmost role first, the member itself only
// for magic and items.
#include "battle/battle_frame.h"
#include "battle/input/battle_input.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "battle/turn/targeting.h"
#include "tests/battle/input/mouse_at.h"
#include "tests/battle/input/target_scene_fixture.h"
#include "world/walk/key_state.h"

namespace {

class TargetHitPinTest : public TargetSceneTest {
protected:
    void SetUp() override {
        TargetSceneTest::SetUp();
        // Member 1's frame, drawn mirrored as the party's are: (544, 260)
        // to (564, 300).
        PlacedMember(1, 560, 300);
        fMenu = kMenuTarget;
    }
    static void Unmark() {
        for (int i = 0; i < 2; ++i) {
            gMonRoles[i].highlight = 0;
            gManRoles[i].highlight = 0;
        }
    }
};

// An enemy is hit while the square touches its frame: its edges one pixel
// in and one out on each side, mirrored or not.
TEST_F(TargetHitPinTest, TheEnemysFrameAtItsEdges) {
    struct Case {
        int facing, x, y;
        int hit, ms;
    };
    const Case cases[] = {
        {0, 89, 180, 1, 1},  {0, 88, 180, 0, 9},  {0, 115, 180, 1, 1}, {0, 116, 180, 0, 9},
        {0, 100, 153, 1, 1}, {0, 100, 152, 0, 9}, {0, 100, 199, 1, 1}, {0, 100, 200, 0, 9},
        {0, 300, 180, 1, 2}, {0, 200, 180, 0, 9},
        // Facing the other way the frame lies 16 pixels left of the feet:
        // (84, 160) to (104, 200).
        {1, 77, 180, 1, 1},  {1, 76, 180, 0, 9},  {1, 103, 180, 1, 1}, {1, 104, 180, 0, 9},
        {1, 90, 153, 1, 1},  {1, 90, 200, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " at " << c.x << ", " << c.y);
        gMonRoles[0].facing = uint16_t(c.facing);
        Unmark();
        MS = 9;
        gTargetEnemy = 7;
        Seld = 0;
        mMove = 0;
        EXPECT_EQ(MouseAt(c.x, c.y), c.hit);
        EXPECT_EQ(gBattleInput.mouseOnTarget, c.hit);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(Seld, c.hit);
        EXPECT_EQ(gTargetEnemy, c.hit ? c.ms - 1 : 7);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(gMonRoles[i].highlight, c.hit && i == c.ms - 1 ? 1u : 0u) << i;
        EXPECT_EQ(mMove, 1);  // the mouse moved
    }
}

// Where two enemies overlap the later one (drawn on top) is taken; one out,
// or past the battle's enemies, is never taken.
TEST_F(TargetHitPinTest, OverlappingEnemiesTheTopmostFirst) {
    gMonRoles[1].SetRolePos(110, 200);  // (106, 160) to (126, 200)
    struct Case {
        int out1;
        uint32_t count;
        int x, ms;
    };
    const Case cases[] = {{0, 2, 105, 2}, {0, 2, 95, 1}, {0, 2, 120, 2}, {1, 2, 105, 1},
                          {0, 1, 105, 1}, {1, 2, 120, 9}, {0, 1, 120, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "out " << c.out1 << ", count " << c.count << ", x " << c.x);
        gMonRoles[1].SetOut(uint32_t(c.out1));
        gBattleMonCount = c.count;
        Unmark();
        MS = 9;
        EXPECT_EQ(MouseAt(c.x, 180), c.ms != 9 ? 1 : 0);
        EXPECT_EQ(MS, c.ms);
    }
    gMonRoles[1].SetOut(0);
    gBattleMonCount = 2;
}

// A party action: the members' frames, the later slot first; the member
// itself only for magic (2) and items (3).
TEST_F(TargetHitPinTest, TheMembersFramesForAPartyAction) {
    struct Case {
        int si, x, y;
        int hit, ms;
    };
    const Case cases[] = {
        {1, 544, 280, 1, 2}, {1, 537, 280, 1, 2}, {1, 536, 280, 0, 9}, {1, 563, 280, 1, 2}, {1, 564, 280, 0, 9},
        {1, 550, 253, 1, 2}, {1, 550, 252, 0, 9}, {1, 550, 299, 1, 2}, {1, 550, 300, 0, 9},
        {1, 500, 280, 0, 9},  // the member itself
        {2, 500, 280, 1, 1}, {3, 500, 280, 1, 1}, {4, 500, 280, 0, 9},
        {1, 100, 180, 0, 9},  // an enemy is no party target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.si << " at " << c.x << ", " << c.y);
        gManCommands[0].commandSet = 1;
        si = c.si;
        Unmark();
        MS = 9;
        Seld = 0;
        EXPECT_EQ(MouseAt(c.x, c.y), c.hit);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(Seld, c.hit);
        for (int s = 0; s < 2; ++s) EXPECT_EQ(gManRoles[s].highlight, c.hit && s == c.ms - 1 ? 1u : 0u) << s;
        EXPECT_EQ(gMonRoles[0].highlight, 0u);
    }
}

// Overlapping members: the later slot is taken, the member itself passed
// over for an attack.
TEST_F(TargetHitPinTest, OverlappingMembers) {
    gManRoles[1].SetRolePos(510, 300);  // (494, 260) to (514, 300); member 0 (484, 260) to (504, 300)
    gManCommands[0].commandSet = 1;
    struct Case {
        int sel, si, x, ms;
    };
    const Case cases[] = {{20, 1, 498, 2}, {20, 2, 498, 2}, {21, 1, 498, 1}, {21, 2, 498, 2}, {21, 1, 506, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "member " << c.sel << ", entry " << c.si << ", x " << c.x);
        SEL = c.sel;
        gManCommands[c.sel - 20].commandSet = 1;
        si = c.si;
        Unmark();
        MS = 0;
        EXPECT_EQ(MouseAt(c.x, 280), c.ms != 0 ? 1 : 0);
        EXPECT_EQ(MS, c.ms);
    }
}

// A member is hit where its frame is drawn: the party's frames are drawn
// mirrored, and the mouse finds the member on the columns it covers on the
// screen, not on those of its unmirrored frame.
TEST_F(TargetHitPinTest, AMemberIsHitWhereItsFrameIsDrawn) {
    Fill(kScreenGround);
    gManRoles[1].DrawRoleWait(0);
    int left = -1, right = -1;
    for (int x = 0; x < 640; ++x) {
        if (Pixel(x, 280) != kScreenRed && Pixel(x, 280) != kScreenGreen) continue;
        if (left < 0) left = x;
        right = x;
    }
    ASSERT_GE(left, 0);
    gManCommands[0].commandSet = 1;
    si = 1;
    const struct {
        int x, hit;
    } cases[] = {{left - 7, 1}, {left - 8, 0}, {right, 1}, {right + 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << left << ".." << right << ", mouse at " << c.x);
        Unmark();
        MS = 9;
        EXPECT_EQ(MouseAt(c.x, 280), c.hit);
        EXPECT_EQ(MS, c.hit ? 2 : 9);
    }
}

// The spirit's target is always an enemy, whatever the member's command.
TEST_F(TargetHitPinTest, TheSpiritsTargetIsAnEnemy) {
    fMenu = kMenuSpiritTarget;
    gManCommands[0].commandSet = 1;
    MS = 9;
    EXPECT_EQ(MouseAt(300, 180), 1);
    EXPECT_EQ(MS, 2);
    EXPECT_EQ(gMonRoles[1].highlight, 1u);
    MS = 9;
    EXPECT_EQ(MouseAt(550, 280), 0);
    EXPECT_EQ(MS, 9);
}

}  // namespace
