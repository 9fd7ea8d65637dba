// The chained attack starts at its prompt: a strike left standing by the
// same member's command before it (the command changed, the actor did not)
// is dropped on the chain's first frame, which strikes nothing.
#include "battle/hud/hud_state.h"
#include "tests/battle/action/perform_rows_fixture.h"

namespace {

using ChainStartPins = ChainPromptTest;

TEST_F(ChainStartPins, ALeftoverStrikeIsDroppedOnTheFirstFrame) {
    ManRole& m = MemberOn(26);
    gFakes[kFakeAttack].amount = 10;
    gAction.commandActor = kFirstManId;
    gAction.commandFrames = 0;
    gAction.firstFrameDone = 1;
    gAction.chainStriking = 1;
    EXPECT_EQ(PartyFrame(0, 0), 0);
    EXPECT_EQ(gFakes[kFakeAttack].calls, 0);
    EXPECT_EQ(gAction.chainStriking, 0u);
    EXPECT_EQ(gMonRoles[0].MonLife(), 300u);
    EXPECT_EQ(m.command, 26);
}

}  // namespace
