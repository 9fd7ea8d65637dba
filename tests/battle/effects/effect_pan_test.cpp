// The second-layer magic's sounds are panned by the node's half of the
// screen: left of x 320 to the left, from 320 on to the right.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "battle/effects/effect_layers.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

constexpr int kSoundAct = 12;
constexpr int kSound = 77;

using EffectPanTest = EnemyTest;

// A node at x 319 pans its sound to the left (-48), one at x 320 to the
// right (+48), at the sound-effect level.
TEST_F(EffectPanTest, ANodesSoundPansByItsHalfOfTheScreen) {
    Pack("all_char.act", {{kSoundAct, Entry({{0, "SD 0 PA 0 WV 77 ED PA 1 O2"}})}});
    for (const auto& [x, pan] : {std::pair{319, -48}, std::pair{320, 48}, std::pair{0, -48}, std::pair{639, 48}}) {
        SCOPED_TRACE(x);
        SoundRecorder heard;
        ASSERT_EQ(AddSecondLayerMagic(kSoundAct, 0, uint16_t(x), 200, 0), 1);
        DrawSecondLayerMagic();
        ASSERT_EQ(heard.Count(kSound), 1);
        EXPECT_EQ(heard.Last(kSound)->pan, pan);
        EXPECT_EQ(heard.Last(kSound)->volume, int(gSfxVolume));
        DrawSecondLayerMagic();  // the act ends
        ASSERT_EQ(IsSecondLayerMagicEmpty(), 1);
    }
}

}  // namespace
