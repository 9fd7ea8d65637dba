// Each step draws its role's wait pose: the repeat marker holds the pose's
// frame on a repeated role (its repeat count not 0) while a repeat mode is
// on, and on any role while the repeat display flag is set; without either
// the pose plays on, repeat count or not.
// Drawn at the role's home less the frame's hot point (4, 40); a member
// faces the other way, its frame mirrored about the hot point.
#include <string>

#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

class WaitDrawStepTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        gBattleStart.guardCount = 0;
        gBattleStart.spiritFlags = 0;
        gOpeningSlot = 0x80;
        Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 OV"}});
    }
};

TEST_F(WaitDrawStepTest, TheRepeatMarkerHoldsTheWaitFrame) {
    struct Case {
        uint16_t repeat;
        uint8_t mode;     // gRepeatMode
        uint8_t display;  // gRepeatDisplay
        const char* frames;  // drawn on four steps
    };
    const Case cases[] = {
        {0, 0, 0, "0101"},      {1, 0, 0, "0101"}, {0xFFFF, 0, 0, "0101"}, {1, 1, 0, "0000"},
        {2, 2, 0, "0000"},      {0, 1, 0, "0101"}, {1, 3, 0, "0101"},      {0, 0, 1, "0000"},
        {0xFFFF, 2, 0, "0000"},
    };
    for (const bool enemy : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (enemy ? "enemy" : "member") << " repeat " << c.repeat << " mode "
                                            << int(c.mode) << " display " << int(c.display));
            ResetBattleServices();
            gOpeningSlot = 0x80;
            gRepeatMode = c.mode;
            gRepeatDisplay = c.display;
            Role& r = enemy ? static_cast<Role&>(PlacedEnemy(1, 200, 300)) : PlacedMember(1, 500, 320);
            if (enemy) {
                PlacedMember(0, 500, 250);
            } else {
                PlacedEnemy(0, 100, 300);
            }
            r.acts[kActWait].Clear();
            r.repeatCount = c.repeat;
            Stop = mStop = 1;  // time stands: nothing but the pose moves
            std::string frames;
            int32_t x = -1, y = -1;
            for (int k = 0; k < 4; ++k) {
                DrawRecorder drawn;
                if (enemy) {
                    RunEnemyStep(1);
                } else {
                    RunPartyMemberStep(1);
                }
                for (const DrawCallInfo& d : drawn.Of(1))
                    if ((d.flags & kModeBits) == 0) {
                        frames += char('0' + d.frame);
                        x = d.x;
                        y = d.y;
                    }
            }
            EXPECT_EQ(frames, c.frames);
            EXPECT_EQ(x, enemy ? 200 - 4 : 500 - (20 - 4));
            EXPECT_EQ(y, enemy ? 300 - 40 : 320 - 40);
        }
    }
}

}  // namespace
