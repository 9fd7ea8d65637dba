// The command input's shared helpers at their bounds: who commands, which
// enemy stands at a place of the target order, the highlights and the
// target marks, the menu sound.
#include "base/settings.h"
#include "battle/input/input_common.h"
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class InputCommonTest : public BattleInputTest {};

// SEL 20 on names party slot SEL - 20 while the slot is in the battle.
TEST_F(InputCommonTest, TheCommandingSlotTable) {
    struct Case {
        int sel;
        uint32_t members;
        int slot;
    };
    const Case cases[] = {{0, 2, -1}, {19, 2, -1}, {20, 2, 0}, {21, 2, 1}, {22, 2, -1}, {22, 3, 2},
                          {29, 10, 9}, {30, 10, -1}, {30, 11, -1}, {20, 0, -1}, {8, 2, -1}};
    const uint32_t members = gBattleManCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SEL " << c.sel << ", " << c.members << " members");
        SEL = c.sel;
        gBattleManCount = c.members;
        EXPECT_EQ(CommandingSlot(), c.slot);
        EXPECT_EQ(CommandingRole(), c.slot >= 0 ? &gManRoles[c.slot] : nullptr);
    }
    gBattleManCount = members;
    SEL = 20;
}

// An enemy stands while it is one of the battle's and not out; the count
// of those standing; the enemy at a place of the target order (1-based),
// -1 past the enemies or when the order names one outside the battle.
TEST_F(InputCommonTest, StandingEnemiesAndTheTargetOrder) {
    Enemy(2);
    gMonRoles[1].SetOut(1);
    gEnemyTargetOrder[0] = 2;
    gEnemyTargetOrder[1] = 0;
    gEnemyTargetOrder[2] = 3;
    gEnemyTargetOrder[3] = 1;
    gMonRoles[3].SetOut(0);
    struct Index {
        int index;
        bool standing;
    };
    for (const Index& c : {Index{-1, false}, Index{0, true}, Index{1, false}, Index{2, true}, Index{3, false},
                           Index{19, false}, Index{20, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(EnemyStanding(c.index), c.standing);
    }
    EXPECT_EQ(StandingEnemyCount(), 2);
    gMonRoles[0].SetOut(1);
    EXPECT_EQ(StandingEnemyCount(), 1);
    gMonRoles[0].SetOut(0);
    gMonRoles[1].SetOut(0);
    EXPECT_EQ(StandingEnemyCount(), 3);
    struct Pick {
        int pick, index;
    };
    for (const Pick& c : {Pick{0, -1}, Pick{1, 2}, Pick{2, 0}, Pick{3, -1}, Pick{4, -1}, Pick{-1, -1}}) {
        SCOPED_TRACE(c.pick);
        EXPECT_EQ(EnemyAtPick(c.pick), c.index);
    }
    gBattleMonCount = 4;
    EXPECT_EQ(EnemyAtPick(3), 3);
    EXPECT_EQ(EnemyAtPick(4), 1);
    EXPECT_EQ(EnemyAtPick(5), -1);
    gEnemyTargetOrder[0] = -1;
    EXPECT_EQ(EnemyAtPick(1), -1);
    gBattleMonCount = 25;
    gEnemyTargetOrder[19] = 4;
    EXPECT_EQ(EnemyAtPick(20), 4);
    EXPECT_EQ(EnemyAtPick(21), -1);
    gBattleMonCount = 3;
}

// Clearing one side's highlights leaves the other side's; marking a
// target clears its own side's others and sets it, MS naming it; a mark
// outside the battle changes nothing.
TEST_F(InputCommonTest, HighlightsAndTargetMarks) {
    Enemy(2);
    auto lit = [] {
        int bits = 0;
        for (int i = 0; i < 4; ++i) bits |= gMonRoles[i].highlight ? 1 << i : 0;
        for (int s = 0; s < 3; ++s) bits |= gManRoles[s].highlight ? 1 << (4 + s) : 0;
        return bits;
    };
    auto light = [] {
        for (int i = 0; i < 4; ++i) gMonRoles[i].highlight = 1;
        for (int s = 0; s < 3; ++s) gManRoles[s].highlight = 1;
    };
    // Enemies 0..2 and members 0..1 are in the battle: only those clear.
    light();
    ClearSideHighlights(0);
    EXPECT_EQ(lit(), 0x78);
    light();
    ClearSideHighlights(1);
    EXPECT_EQ(lit(), 0x4F);
    light();
    ClearSideHighlights(2);
    EXPECT_EQ(lit(), 0x4F);
    struct Mark {
        bool enemy;
        int index;
        int lit, ms, target;
    };
    const Mark marks[] = {
        {true, 0, 0x79, 1, 0},   {true, 2, 0x7C, 3, 2},  {true, 3, 0x7F, 9, 7}, {true, -1, 0x7F, 9, 7},
        {false, 0, 0x5F, 1, 7},  {false, 1, 0x6F, 2, 7}, {false, 2, 0x7F, 9, 7}, {false, -1, 0x7F, 9, 7},
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(testing::Message() << (m.enemy ? "enemy " : "member ") << m.index);
        light();
        MS = 9;
        gTargetEnemy = 7;
        if (m.enemy)
            MarkEnemyTarget(m.index);
        else
            MarkPartyTarget(m.index);
        EXPECT_EQ(lit(), m.lit);
        EXPECT_EQ(MS, m.ms);
        EXPECT_EQ(gTargetEnemy, m.target);
    }
}

// The menu sound at the effects volume.
TEST_F(InputCommonTest, TheMenuSoundAtTheEffectsVolume) {
    const uint32_t volume = gSfxVolume;
    gSfxVolume = 7;
    SoundRecorder heard;
    MenuSound(kSfxMenuStep);
    ASSERT_EQ(heard.sounds.size(), 1u);
    EXPECT_EQ(heard.sounds[0].id, kSfxMenuStep);
    EXPECT_EQ(heard.sounds[0].volume, 7);
    gSfxVolume = volume;
}

}  // namespace
