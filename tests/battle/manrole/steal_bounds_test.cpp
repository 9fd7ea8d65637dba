// The steal at the bound of the carried word: ids below 25000 are items
// taken (named when the table knows them), 25000 and above mean nothing to
// steal.
#include <cstdio>
#include <string>

#include "battle/action/action_texts.h"
#include "battle/role/mon_record.h"
#include "battle/screen/battle_messages.h"
#include "tests/battle/action/party_command_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

using StealBoundsPins = PartyCommandFixture;

TEST_F(StealBoundsPins, TheCarriedWordsBound) {
    struct Case {
        uint16_t carried;
        bool taken;
        const char* name;
    };
    for (const Case& c : {Case{300, true, "herb"}, Case{24999, true, ""}, Case{25000, false, ""},
                          Case{65535, false, ""}}) {
        SCOPED_TRACE(c.carried);
        NewCase();
        ResetActionState();
        ManRole& m = StealTurn(c.carried, 10).member;
        SoundRecorder heard;
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(m.command, 300);
        char ok[96];
        std::snprintf(ok, sizeof ok, kStealOkText, c.name);
        ASSERT_NE(gBattleMsgs, nullptr);
        EXPECT_EQ(std::string(gBattleMsgs->text), c.taken ? std::string(ok) : std::string(kStealNothingText));
        EXPECT_EQ(gBattleMsgs->life, c.taken ? 50 : 30);
        EXPECT_EQ(gBattleMsgs->flags, 0x80000002u);
        EXPECT_EQ(gBattleMsgs->x, 280);
        EXPECT_EQ(gBattleMsgs->y, 10);
        EXPECT_EQ(gBattleMsgs->next, nullptr);
        ASSERT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(heard.sounds[0].id, c.taken ? 279 : 278);
        if (c.carried == 300) {
            ASSERT_NE(FindBagItem(300), nullptr);
            EXPECT_EQ(FindBagItem(300)->newCount, 1);
        }
        // The performer is armed again for the walk back.
        EXPECT_EQ(gAction.performerDone, 0u);
    }
}

}  // namespace
