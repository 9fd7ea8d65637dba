// An action test that gives the music its volume back, not ducked, after it.
#pragma once

#include <cstdint>

#include "base/settings.h"
#include "media/music.h"
#include "tests/battle/action/action_fixture.h"

class MusicKeptTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        volume_ = gMusicVolume;
    }
    void TearDown() override {
        gMusicVolume = volume_;
        gMusicLevel = -1;
        ActionTest::TearDown();
    }

private:
    uint32_t volume_ = 0;
};

// A magic run to its end with the music at volume 11: the target hit
// performer ends on its ninth call (hits_ counts its calls).
class MagicMusicTest : public MusicKeptTest {
protected:
    void SetUp() override {
        MusicKeptTest::SetUp();
        gMusicVolume = 11;
        hits_ = 0;
        gPerformers.targetHit = [](Role*, Role*, int, int) { return ++hits_ >= 9 ? 1 : 0; };
    }
    static inline int hits_ = 0;
};
