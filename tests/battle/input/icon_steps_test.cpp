// The icon grid's cursor steps: rows up and down over the 3 x 3 grid,
// wrapping and passing over the extra entries that are not there, columns
// within the row, and the charging member's two entries.
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class IconStepTest : public BattleInputTest {};

using Step = void (*)();

// Entries 1..5 always stand, 6..9 with the extras: a step that finds
// another entry moves there with the step sound and selects; one that comes
// back to where it began stays silent.
TEST_F(IconStepTest, GridStepsTable) {
    struct Case {
        int extras, from;
        Step step;
        const char* name;
        int to;
    };
    const Step down = BattleNextEntry, up = BattlePrevEntry, right = NextSubEntry, left = PrevSubEntry;
    const Case cases[] = {
        {0, 1, down, "down", 4},  {0, 4, down, "down", 1},  {0, 5, down, "down", 2},  {0, 3, down, "down", 3},
        {0, 2, down, "down", 5},  {0, 2, up, "up", 5},      {0, 1, up, "up", 4},      {0, 3, up, "up", 3},
        {0, 4, up, "up", 1},      {1, 3, down, "down", 6},  {1, 6, down, "down", 3},  {1, 3, up, "up", 6},
        {1, 6, up, "up", 3},      {1, 4, down, "down", 1},  {4, 7, down, "down", 1},  {4, 1, up, "up", 7},
        {4, 9, down, "down", 3},  {4, 4, down, "down", 7},  {4, 8, up, "up", 5},      {3, 8, down, "down", 2},
        {3, 3, up, "up", 6},      {2, 2, up, "up", 5},      {2, 5, down, "down", 2},  {2, 4, down, "down", 7},
        {3, 2, up, "up", 8},      {0, 4, right, "right", 5}, {0, 5, right, "right", 4}, {0, 4, left, "left", 5},
        {0, 3, right, "right", 1}, {0, 1, left, "left", 3}, {0, 2, right, "right", 3}, {0, 2, left, "left", 1},
        {1, 6, right, "right", 4}, {1, 5, right, "right", 6}, {1, 4, left, "left", 6}, {4, 7, right, "right", 8},
        {4, 9, right, "right", 7}, {4, 7, left, "left", 9}, {2, 7, left, "left", 7},  {2, 8, right, "right", 7},
        {2, 8, left, "left", 7},  {0, 0, right, "right", 2}, {0, 12, left, "left", 3}, {0, 10, right, "right", 2},
        {0, -1, left, "left", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extras << " extras, from " << c.from << " " << c.name);
        fMenu = kMenuIcons;
        SEL = 20;
        gChargingAlly = -1;
        gOrderMenuOpen = gCaptureMenuOpen = gElementMenuOpen = 0;
        gExtraCount = c.extras;
        si = c.from;
        Seld = 0;
        SoundRecorder heard;
        c.step();
        EXPECT_EQ(si, c.to);
        const bool moved = c.to != c.from;
        EXPECT_EQ(Seld, moved ? 1 : 0);
        EXPECT_EQ(heard.Count(kSfxMenuStep), moved ? 1 : 0);
        EXPECT_EQ(heard.sounds.size(), moved ? 1u : 0u);
        EXPECT_EQ(fMenu, kMenuIcons);
    }
}

// The charging member's menu has two entries side by side: a sideways step
// takes the other one (anything but 1 goes to 1); up and down do nothing.
// Another member's charge leaves this member's grid as it is.
TEST_F(IconStepTest, TheChargingMembersTwoEntries) {
    struct Case {
        int charging, from;
        Step step;
        int to;
        bool moved;
    };
    const Case cases[] = {
        {20, 1, NextSubEntry, 2, true},  {20, 2, NextSubEntry, 1, true},    {20, 1, PrevSubEntry, 2, true},
        {20, 5, PrevSubEntry, 1, true},  {20, 1, BattleNextEntry, 1, false}, {20, 2, BattlePrevEntry, 2, false},
        {21, 1, NextSubEntry, 2, true},  {21, 2, NextSubEntry, 3, true},    {21, 1, BattleNextEntry, 4, true},
        {-1, 2, NextSubEntry, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "charging " << c.charging << ", from " << c.from);
        fMenu = kMenuIcons;
        SEL = 20;
        gChargingAlly = c.charging;
        gOrderMenuOpen = gCaptureMenuOpen = gElementMenuOpen = 0;
        gExtraCount = 0;
        si = c.from;
        Seld = 0;
        SoundRecorder heard;
        c.step();
        EXPECT_EQ(si, c.to);
        EXPECT_EQ(Seld, c.moved ? 1 : 0);
        EXPECT_EQ(heard.Count(kSfxMenuStep), c.moved ? 1 : 0);
    }
    gChargingAlly = -1;
}

}  // namespace
