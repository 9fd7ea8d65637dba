// An escape action asks to leave the fight only for a party slot there is
// whose action carries the escape bit (11); any other asks nothing: no
// leave, no message, no sound, time and menus as they were. A party that
// leaves counts the enemies it leaves.
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class TryRetreatStepTest : public NoGuardsTest<TickingRoleTest> {};

TEST_F(TryRetreatStepTest, OnlyAnEscapeActionOfAPartySlotAsksToLeave) {
    struct Case {
        const char* what;
        int slot;
        uint32_t flags;  // of every member's action
        bool leaves;
        int enemies = 2;  // counted when the party leaves
    };
    const Case cases[] = {
        {"slot 0 escapes", 0, 0x800, true},
        {"slot 0 escapes from three enemies", 0, 0x800, true, 3},
        {"the last slot escapes", 2, 0x800, true},
        {"no escape bit", 1, 0x400 | 0x1000, false},
        {"past the party", 3, 0x800, false},
        {"before the party", -1, 0x800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        for (int s = 0; s < 4; ++s) Member(s, s).action.flags = c.flags;
        gBattleManCount = 3;
        for (int i = 0; i < c.enemies; ++i) Enemy(i);
        gLeaveBattle = 0;
        MsDCount = 0;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = 21;
        SEL = 22;
        fMenu = 5;
        Stop = mStop = 0;
        SoundRecorder heard;
        TryRetreat(c.slot);
        EXPECT_EQ(gLeaveBattle, c.leaves ? 1u : 0u);
        EXPECT_EQ(MsDCount, c.leaves ? c.enemies : 0);
        EXPECT_EQ(gCurRole.id, c.leaves ? -1 : 21);
        EXPECT_EQ(SEL, c.leaves ? 0 : 22);
        EXPECT_EQ(fMenu, c.leaves ? 0 : 5);
        EXPECT_EQ(Stop, c.leaves ? 1 : 0);
        EXPECT_EQ(mStop, c.leaves ? 1 : 0);
        EXPECT_TRUE(heard.sounds.empty());
        EXPECT_EQ(gBattleMsgs, nullptr);
        SEL = 0;
        fMenu = 0;
    }
}

}  // namespace
