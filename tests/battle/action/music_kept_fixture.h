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
