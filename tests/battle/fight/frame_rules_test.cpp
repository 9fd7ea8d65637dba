// The frame's rules at their bounds: the end tests by the counts, the shake's
// steps, the flash's rows, the white frame, the draw order's actor.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"

namespace script_ops {
namespace {

// The end tests by the counts (two enemies, one member): the party's count
// less the spirit and the guards, the enemies down less those held.
TEST_F(ScriptPinTest, TheEndTestsCountDownedMenAndEnemies) {
    const struct {
        uint8_t downed, enemiesDown, held;
        uint32_t forceEnd, guards;
        bool spirit;
        uint32_t ending;
    } cases[] = {
        {0, 0, 0, 0, 0, false, 0}, {1, 0, 0, 0, 0, false, 1}, {0, 2, 0, 0, 0, false, 1}, {0, 1, 0, 0, 0, false, 0},
        {0, 3, 0, 0, 0, false, 1}, {0, 2, 1, 0, 0, false, 0}, {0, 3, 1, 0, 0, false, 1}, {0, 0, 0, 1, 0, false, 1},
        {0, 1, 0, 2, 0, false, 0}, {0, 0, 0, 0, 1, false, 1}, {0, 0, 0, 0, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.downed) << " " << int(c.enemiesDown) << " " << int(c.held) << " "
                                        << c.forceEnd << " " << c.guards << " " << c.spirit);
        ResetStoryFlags();
        SetFlag(30);
        if (c.spirit) SetFlag(90);
        LoadBattleScene(1);
        gDownedMen = c.downed;
        MsDCount = c.enemiesDown;
        gHeldEnemies = c.held;
        gForceEnd = c.forceEnd;
        gBattleStart.guardCount = c.guards;
        gBattleEnding = 0;
        gLeaveBattle = 0;
        CheckBattleOver();
        EXPECT_EQ(gBattleEnding, c.ending);
        EXPECT_EQ(gBattleStart.fadeLevel, 0);  // no fade without the leave
    }
}

// The spirit's own slot does not count among the fighting members: with
// the member down the party is down.
TEST_F(ScriptPinTest, TheSpiritDoesNotKeepThePartyStanding) {
    SetFlag(90);
    LoadBattleScene(1);
    ASSERT_EQ(gBattleManCount, 2u);
    gDownedMen = 1;
    CheckBattleOver();
    EXPECT_EQ(gBattleEnding, 1u);
}

// The shake's steps: a step each (limit + 1) presents; the continuous shake
// alternates between steps 0 and 1 and never ends.
TEST_F(ScriptPinTest, TheShakeStepsAfterItsLimitAndTheContinuousOneAlternates) {
    gBattleOptions = 0;
    gFrame.shake = 1;
    gFrame.shakeStep = 0;
    gFrame.shakeFrames = 0;
    gFrame.shakeLimit = 2;
    std::vector<uint32_t> steps;
    for (int i = 0; i < 9; ++i) {
        PresentBattleFrame();
        steps.push_back(gFrame.shakeStep);
    }
    EXPECT_EQ(steps, (std::vector<uint32_t>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(gFrame.shakeFrames, 0u);
    gBattleOptions = kOptionContinuousShake;
    gFrame.shakeStep = 0;
    gFrame.shakeFrames = 0;
    gFrame.shakeLimit = 0;
    steps.clear();
    for (int i = 0; i < 24; ++i) {
        PresentBattleFrame();
        steps.push_back(gFrame.shakeStep);
    }
    for (int i = 0; i < 24; ++i) EXPECT_EQ(steps[size_t(i)], uint32_t((i + 1) & 1)) << i;
    EXPECT_EQ(gFrame.shake, 1u);
    gBattleOptions = 0;
    gFrame.shakeStep = 8;
    gFrame.shakeFrames = 0;
    PresentBattleFrame();
    EXPECT_EQ(gFrame.shakeStep, 9u);
    EXPECT_EQ(gFrame.shake, 1u);
    PresentBattleFrame();
    EXPECT_EQ(gFrame.shakeStep, 0u);
    EXPECT_EQ(gFrame.shake, 0u);
}

// The flash lights the whole field, its first row and its last, not the
// HUD below it.
TEST_F(ScriptPinTest, TheFlashLightsEveryRowOfTheField) {
    ScreenBuffer::Fill(uint16_t(MakeColour(1, 1, 1)));
    gSomeoneDowned = 1;
    gFrame.flashLevel = 16;
    DrawBattleScene(0);
    const uint16_t lit = uint16_t(MakeColour(17, 17, 17)), plain = uint16_t(MakeColour(1, 1, 1));
    EXPECT_EQ(*BackPixel(0, 0), lit);
    EXPECT_EQ(*BackPixel(639, 0), lit);
    EXPECT_EQ(*BackPixel(0, 383), lit);
    EXPECT_EQ(*BackPixel(0, 384), plain);
    EXPECT_EQ(*BackPixel(639, 479), plain);
    EXPECT_EQ(gFrame.flashLevel, 12);
}

// A turned-away hit flashes one whole white frame, once.
TEST_F(ScriptPinTest, ATurnedAwayHitIsOneWhiteFrame) {
    LoadBattleScene(1);
    gFlashRequest = 1;
    BattleFrame();
    EXPECT_EQ(gFlashRequest, 0u);
    EXPECT_EQ(*BackPixel(0, 0), 0xFFFF);
    EXPECT_EQ(*BackPixel(639, 479), 0xFFFF);
    EXPECT_EQ(*BackPixel(320, 240), 0xFFFF);
}

// The actor is drawn right after its target; the actor's own side standing
// higher goes first; a whole-side turn or the hold leaves the depth order.
TEST_F(ScriptPinTest, TheActorIsDrawnRightAfterItsTarget) {
    ASSERT_TRUE(WriteScenes(install_.Path(), {{1, {EnemiesAt(kSlime, {{100, 300}, {140, 100}, {180, 200}})}}}));
    SetFlag(31);
    LoadBattleScene(1);  // members at (515, 233) and (550, 319)
    const struct {
        int actor;
        int16_t target;
        int32_t manSet, monSet, wholeSide;
        uint8_t hold;
        std::vector<int> order;
    } cases[] = {
        {-1, 0, 0, 0, 0, 0, {1, 2, 20, 0, 21}},   // no turn
        {20, 0, 0, 0, 0, 0, {1, 2, 0, 20, 21}},   // member 20 on enemy 0 (y 300)
        // Member 21 (y 319) on enemy 1: member 20, of its side and higher,
        // first; its target stood above it, so it is held to the end.
        {21, 1, 0, 0, 0, 0, {20, 1, 2, 0, 21}},
        {21, 0, 1, 0, 0, 0, {1, 2, 20, 0, 21}},   // 21 on member 20 (its side, the target): no one first
        {0, 1, 0, 1, 0, 0, {2, 1, 20, 21, 0}},    // enemy 0 on enemy 1: enemy 2 higher first, 0 held to the end
        {0, 0, 0, 0, 0, 0, {1, 2, 20, 21, 0}},    // enemy 0 on member 20: enemies 1, 2 first, 0 held to the end
        {2, 1, 0, 0, 0, 0, {1, 20, 0, 21, 2}},    // enemy 2 on member 21 (y 319): held until 21, then after it
        {20, 0, 0, 0, 1, 0, {1, 2, 20, 0, 21}},   // a whole side
        {20, 0, 0, 0, 0, 1, {1, 2, 20, 0, 21}},   // held
        {20, -1, 0, 0, 0, 0, {1, 2, 20, 0, 21}},  // no target
        {20, 5, 0, 0, 0, 0, {1, 2, 20, 0, 21}},   // a target not in the fight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.actor << " on " << c.target);
        gCurRole = EmptyOrderEntry();
        gCurRole.id = c.actor;
        gCurRole.manCommandSet = c.manSet;
        gCurRole.monCommandSet = c.monSet;
        gCurRole.wholeSide = c.wholeSide;
        gFrontHold = c.hold;
        if (c.actor >= 0) RoleById(c.actor)->target = c.target;
        CollectActorPositions();
        SortDrawOrder();
        BringActorsToFront();
        EXPECT_EQ(std::vector<int>(gArrangeOrder, gArrangeOrder + 5), c.order);
        EXPECT_EQ(gArrangeOrder[5], -1);
        BuildEnemyOrder();
        std::vector<int> enemies;
        for (int id : c.order)
            if (id < 20) enemies.push_back(id);
        EXPECT_EQ(std::vector<int>(gEnemyTargetOrder, gEnemyTargetOrder + 3), enemies);
    }
    gFrontHold = 0;
}

}  // namespace
}  // namespace script_ops
