// The party's retreat that succeeds says so once, at (280, 10) for 30
// frames, as a centred strip.
#include <string>

#include "battle/screen/battle_messages.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_texts.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_frame.h"

namespace {

class RetreatPinsTest : public NoGuardsTest<RoleTest> {
protected:
    // Clearing the messages here and in TearDown keeps the list empty at the start, so the search
    // below counts only this test's messages.
    void SetUp() override {
        NoGuardsTest<RoleTest>::SetUp();
        ClearBattleMessages();
        gOpeningSlot = 0x80;
    }
    void TearDown() override {
        ClearBattleMessages();
        NoGuardsTest<RoleTest>::TearDown();
    }
};

TEST_F(RetreatPinsTest, ASuccessfulRetreatSaysSoAt280And10) {
    ManRole& a = Member(0, 0);
    ManRole& b = Member(1, 1);
    // Both members at level 60 against an enemy at level 2 stand 58 levels above, well past the 13
    // that makes the roll sure.
    a.stats->level = 60;
    b.stats->level = 60;
    MonRole& e = Enemy(0);
    SetObjWordAt(e.objRecord, mon::kLevel, 2);
    ArrangeCombatants();
    gRetreatState = kRetreatAsked;
    // The cap of 1000 frames ends the loop even if the battle never reaches fMenu 104; the assert
    // then fails.
    for (int frame = 0; frame < 1000 && fMenu != 104; ++frame) RunTurnFrame();
    ASSERT_EQ(fMenu, 104);
    const BattleMessage* said = nullptr;
    int count = 0;
    // Every match is counted and `said` keeps the last one, so a message repeated over many frames
    // shows up as a count above one.
    for (const BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next)
        if (std::string(m->text) == kRetreatDoneText) said = m, ++count;
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(said->x, 280);
    EXPECT_EQ(said->life, 30);
    EXPECT_EQ(said->flags, uint32_t(kMsgStrip | kMsgCentred));
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(gAttackOrder[0].id, -1);
}

}  // namespace
