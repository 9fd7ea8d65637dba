// The stat page filmed: a member's name box and stat box, its seven rows
// and the rolls of its risen stats frame by frame, with the roll sound on
// each step, until the page turns itself (at 150 frames once the rolls are
// done, at 600 however large they are).
#include <cstdio>
#include <vector>

#include "battle/results/battle_results.h"
#include "battle/turn/turn_state.h"
#include "media/sound_bank.h"
#include "tests/battle/hud/hud_film_fixture.h"
#include "tests/support/sound_recorder.h"

namespace hud_film {
namespace {

class StatPageFilm : public HudFilmTest {
protected:
    void TearDown() override {
        gManRoles[0].name = nullptr;
        gManRoles[0].baseStats = nullptr;
        HudFilmTest::TearDown();
    }
    // Member 0 on slot 0, its stats from `now`, the old ones `old`.
    static void Pick(const MemberStats& now, const MemberStats& old) {
        static char name[] = "AB";
        gMemberStats[0] = now;
        gOldStats = old;
        gManRoles[0].baseStats = &gMemberStats[0];
        gManRoles[0].name = name;
        gResultPick = 0;
        gResultTimer = 0;
        fMenu = 110;
    }
};

TEST_F(StatPageFilm, RollsFrameByFrame) {
    MemberStats now{}, old{};
    const int16_t oldG[3] = {100, 50, 40}, newG[3] = {102, 50, 41};
    const uint16_t oldS[4] = {21, 20, 18, 30}, newS[4] = {21, 22, 18, 31};
    for (int g = 0; g < 3; ++g) {
        old.gaugeMax[g] = oldG[g];
        now.gaugeMax[g] = newG[g];
    }
    for (int k = 0; k < 4; ++k) {
        old.stat[k] = oldS[k];
        now.stat[k] = newS[k];
    }
    Pick(now, old);
    const uint16_t rolls[9] = {2, 0, 1, 0, 2, 0, 1, 0, 0};
    for (int k = 0; k < 9; ++k) gStatRoll[k] = rolls[k];
    std::vector<uint64_t> screens;
    std::vector<int> steps;  // the frames a roll sound was heard
    SoundRecorder heard;
    for (int f = 1; f <= 38; ++f) {
        heard.Clear();
        const Shot s = Frame(ShowStatGains);
        if (f >= 29) screens.push_back(s.screen);
        if (heard.Count(293) != 0) steps.push_back(f);
        EXPECT_EQ(gResultTimer, f);
    }
    EXPECT_EQ(steps, (std::vector<int>{30, 31, 32, 33, 34, 35}));
    for (uint16_t r : gStatRoll) EXPECT_EQ(r, 0);
    // Frames 29 to 38 (the texts' glyphs are dots: the digits show in the
    // text log, the arrows, colours and boxes here). Every risen stat shows
    // its arrow and value from the page's first frame, so the rolls change
    // no more than the digits: each frame looks as the last.
    const std::vector<uint64_t> want(10, 0x152b87dff9285d31ull);
    EXPECT_EQ(screens, want);
    if (screens != want)
        for (uint64_t v : screens) std::printf("0x%016llxull,\n", (unsigned long long)v);
    // The page turns itself on frame 150 (no level-up art: back to the
    // level-up page without a pick).
    while (gResultTimer < 149 && fMenu == 110) ShowStatGains();
    EXPECT_EQ(fMenu, 110);
    ShowStatGains();
    EXPECT_EQ(fMenu, 101);
    EXPECT_EQ(int(gResultPick), int(kNoPick));
    EXPECT_EQ(gResultTimer, 0);
}

// Rolls that outlast the page: the page turns itself on frame 600, with
// rolls still left; on 599 it is still up.
TEST_F(StatPageFilm, LongRollsEndAtSixHundredFrames) {
    MemberStats now{}, old{};
    now.gaugeMax[0] = 2000;
    old.gaugeMax[0] = 100;
    Pick(now, old);
    gStatRoll[0] = 1900;
    for (int f = 1; f < 600; ++f) ShowStatGains();
    EXPECT_EQ(fMenu, 110);
    EXPECT_EQ(gStatRoll[0], 1900 - (599 - 29));
    ShowStatGains();
    EXPECT_EQ(fMenu, 101);
}

// Without a member picked, or a picked member without stats, the page
// turns at once.
TEST_F(StatPageFilm, NoMemberTurnsThePageAtOnce) {
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        ResetBattleServices();
        fMenu = 110;
        gResultPick = c == 0 ? kNoPick : 0;
        gManRoles[0].baseStats = nullptr;
        const Shot s = Frame(ShowStatGains);
        EXPECT_TRUE(s.texts.empty());
        EXPECT_TRUE(s.calls.empty());
        EXPECT_EQ(fMenu, 101);
    }
}

}  // namespace
}  // namespace hud_film
