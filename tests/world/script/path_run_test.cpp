/*
 * Tests PathRun, which steps each active role's path script once per frame against headless game
 * state. Each test assembles a program for path 2 with AssemblePathDat and installs it with
 * SetPathDatabase. It then calls PathRun once per frame and checks story flags, talk variables,
 * role fields and how many message boxes the headless platform has shown. SetUp makes role 1 the
 * player and role 2 the runner of path 2 on an open 10 by 10 grid, and TearDown clears every
 * global the tests touch. The walk tests add RendererMoves after PathRun in each Frame, so script
 * steps come first and the pixel movement of path slots follows.
 */
#include "world/script/path_run.h"

#include <gtest/gtest.h>

#include "world/talk_state.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/errorbox.h"
#include "base/game_state.h"
#include "base/memory.h"
#include "platform/headless/headless.h"
#include "tests/world/walk/grid_map.h"
#include "tools/path_asm.h"
#include "world/map/draw_order.h"
#include "world/script/path_slot.h"
#include "world/role/role_record.h"
#include "world/story_flags.h"

namespace {

class PathRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessReset();
        ResetErrorBoxes();
        ResetStoryFlags();
        ResetPathScripts();
        // Only role 2 gets a pathNumber, so it is the one role with a script; role 1 is the player
        // and runs none.
        for (RoleRecord& r : gRole) r = RoleRecord{};
        // Positions in these tests are pixels at 16 per cell, so cell (4, 6) is pixel (64, 96).
        LoadOpenGrid(10, 10);
        AllocDrawOrder();
        gStoryClock = 0;
        TotalRole = 3;
        gPlayerRole = 1;
        gRole[1].guid = 1;
        gRole[1].flags = kRoleActive;
        gRole[2].guid = 2;
        gRole[2].flags = kRoleActive;
        gRole[2].pathNumber = 2;
    }
    void TearDown() override {
        // say copies text into the role, so the copy is freed before the records are wiped; wiping
        // first would lose the pointer.
        for (RoleRecord& r : gRole) FreeMem(r.text);
        for (RoleRecord& r : gRole) r = RoleRecord{};
        FreeDrawOrder();
        ResetPathScripts();
        ResetStoryFlags();
        TotalRole = 0;
        gStoryClock = 0;
        // The walk tests write blocking and occupancy bits into gMap's cells, so the map is
        // cleared for the next test.
        gMap = MapData{};
    }
    // Path 2's program.
    void Load(const std::string& program) {
        std::vector<uint8_t> bytes;
        std::string error;
        // The "path 2" header puts every program loaded here in role 2's path; ASSERT_TRUE fails
        // the test but returns only from Load.
        ASSERT_TRUE(AssemblePathDat("path 2\n" + program, &bytes, &error)) << error;
        SetPathDatabase(bytes);
    }
    // Script faults show up here as boxes, which is how the tests check that a fault is reported
    // exactly once.
    size_t Boxes() const { return HeadlessMessageBoxes().size(); }
    RoleRecord& Role() { return gRole[2]; }
};

TEST_F(PathRunTest, AWaitOfThreeYieldsFourFrames) {
    // A wait of 3 keeps setflag 5 from running for four calls of PathRun; the fifth sets the flag,
    // and end leaves pathNumber 0.
    Load("setwait 3\nwait\nsetflag 5\nend\n");
    for (int frame = 1; frame <= 4; ++frame) {
        PathRun();
        EXPECT_FALSE(IsFlag(5)) << frame;
    }
    PathRun();
    EXPECT_TRUE(IsFlag(5));
    EXPECT_EQ(Role().pathNumber, 0);
}

