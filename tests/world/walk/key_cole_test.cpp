/*
 * Tests key handling on the walk map: each test lays out a small grid, puts the player role on a
 * cell, holds keys and runs KeyColeRun once or more. Talks, moves, fight choice and start, and
 * event blocking all go through gKeyColeHooks, which SetUp points at recorders that append text to
 * gCalls. Each test can then check the exact order of those calls alongside role fields and walk
 * globals. SetUp resets world, key and game state first, and TearDown resets them again and
 * empties gMap, so no test sees another's grid.
 */
#include "world/walk/key_cole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errorbox.h"
#include "base/game_state.h"
#include "platform/headless/headless.h"
#include "tests/world/walk/grid_map.h"
#include "world/role/role_record.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"
#include "world/walk/player_walk.h"

namespace {

// Log of hook calls in the order they happened; SetUp clears it.
std::vector<std::string> gCalls;
// The fight number ChooseFight returns; setting it to 7 shows the same number reaching startFight
// as "fight 7".
uint32_t gFightToChoose = 0;

void RecordRoleTalk(uint32_t role) { gCalls.push_back("talk role " + std::to_string(role)); }
void RecordEventTalk(int event, int32_t x, int32_t y) {
    gCalls.push_back("talk event " + std::to_string(event) + " at " + std::to_string(x) + "," + std::to_string(y));
}
void RecordMove(int dx, int dy) { gCalls.push_back("move " + std::to_string(dx) + "," + std::to_string(dy)); }
uint32_t ChooseFight(uint32_t steps, int) {
    gCalls.push_back("choose " + std::to_string(steps));
    return gFightToChoose;
}
void RecordFight(uint32_t n) { gCalls.push_back("fight " + std::to_string(n)); }
// Only event 5 blocks, so the grid's 3 lets the step go on while its 5 stops it.
bool BlockEventFive(int event) { return event == 5; }

class KeyColeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWalkWorld();
        ResetKeyCole();
        ResetGameState();
        gCalls.clear();
        gFightToChoose = 0;
        gKeyColeHooks.startRoleTalk = RecordRoleTalk;
        gKeyColeHooks.startEventTalk = RecordEventTalk;
        gKeyColeHooks.requestMove = RecordMove;
        gKeyColeHooks.chooseRandomFight = ChooseFight;
        gKeyColeHooks.startFight = RecordFight;
        gKeyColeHooks.eventBlocked = BlockEventFive;
        // Row 1 holds event 3 at column 2, straight above the player's start, and event 5 at
        // column 4.
        LoadGrid({"......", "..3.5.", "......", "......", "......"});
        TotalRole = 2;
        gPlayerRole = 1;
        Put(1, 2, 2);
        gRole[1].flags = kRoleActive;
        gCurrentMap = 4;
    }
    void TearDown() override {
        ResetWalkWorld();
        ResetKeyCole();
        gMap = MapData{};
    }
    // Cells are 16 pixels wide, so cell (2,2) puts the role at 32,32.
    void Put(int i, int c, int r) {
        gRole[i].x = c * 16;
        gRole[i].y = r * 16;
        gRole[i].act.width = gRole[i].act.height = 1;
    }
    // framesHeld 1 with state 1 reads as the first frame of a fresh first press.
    void Hold(int key) {
        gKeyState[key].framesHeld = 1;
        gKeyState[key].state = 1;
    }
};

TEST_F(KeyColeTest, AnEventCellAheadStartsItsTalkBesideThePlayer) {
    Hold(kKeyUp);
    KeyColeRun();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"talk event 3 at -32,-32", "move 0,-1"}));
    EXPECT_EQ(gRole[1].act.dir, kFaceN);
    EXPECT_EQ(gRole[1].act.qq, kQqWalk);
}

TEST_F(KeyColeTest, ABlockingEventStopsTheStep) {
    Put(1, 4, 2);
    Hold(kKeyUp);
    KeyColeRun();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"talk event 5 at 0,-32"}));
    EXPECT_EQ(gRole[1].act.qq, kQqStand);
    EXPECT_EQ(gStillFrames, 1u);
}

