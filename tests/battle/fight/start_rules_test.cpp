// The start and the frame of a battle at their edges: the start gauge of the
// talisman spirit, every row of the party's home positions, the end after a
// retreat, the flash of a downed combatant and the shaken present.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "base/errorbox.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/battle_frame.h"
#include "battle/battle_services.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/effects/effect_layers.h"
#include "battle/role/roles.h"
#include "draw/display.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "media/music.h"
#include "platform/headless/headless.h"
#include "tests/battle/fight/start_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/obj_db_writer.h"
#include "tools/refine_writer.h"
#include "tools/scene_writer.h"
#include "world/org/obj_tables.h"
#include "world/party/member_stats.h"
#include "world/story_flags.h"

namespace {

class StartRulesTest : public StartFixture {
protected:
    StartRulesTest() : StartFixture("start_rules", true) {}
};

// The talisman spirit's gauge starts as a member's does: 360 / (Random(10)
// + 1) + 50, from 86 to 410.
TEST_F(StartRulesTest, TheSpiritsGaugeStartsAsAMembersDoes) {
    WriteScene(1, {{120, 200}});
    SetFlag(30);
    SetFlag(90);
    for (int load = 0; load < 8; ++load) {
        LoadBattleScene(1);
        ASSERT_EQ(gBattleManCount, 2u);
        ASSERT_EQ(gManRoles[1].spirit, 1u);
        EXPECT_GE(gManRoles[1].gauge, 86) << load;
        EXPECT_LE(gManRoles[1].gauge, 410) << load;
        ReleaseBattle();
    }
}

// Every row of the home positions that the scene designs give, by the
// members present.
TEST_F(StartRulesTest, EveryRowOfThePartysHomePositions) {
    const struct {
        uint32_t mask;
        int count;
        int16_t pos[3][2];
    } rows[] = {
        {0x1, 1, {{527, 287}}},
        {0x4, 1, {{527, 287}}},
        {0x3, 2, {{515, 233}, {550, 319}}},
        {0x5, 2, {{498, 227}, {515, 328}}},
        {0x9, 2, {{515, 318}, {525, 212}}},
        {0x7, 3, {{482, 265}, {541, 184}, {519, 341}}},
        {0xB, 3, {{526, 270}, {503, 340}, {511, 181}}},
        {0xD, 3, {{469, 265}, {524, 339}, {533, 186}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mask);
        int16_t x[4] = {}, y[4] = {};
        uint32_t pick[4];
        ASSERT_TRUE(PartyHomePositions(r.mask, x, y, pick));
        for (int s = 0; s < r.count; ++s) {
            EXPECT_EQ(x[s], r.pos[s][0]) << s;
            EXPECT_EQ(y[s], r.pos[s][1]) << s;
        }
    }
}

// A party that has left by its retreat (the leaving page, fMenu 104) ends
// the battle as over (0), not as lost (2), once the fade is done.
TEST_F(StartRulesTest, TheEndAfterARetreatIsOverNotLost) {
    for (const int menu : {104, 0}) {
        SCOPED_TRACE(menu);
        ResetBattleServices();
        gBattleManCount = 1;
        gBattleMonCount = 1;
        gDownedMen = 1;
        fMenu = menu;
        gLeaveBattle = 1;
        EXPECT_EQ(FramesToEnd(), 16);
        EXPECT_EQ(gBattleResult, menu == 104 ? 0u : 2u);
    }
}

// A combatant downed flashes the field in four frames of 16, 12, 8 and 4
// added to each channel; the HUD below y 384 stays as it was.
TEST_F(StartRulesTest, ADownFlashesTheFieldSixteenTwelveEightFour) {
    const uint16_t ground = uint16_t(MakeColour(1, 1, 1));
    gSomeoneDowned = 1;
    std::vector<int> reds, flashing;
    for (int frame = 0; frame < 5; ++frame) {
        Fill(ground);
        DrawBattleScene(0);
        reds.push_back((*BackPixel(100, 100) >> 10) & 31);
        flashing.push_back(int(gSomeoneDowned));
        EXPECT_EQ(*BackPixel(100, 384), ground) << frame;
        EXPECT_EQ(*BackPixel(639, 383), *BackPixel(100, 100)) << frame;
    }
    EXPECT_EQ(reds, (std::vector<int>{17, 13, 9, 5, 1}));
    EXPECT_EQ(flashing, (std::vector<int>{1, 1, 1, 0, 0}));  // over with the frame of 4
}

// The effect path: the background comes from the effect layer, the field as
// it stood on the effect's first frame, darkened a step a frame toward the
// effect's colours; whatever was drawn over the field since is not seen.
// The closing branch draws the scene again while the colours go back to 0,
// and then lets the kept field go.
TEST_F(StartRulesTest, TheEffectPathTakesItsBackgroundFromTheEffectLayer) {
    const uint16_t field = uint16_t(MakeColour(20, 20, 20)), other = uint16_t(MakeColour(4, 28, 4));
    for (int32_t& t : gEffects.colourTarget) t = -3;
    gEffects.backgroundOn = 1;
    gFrame.skipBackground = 0;
    Fill(field);
    DrawBattleScene(0);
    EXPECT_EQ(*BackPixel(100, 100), uint16_t(MakeColour(19, 19, 19)));
    EXPECT_EQ(*BackPixel(100, 400), field) << "the HUD below 384 is not darkened";
    for (int frame = 2; frame <= 4; ++frame) {
        Fill(other);  // the frame before drew something else over the field
        DrawBattleScene(0);
        const int level = 20 - std::min(frame, 3);
        EXPECT_EQ(*BackPixel(100, 100), uint16_t(MakeColour(level, level, level))) << frame;
    }
    // The closing branch: the scene (here none: what the frame holds) with
    // the colours back by one a frame; at 0 the effect is over.
    SkipBattleBackground();
    for (int frame = 0; frame < 3; ++frame) {
        Fill(other);
        DrawBattleScene(0);
        EXPECT_EQ((*BackPixel(100, 100) >> 5) & 31, 28 - (2 - frame)) << frame;
    }
    EXPECT_EQ(gEffects.backgroundOn, 0u);
    EXPECT_EQ(gEffects.field, nullptr);
}

// The shaken present moves the picture by the shake table's rows, 4, 3, 4,
// 3, 4, 3, 2, 3, 2, 3 for the steps 0..9: down on even steps, up on odd
// ones. The band uncovered is filled from the back buffer's own rows there
// once its top rows are cleared: black at the top, the picture's own bottom
// rows at the bottom. After step 9 the shake ends.
TEST_F(StartRulesTest, TheShakeMovesThePictureByItsTable) {
    const int table[10] = {4, 3, 4, 3, 4, 3, 2, 3, 2, 3};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) *BackPixel(x, y) = uint16_t(y + 1);
    gFrame.shake = 1;
    gFrame.shakeStep = 0;
    gFrame.shakeLimit = 0;
    for (int s = 0; s < 10; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(gFrame.shakeStep, uint32_t(s));
        PresentBattleFrame();
        const std::vector<uint16_t>& shown = HeadlessLastFrame();
        ASSERT_EQ(shown.size(), 640u * 480u);
        const int d = table[s];
        auto row = [&](int y) { return shown[size_t(y) * 640 + 17]; };
        if (s % 2 == 0) {
            EXPECT_EQ(row(d - 1), 0);
            EXPECT_EQ(row(d), 1);       // the back buffer's row 0
            EXPECT_EQ(row(479), 480 - d);
        } else {
            EXPECT_EQ(row(0), 1 + d);   // its row d
            EXPECT_EQ(row(479 - d), 480);
            EXPECT_EQ(row(480 - d), 481 - d);  // the band: the back buffer's own rows
            EXPECT_EQ(row(479), 480);
        }
    }
    EXPECT_EQ(gFrame.shake, 0u);
    EXPECT_EQ(gFrame.shakeStep, 0u);
}

}  // namespace