TEST_F(PathRunTest, WalkWaitLoopRunsOnEveryFrameWithoutFaults) {
    // After the first pass, each pass of this loop takes two calls because of the wait of 1, so
    // nine of twenty calls run addvar; no box shows that a loop that waits is not taken for a
    // fault.
    Load("top:\nsetwait 1\nwait\naddvar 3 1\njump top\n");
    for (int frame = 0; frame < 20; ++frame) PathRun();
    EXPECT_EQ(gTalkVar[3], 9u) << "frames 3, 5, .. 19 add";
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(PathRunTest, AJumpToItselfEndsTheScriptWithOneReport) {
    // A loop with no wait never yields, so PathRun ends the script and reports it; the rerun that
    // follows, with pathNumber and pathPc set back, raises no second box.
    Load("top:\njump top\n");
    PathRun();
    EXPECT_EQ(Role().pathNumber, 0);
    EXPECT_EQ(Boxes(), 1u);
    Role().pathNumber = 2;
    Role().pathPc = 0;
    PathRun();
    EXPECT_EQ(Boxes(), 1u) << "reported once";
}

TEST_F(PathRunTest, ScriptFaultsEndTheScriptOnce) {
    struct Case {
        const char* program;
        size_t boxes;
    };
    // Four programs fault, place 10 0 among them with a column outside the 10-wide grid, and a
    // plain setflag does not; PathRun runs twice so a second report would show in the count.
    for (Case c : {Case{"setflag 1\nword 38\n", 1}, Case{"setvar 64 1\n", 1}, Case{"jump 2\n", 1},
                   Case{"place 10 0\n", 1}, Case{"setflag 1\n", 0}}) {
        // SetUp is called by hand so each case starts from fresh globals and its own box count.
        SetUp();
        Load(c.program);
        PathRun();
        PathRun();
        EXPECT_EQ(Role().pathNumber, 0) << c.program;
        EXPECT_EQ(Boxes(), c.boxes) << c.program;
    }
}

TEST_F(PathRunTest, FlagListsAndVariables) {
    // Traced: var 4 is 995 + 10 but reads 1000, so addition stops at 1000; var 5 is 3 - 9 and
    // stops at 0; var 4 at 1000 meets ifvaratleast 1000, which skips setflag 3.
    Load("ifallflags all\nsetflag 1\nall:\nifanyflag any\nsetflag 2\nany:\n"
         "setvar 4 995\naddvar 4 10\nsetvar 5 3\nsubvar 5 9\nifvaratleast 4 1000 big\nsetflag 3\nbig:\nend\n");
    PathRun();
    EXPECT_FALSE(IsFlag(1)) << "an empty list of all flags jumps";
    EXPECT_TRUE(IsFlag(2)) << "an empty list of any flag does not";
    EXPECT_EQ(gTalkVar[4], 1000u);
    EXPECT_EQ(gTalkVar[5], 0u);
    EXPECT_FALSE(IsFlag(3));
}

TEST_F(PathRunTest, RestartingItsOwnScriptRunsOnInTheSameFrame) {
    // First pass: flag 11 is clear, so setflag 11 and restartrole 2 send the script back to the
    // start within the same call; ifflag 11 now jumps to done, where setflag 12 and restartrole
    // 65534 run before end.
    Load("ifflag 11 done\nsetflag 11\nrestartrole 2\ndone:\nsetflag 12\nrestartrole 65534\nend\n");
    PathRun();
    EXPECT_TRUE(IsFlag(12));
    EXPECT_EQ(gRole[1].pathNumber, 0) << "the player gets no script";
    EXPECT_EQ(Role().pathNumber, 0);
}

TEST_F(PathRunTest, TheClockWaitsAndCountsAcrossItsWrap) {
    Load("waitclock 2000\nsetflag 1\nmarkclock\ntop:\nifclocksince 10 late\nwait\njump top\nlate:\nsetflag 2\nend\n");
    // The clock wraps from 1000 to 0, as the six frames counted from 1000 to 5 show; waitclock
    // 2000 is past that top and is met when the clock reaches 1000.
    gStoryClock = 999;
    PathRun();
    EXPECT_FALSE(IsFlag(1));
    gStoryClock = 1000;
    PathRun();
    EXPECT_TRUE(IsFlag(1)) << "a time past the clock's top waits for the top";
    EXPECT_EQ(gClockMark, 1000u);
    gStoryClock = 5; // wrapped: 6 frames since the mark
    PathRun();
    EXPECT_FALSE(IsFlag(2));
    // From the mark at 1000 to 10 is eleven frames, enough for ifclocksince 10; six frames were
    // not.
    gStoryClock = 10; // 11 frames
    PathRun();
    EXPECT_TRUE(IsFlag(2));
}

TEST_F(PathRunTest, PlaceMovesTheRoleToACellOfTheMap) {
    Load("place 4 6\nend\n");
    // The role has to be in the draw order for place to move it from bucket 0 to bucket 6, its new
    // row; cell index 64 is 6 * 10 + 4 on the 10-wide grid.
    InsertDrawOrder(&Role(), 0);
    PathRun();
    EXPECT_EQ(Role().x, 64);
    EXPECT_EQ(Role().y, 96);
    EXPECT_EQ(Role().cellIndex, 64);
    EXPECT_EQ(DrawOrderBucket(0, 6), &Role());
}

TEST_F(PathRunTest, RoleTextIsCopiedAndFreed) {
    Load("say 12 \"hi\"\nsay 3 \"there\"\nunsay\nend\n");
    // Each say stops the script for the frame, so each call of PathRun shows the result of one
    // more say; unsay leaves text null.
    PathRun();
    ASSERT_NE(Role().text, nullptr);
    EXPECT_STREQ(Role().text, "hi");
    EXPECT_EQ(Role().textKind, 0u);
    PathRun();
    EXPECT_STREQ(Role().text, "there");
    EXPECT_EQ(Role().textKind, 3u);
    PathRun();
    EXPECT_EQ(Role().text, nullptr);
}

TEST_F(PathRunTest, DeletedHeldAndCompanionRolesDoNotRun) {
    Load("setflag 7\nend\n");
    // Each of these flags alone keeps the active role's script from running, and so does a nonzero
    // talkLock.
    for (uint32_t flag : {kRoleDeleted, kRoleHeld, kRoleCompanion}) {
        Role().flags = kRoleActive | flag;
        PathRun();
        EXPECT_FALSE(IsFlag(7));
    }
    Role().flags = kRoleActive;
    Role().talkLock = 1;
    PathRun();
    EXPECT_FALSE(IsFlag(7));
    Role().talkLock = 0;
    PathRun();
    EXPECT_TRUE(IsFlag(7));
}

TEST_F(PathRunTest, IfNearMeasuresFromTheOtherRole) {
    Load("ifnear 1 2 near\nend\nnear:\nsetflag 9\nend\n");
    // Role 1 at x 32 and role 2 at x 64 are two cells apart, within ifnear's 2; at x 80 they are
    // three apart and the jump is not taken.
    gRole[1].x = 32;
    Role().x = 64;
    PathRun();
    EXPECT_TRUE(IsFlag(9));
    ClearFlag(9);
    // The first run ended the script, so pathNumber and pathPc are set back by hand to run it
    // again.
    Role().pathNumber = 2;
    Role().pathPc = 0;
    Role().x = 80;
    PathRun();
    EXPECT_FALSE(IsFlag(9));
}

// The renderer's share of a script move: the step's pixels each frame, the
// turn handed back at each cell.
void RendererMoves() {
    // Free slots and slots whose position carries kSlotPaused are skipped: a paused slot waits for
    // PathRun to issue the next step.
    for (PathSlot& slot : gPathSlots) {
        if (slot.role == kSlotFree || (slot.position & kSlotPaused)) continue;
        RoleRecord& r = gRole[slot.role];
        r.x += slot.stepX;
        r.y += slot.stepY;
        // Once both coordinates sit on a 16-pixel cell edge, the slot counts one more cell and
        // pauses, which hands the turn back to the script.
        if (r.x % 16 == 0 && r.y % 16 == 0) slot.position = uint16_t((slot.position + 1) | kSlotPaused);
    }
}

class PathWalkTest : public PathRunTest {
protected:
    // The script runs before movement, so a step issued in a frame is drawn in that same frame.
    void Frame() {
        PathRun();
        RendererMoves();
    }
    void Put(int i, int cx, int cy) {
        gRole[i].x = cx * 16;
        gRole[i].y = cy * 16;
        gRole[i].act.width = gRole[i].act.height = 1;
    }
};

TEST_F(PathWalkTest, WalkWaitLoop) {
    // The step is 4 pixels a frame, so a cell takes four frames; x ends at 36, which is cell 2's
    // 32 plus the first step of the next trip.
    Load("top:\nwalkto 5 2\narrive\nsetwait 2\nwait\nwalkto 2 2\narrive\naddvar 1 1\njump top\n");
    Put(2, 2, 2);
    std::vector<int> xs;
    for (int frame = 0; frame < 60 && gTalkVar[1] == 0; ++frame) {
        Frame();
        xs.push_back(Role().x);
    }
    EXPECT_EQ(gTalkVar[1], 1u);
    EXPECT_EQ(Role().x, 36) << "back on cell 2, and the next trip starts in the same frame";
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 80) << "reached cell 5";
    EXPECT_EQ(std::count(xs.begin(), xs.end(), 80), 4) << "arrival, then a wait of two";
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(PathWalkTest, ABlockedStepPassesWhenOnlyRolesBlockAfterItsRetries) {
    Load("walkto 4 2\narrive\nsetflag 3\nend\n");
    Put(2, 2, 2);
    gMap.cells[2 * gMap.width + 3] |= 0x20000000; // a role that blocks stands east
    int paused = 0;
    // The loop counts frames in which the walker is still at x 32, that is, frames its step into
    // the blocked cell was refused.
    for (int frame = 0; frame < 40 && Role().x == 32; ++frame) {
        Frame();
        if (Role().x == 32) ++paused;
    }
    EXPECT_EQ(paused, 9) << "nine blocked tries: only past eight retries do roles stop blocking";
    for (int frame = 0; frame < 40 && !IsFlag(3); ++frame) Frame();
    EXPECT_TRUE(IsFlag(3));
    EXPECT_EQ(Role().x, 64);
    // Arrival at cell 4 is x 64, and the end of the route leaves role 2 with no slot.
    EXPECT_EQ(FindPathSlot(2), nullptr) << "the slot is freed at the end of the route";
}

// The player blocks as the sample's people do (role flag 0x4000): a walker
// does not walk over it after its retries while it can step aside, only
// while a talk holds it.
TEST_F(PathWalkTest, AWalkerWaitsForTheFreePlayerAndPassesAHeldOne) {
    Load("walkto 4 2\narrive\nsetflag 3\nend\n");
    Put(2, 2, 2);
    Put(1, 3, 2);
    gRole[1].flags = kRoleActive | kRoleMarkBit29;
    gMap.cells[2 * gMap.width + 3] |= 0x30000000;
    // Forty frames pass while the player is free, and the walker never moves.
    for (int frame = 0; frame < 40; ++frame) Frame();
    EXPECT_EQ(Role().x, 32) << "the walker waits for the player";
    gDialogState = kDialogPlayerHeld;
    for (int frame = 0; frame < 40 && !IsFlag(3); ++frame) Frame();
    EXPECT_TRUE(IsFlag(3)) << "a talk holds the player: the walker passes";
    // gDialogState is not reset by TearDown, so the test puts it back itself.
    gDialogState = 0;
}

TEST_F(PathWalkTest, TheRetryCountNeverWraps) {
    Load("walkto 4 2\narrive\nend\n");
    Put(2, 2, 2);
    gMap.cells[2 * gMap.width + 3] |= 0x20000000;
    Role().talkLock = 0;
    PathRun();
    PathSlot* slot = FindPathSlot(2);
    ASSERT_NE(slot, nullptr);
    // With retries forced to 255, the next blocked try lets the step through and reads back 0, not
    // a value that wrapped past 255.
    slot->retries = 255;
    PathRun();
    EXPECT_EQ(slot->retries, 0) << "past eight tries walls alone block";
}

TEST_F(PathWalkTest, ATalkLockHoldsTheArrivalWait) {
    Load("walkto 4 2\narrive\nsetflag 3\nend\n");
    Put(2, 2, 2);
    Role().talkLock = 1;
    // PathCommand runs role 2's script directly, past the talkLock check in PathRun, so the test
    // shows that the arrival wait holds on its own.
    PathCommand(2); // the lock also keeps PathRun away; the wait itself holds too
    for (int frame = 0; frame < 20; ++frame) {
        PathCommand(2);
        RendererMoves();
    }
    EXPECT_EQ(Role().x, 32);
    EXPECT_FALSE(IsFlag(3));
    Role().talkLock = 0;
    for (int frame = 0; frame < 40 && !IsFlag(3); ++frame) Frame();
    EXPECT_TRUE(IsFlag(3));
}

TEST_F(PathWalkTest, RestartingAMovingRoleTakesItBackToTheCellItLeft) {
    std::vector<uint8_t> bytes;
    // Path 3 waits one frame, sets flag 30 and restarts role 2; path 2 walks toward cell 8 until
    // flag 30 sends it to setflag 31.
    ASSERT_TRUE(AssemblePathDat("path 2\nifflag 30 done\nwalkto 8 2\narrive\nend\ndone:\nsetflag 31\nend\n"
                                "path 3\nsetwait 1\nwait\nsetflag 30\nrestartrole 2\nend\n",
                                &bytes, nullptr));
    SetPathDatabase(bytes);
    Put(2, 2, 2);
    TotalRole = 4;
    gRole[3].guid = 3;
    gRole[3].flags = kRoleActive;
    gRole[3].pathNumber = 3;
    // Two frames take role 2 from x 32 through 36 to 40; in the third, role 3's restartrole runs
    // first.
    Frame();
    Frame();
    ASSERT_EQ(Role().x, 40) << "half way to the next cell";
    Frame(); // role 3 restarts role 2
    EXPECT_EQ(Role().x, 32) << "back along its step to the cell it left";
    // Bit 0x10000000 is checked on the cell left and the cell entered: the mark is back on (2, 2)
    // and gone from (3, 2).
    EXPECT_EQ(gMap.cells[2 * gMap.width + 2] & 0x10000000u, 0x10000000u) << "its cell is marked again";
    EXPECT_EQ(gMap.cells[2 * gMap.width + 3] & 0x10000000u, 0u);
    EXPECT_EQ(FindPathSlot(2), nullptr);
    EXPECT_EQ(Role().pathNumber, 2);
    EXPECT_EQ(Role().pathPc, 0u);
    Frame();
    EXPECT_TRUE(IsFlag(31)) << "its script ran again from the start";
}

TEST_F(PathWalkTest, AnUnreachableTargetPutsTheRoleThereWithItsDrawOrder) {
    Load("walkto 8 8\nend\n");
    Put(2, 2, 2);
    InsertDrawOrder(&Role(), 0);
    // Every cell of the 3 by 3 block around (8, 8) but its centre is set to 0x40000000, so no
    // route reaches the centre.
    for (int c = 7; c <= 9; ++c)
        for (int r = 7; r <= 9; ++r)
            if (c != 8 || r != 8) gMap.cells[size_t(r) * gMap.width + size_t(c)] = 0x40000000;
    PathRun();
    EXPECT_EQ(Role().x, 128);
    EXPECT_EQ(Role().y, 128);
    EXPECT_EQ(DrawOrderBucket(0, 8), &Role());
    EXPECT_EQ(Boxes(), 1u);
}

TEST_F(PathWalkTest, FollowWalksToTheOtherRolesTurnedOffset) {
    Load("followoffset 1 0 2\narrive\nsetflag 4\nend\n");
    Put(1, 5, 5);
    // The target is role 1's cell (5, 5) plus (2, 0), which is cell (7, 5), pixel (112, 80).
    gRole[1].act.dir = kFaceE; // (0, 2) turned east is (2, 0)
    Put(2, 1, 5);
    for (int frame = 0; frame < 80 && !IsFlag(4); ++frame) Frame();
    EXPECT_TRUE(IsFlag(4));
    EXPECT_EQ(Role().x, 7 * 16);
    EXPECT_EQ(Role().y, 5 * 16);
}

} // namespace
