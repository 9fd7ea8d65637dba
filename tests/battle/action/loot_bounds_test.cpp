// The loot at its bounds: the message and sound of stolen items given back,
// the last index of the stolen lists, a bag entry one short of the cap, and
// the order of the sorts with several equal ids.
#include <string>
#include <vector>

#include "battle/action/action_texts.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class LootPinsTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Table({{300, ObjectRecordBytes("herb", 0, {})}, {301, ObjectRecordBytes("root", 0, {})}});
    }
};

TEST_F(LootPinsTest, StolenItemsGivenBackAreToldOnceWithTheGainSound) {
    for (const int index : {0, 19}) {
        SCOPED_TRACE(index);
        ClearBattleMessages();
        FreeItemLists();
        gStolenItems[index][0] = 300;
        gStolenItems[index][1] = 301;
        SoundRecorder heard;
        EXPECT_EQ(ReturnStolenItems(index), 2);
        ASSERT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(heard.sounds[0].id, 279);
        ASSERT_EQ(Messages(), 1);
        EXPECT_EQ(std::string(gBattleMsgs->text), kStolenBackText);
        EXPECT_EQ(gBattleMsgs->x, 280);
        EXPECT_EQ(gBattleMsgs->y, 10);
        EXPECT_EQ(gBattleMsgs->life, 50);
        EXPECT_EQ(gBattleMsgs->flags, 0x80000002u);
        EXPECT_EQ(gStolenItems[index][0], 0);
        EXPECT_EQ(gStolenItems[index][1], 0);
    }
    // Nothing given back (the bag full of it): no sound, no message, the
    // list emptied all the same.
    ClearBattleMessages();
    FreeItemLists();
    Bag(300, 99, 0);
    gStolenItems[3][5] = 300;
    SoundRecorder heard;
    EXPECT_EQ(ReturnStolenItems(3), 0);
    EXPECT_TRUE(heard.sounds.empty());
    EXPECT_EQ(Messages(), 0);
    EXPECT_EQ(gStolenItems[3][5], 0);
}

// The cap counts the new and the merged together: one short takes one more.
TEST_F(LootPinsTest, ABagEntryOneShortOfTheCapTakesOneMore) {
    Bag(300, 60, 38);
    ASSERT_NE(AddLootItem(300, 1), nullptr);
    EXPECT_EQ(FindBagItem(300)->newCount, 39);
    EXPECT_EQ(AddLootItem(300, 1), nullptr);
    EXPECT_EQ(FindBagItem(300)->newCount, 39);
}

}  // namespace