TEST_F(KeyColeTest, TheConfirmKeyTalksToTheRoleAheadWhichTurnsToThePlayer) {
    TotalRole = 3;
    Put(2, 4, 2);
    gRole[2].flags = kRoleActive | kRoleTurnsToTalker;
    gRole[2].talkNumber = 9;
    gRole[2].act.qq = 8;
    gRole[2].act.dir = kFaceS;
    gRole[1].act.dir = kFaceE;
    Hold(kKeyConfirm);
    KeyColeRun();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"talk role 2"}));
    // Role 2 stands east of the player, who faces east, so it turns west to face them; its earlier
    // dir and qq are kept in the saved fields.
    EXPECT_EQ(gRole[2].act.dir, kFaceW);
    EXPECT_EQ(gRole[2].act.savedDir, kFaceS);
    EXPECT_EQ(gRole[2].act.savedQq, 8);
    EXPECT_EQ(gKeyCole.talkConfirm, 1u);
}

// A person standing beside the player, marked as the sample's people are
// (role flag 0x4000: cell bit 0x20000000, which the slide reads).
class KeyColePersonTest : public KeyColeTest {
protected:
    void SetUp() override {
        KeyColeTest::SetUp();
        TotalRole = 3;
        Put(2, 3, 2);
        gRole[2].flags = kRoleActive | 0x4000;
        gRole[2].talkNumber = 9;
        // The cell index is row times width plus column, so row 2, column 3 is the person's cell.
        gMap.cells[2 * gMap.width + 3] |= 0x30000000;
    }
};

TEST_F(KeyColePersonTest, PressingTowardAPersonTurnsThePlayerToThemAndTheTalkKeyReachesThem) {
    gRole[1].act.dir = kFaceW;
    Hold(kKeyRight);
    KeyColeRun();
    // gtest evaluates the streamed message only when the check fails, so front() is read only when
    // gCalls holds an entry.
    EXPECT_TRUE(gCalls.empty()) << "the step is not slid round the person: " << gCalls.front();
    EXPECT_EQ(gRole[1].x, 2 * 16);
    EXPECT_EQ(gRole[1].act.dir, kFaceE);
    EXPECT_EQ(gRole[1].act.qq, kQqStand);
    // Releasing right leaves only the confirm key held for the second run.
    gKeyState[kKeyRight] = KeyState{};
    Hold(kKeyConfirm);
    KeyColeRun();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"talk role 2"}));
}

TEST_F(KeyColePersonTest, ARoleThatDoesNotAnswerIsSlidRoundAsAWall) {
    gRole[2].flags |= kRoleNoTalkKey;
    Hold(kKeyRight);
    KeyColeRun();
    ASSERT_FALSE(gCalls.empty());
    EXPECT_EQ(gCalls.back(), "move 1,-1");
}

TEST_F(KeyColePersonTest, AStepPastThePersonStillSlides) {
    Put(1, 2, 3);  // below-left of the person: up runs along the person's column
    Hold(kKeyUp);
    KeyColeRun();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"move 0,-1"}));
}

TEST_F(KeyColeTest, RandomFightsNeedFlag12AndNotTheMapsFlag) {
    Put(1, 2, 3);
    gFightToChoose = 7;
    Hold(kKeyDown);
    KeyColeRun();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"move 0,1"})) << "flag 12 allows random fights";
    SetFlag(kFlagRandomFights);
    gCalls.clear();
    // The move hook only records the request, so the player stays at row 3 and each run asks for
    // the same step down.
    KeyColeRun();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"move 0,1", "choose 2", "fight 7"}));
    // The base flag plus 4 matches gCurrentMap from SetUp, so this map's no-fights flag stops the
    // fight even with random fights on.
    SetFlag(kFlagBaseNoFights + 4);
    gCalls.clear();
    KeyColeRun();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"move 0,1"}));
    EXPECT_EQ(gFightStep, 2u);
}

TEST_F(KeyColeTest, TheRunKeyTogglesAndRunningDoublesTheStep) {
    gMapWalkStep = 2;
    Hold(kKeyRunToggle);
    Hold(kKeyRight);
    KeyColeRun();
    EXPECT_EQ(gPlayerWalk.runToggle, 1u);
    EXPECT_EQ(gRole[1].act.qq, kQqRun);
    // A map step of 2, doubled by running, gives 4.
    EXPECT_EQ(gWalkStep, 4);
}

TEST_F(KeyColeTest, NothingMovesWhileTheMouseIsSuppressed) {
    gKeyInput.mouseSuppress = 3;
    Hold(kKeyDown);
    KeyColeRun();
    EXPECT_TRUE(gCalls.empty());
}

} // namespace
