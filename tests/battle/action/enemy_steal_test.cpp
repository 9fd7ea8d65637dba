// The item an enemy's attack takes from the party: into the first free of
// the enemy's slots (slot 0, the last slot), with the gain sound and a banner
// naming it; with every slot used, or nothing the member carries to take, a
// strip says the steal failed and no sound plays.
#include <cstdio>
#include <string>

#include "base/settings.h"
#include "battle/action/action_texts.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

constexpr uint16_t kMonster = 1000;

class EnemyStealTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        ObjFixedFields stealable;
        stealable.kind = 12;
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})}, {310, ObjectRecordBytes("coin", 0, {}, stealable)}});
        savedVolume_ = gSfxVolume;
        gSfxVolume = 6;
    }
    void TearDown() override {
        gSfxVolume = savedVolume_;
        ActionTest::TearDown();
    }
    static int Messages() {
        int n = 0;
        for (BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) ++n;
        return n;
    }

private:
    uint32_t savedVolume_ = 0;
};

TEST_F(EnemyStealTest, AStolenItemGoesIntoTheFirstFreeSlotWithTheGainSound) {
    struct Case {
        const char* what;
        int used;       // the enemy's slots used already, from slot 0
        int16_t carried;  // coins in the bag
        bool pending;
        int slot;       // the slot it fills; -1 the steal fails; -2 no steal
    };
    const Case cases[] = {
        {"every slot free", 0, 2, true, 0},
        {"all but the last used", kStolenPerEnemy - 1, 2, true, kStolenPerEnemy - 1},
        {"every slot used", kStolenPerEnemy, 2, true, -1},
        {"nothing to take", 0, 0, true, -1},
        {"no steal pending", 0, 2, false, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        Party(0, 0);
        if (c.carried > 0) Bag(310, c.carried);
        MonRole& e = Enemy(0);
        for (int k = 0; k < c.used; ++k) gStolenItems[0][k] = uint16_t(2000 + k);
        Turn(0);
        e.SetCommand(1);
        gStealSuccess = c.pending ? 1 : 0;
        SoundRecorder heard;
        EXPECT_EQ(EnemyFrame(0, 0), 0);  // the attack lands; the walk back follows
        EXPECT_EQ(gStealSuccess, 0u);
        for (int k = c.used; k < kStolenPerEnemy; ++k)
            EXPECT_EQ(gStolenItems[0][k], k == c.slot ? 310 : 0) << k;
        if (c.slot == -2) {
            EXPECT_EQ(Messages(), 0);
            EXPECT_TRUE(heard.sounds.empty());
            continue;
        }
        ASSERT_EQ(Messages(), 1);
        const BattleMessage& m = *gBattleMsgs;
        EXPECT_EQ(m.x, 280);
        EXPECT_EQ(m.life, 50);
        if (c.slot >= 0) {
            char text[96];
            std::snprintf(text, sizeof text, kEnemyStoleText, "coin");
            EXPECT_EQ(std::string(m.text), std::string(text));
            EXPECT_EQ(m.flags, uint32_t(kMsgBanner | kMsgCentred));
            ASSERT_EQ(heard.sounds.size(), 1u);
            EXPECT_EQ(heard.sounds[0].id, 279);
            EXPECT_EQ(heard.sounds[0].volume, 6);
            EXPECT_EQ(FindBagItem(310)->count, c.carried - 1);
        } else {
            EXPECT_EQ(std::string(m.text), std::string(kEnemyStealFailText));
            EXPECT_EQ(m.flags, uint32_t(kMsgStrip | kMsgCentred));
            EXPECT_TRUE(heard.sounds.empty());
            if (c.carried > 0) {
                EXPECT_EQ(FindBagItem(310)->count, c.carried);
            }
        }
    }
}

}  // namespace
