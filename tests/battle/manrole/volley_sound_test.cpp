// The volley of code 402 plays its shot sound (62, at the effects' volume)
// with each shot it fires: once when the action has no follow-up act to
// shoot, eight times for the eight sprites of a follow-up.
#include <functional>

#include "base/settings.h"
#include "battle/manrole/man_battle.h"
#include "battle/manrole/perform_steps.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/support/sound_recorder.h"

namespace {

constexpr uint16_t kActorSet = 1;
constexpr uint16_t kShotSet = 20;  // act 0: three frames
constexpr int kHitOnFrame2 = 75;
constexpr int kShotSound = 62;

class VolleySoundPinsTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Pack("all_char.act", {{kActorSet, Entry({{kHitOnFrame2, "SD 0 PA 0 ED PA 1 AT 1 ED PA 2 O2"}})},
                              {kShotSet, Entry({{0, "SD 0 PA 0 ED PA 1 ED PA 2 O2"}})}});
    }
};

TEST_F(VolleySoundPinsTest, EachShotPlaysTheVolleySound) {
    for (const uint16_t follow : {uint16_t(0), kShotSet}) {
        SCOPED_TRACE(follow);
        ResetBattleServices();
        ManRole& m = Member(0, 0);
        m.spriteSet = kActorSet;
        m.command = 4;
        m.performPhase = 0;
        m.actParam = kHitOnFrame2;
        m.action.followUp = follow;
        MonRole& e = Enemy(1, 5000, 0);
        ScriptRandom({});
        SoundRecorder heard;
        int calls = 0;
        while (calls < 200 && m.RunCode402Act(&e) != 1) ++calls;
        ASSERT_LT(calls, 200);
        EXPECT_EQ(heard.Count(kShotSound), follow != 0 ? 8 : 1);
        EXPECT_EQ(heard.Count(kShotSound + 1), 0);
        ASSERT_NE(heard.Last(kShotSound), nullptr);
        EXPECT_EQ(heard.Last(kShotSound)->volume, int(gSfxVolume));
    }
}

}  // namespace
