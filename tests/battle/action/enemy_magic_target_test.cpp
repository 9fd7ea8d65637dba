// An enemy's one-target magic on the party whose target is out, or is no
// party role at all, turns on its first frame to the first party role that
// stands, is not marked as a target and is not the spirit; a whole-side
// magic, or magic on its own side, keeps its target.
#include "battle/action/performers.h"
#include "tests/battle/action/action_fixture.h"

namespace {

class EnemyMagicTargetTest : public ActionTest {};

TEST_F(EnemyMagicTargetTest, AOneTargetMagicTurnsFromAnOutTarget) {
    struct Case {
        const char* what;
        int target;
        int ownSide, whole;
        int outMask;  // party slots out (enemies for its own side)
        int after;    // the enemy's action target after the first frame
        int32_t count;
    };
    // Four members; slot 1 is marked as a target, slot 2 is the spirit.
    const Case cases[] = {
        {"past the party: the first free", 4, 0, 0, 0, 0, 1},
        {"on nobody: the first free", -1, 0, 0, 0, 0, 1},
        {"slot 0 out: slot 3", 0, 0, 0, 0x1, 3, 1},
        {"every free slot out: kept", 0, 0, 0, 0x9, 0, 1},
        {"standing: kept", 3, 0, 0, 0, 3, 1},
        {"a whole side: kept", 0, 0, 1, 0x1, 0, 1},
        {"its own side: kept", 1, 1, 0, 0x2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        for (int s = 0; s < 4; ++s) {
            ManRole& m = Party(s, s);
            if (!c.ownSide && (c.outMask & (1 << s))) m.SetOut(1);
        }
        gManRoles[1].SetRoleTargetFlag(1);
        gManRoles[2].spirit = 1;
        MonRole& e = Enemy(0);
        for (int i = 1; i < 3; ++i) {
            MonRole& x = Enemy(i);
            if (c.ownSide && (c.outMask & (1 << i))) x.SetOut(1);
        }
        Turn(0, c.ownSide, c.whole);
        e.BeginRoleAction(int16_t(c.target));
        e.SetCommand(2);
        gActionFlags = 0;
        EXPECT_EQ(ApplyEnemyCommand(0, c.target), 0);
        EXPECT_EQ(e.GetActionTarget(), c.after);
        if (!c.whole) {
            EXPECT_EQ(ALk1, c.count);
        }
        EXPECT_NE(gActionFlags & kActionRunning, 0u);
    }
}

}  // namespace
