// The sample install's fight of the whole party and its spirit (the earth
// spirit, set 95) against four of the sample's slimes on the training yard,
// started through the game frame.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/sample_game.h"

#include "base/game_state.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "tests/battle/scene_homes.h"
#include "tools/fig_asm.h"
#include "world/story_flags.h"
#include "world/talk_state.h"

class SampleFightTest : public SampleGameTest {
protected:
    static constexpr uint16_t kSampleSlime = 301;  // the sample's monster record (sample/objects.txt)

    // Battle 1 (four slimes, background 1: picture 15001, the training
    // yard) asked for with the whole party and the spirit, its first frame
    // run: the fight has started.
    void EnterSampleFight() {
        BattleSceneRecord r = EnemiesAt(kSampleSlime, {{130, 200}, {170, 280}, {90, 330}, {200, 350}});
        r.background = 1;
        ASSERT_TRUE(WriteScenes(install.Path(), {{1, {r}}}));
        std::string error;
        ASSERT_TRUE(WriteFigTalk(install.Path(), "battle 1\n  opening 0\n  fight 4\n  forcewin\n  fight 100\n  end\n",
                                 &error))
            << error;
        StartNewGame();
        FinishOpening();
        InitRandom(5);
        for (int m = 0; m < 4; ++m) SetFlag(30 + m);  // the whole party fights
        SetFlag(90);                                   // with the talisman's spirit
        gSpiritSlot = 5;                               // the earth spirit (set 95)
        gBattleWait = 19;
        gFightRequest = kFightRequested | 1;
        Frames(1);
        ASSERT_EQ(gInBattle, 1u);
    }
    // The slime's record names its own id as its set (301); from here the
    // monsters wear the sample's sets 1001..1004.
    static void WearMonsterSets() {
        for (int i = 0; i < 4; ++i) gMonRoles[i].spriteSet = uint16_t(1001 + i);
    }
};
