// The role, movement and view instructions of the talk machine, one
// instruction at a time on a small generated map. Walking is carried out by
// the renderer's own path moves (StepTalkMoves) so that the waits can be run
// frame by frame; every wait that could stall has a fixture that must end
// within a bound.
#include "world/script/talk_role.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/errorbox.h"
#include "base/game_state.h"
#include "platform/headless/headless.h"
#include "tests/support/talk_moves.h"
#include "tests/world/role/role_def_image.h"
#include "tests/world/script/talk_test_util.h"
#include "tests/world/walk/grid_map.h"
#include "world/game_buffers.h"
#include "world/map/draw_order.h"
#include "world/map/map_effects.h"
#include "world/map/map_render.h"
#include "world/maps_image.h"
#include "world/new_game.h"
#include "world/role/role_def.h"
#include "world/role/role_helpers.h"
#include "world/script/path_slot.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"
#include "world/world_reset.h"
#include "tests/support/empty_act_packs.h"

namespace {

// Tests write these GUIDs as decimal numbers in talk code (20, 21, 30, 99). SetUp puts 20 and 21
// on the map as roles 1 and 2. MakeDefs gives 30 a definition but no record on the map, and 99 has
// neither.
constexpr uint16_t kGuidA = 20, kGuidB = 21, kGuidOff = 30, kGuidNoDef = 99;

// Each test starts from reset globals, an open 80 by 60 grid with the camera at the origin, the
// player as role 0 at cell (10,10), kGuidA as role 1 at (5,5) and kGuidB as role 2 at (8,5), so
// roles 1 and 2 are three cells apart on one row.
class TalkRoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessReset();
        ResetErrorBoxes();
        ResetStoryFlags();
        ResetGameState();
        ResetWorld();
        ResetKeyStates();
        ResetTalkMachine();
        ClearPathSlots();
        // The grid must be loaded and the draw order allocated before AddRole, because AddRole
        // computes a cell index and inserts into the draw order.
        LoadOpenGrid(80, 60);
        AllocDrawOrder();
        // The camera spans exactly one view from the origin; the view and off-view tests below
        // measure against its right edge.
        gCamera = {0, 0, kViewWidth, kViewHeight};
        MakeDefs();
        AddRole(0, 1, 10, 10);  // the player
        gPlayerRole = 0;
        AddRole(1, kGuidA, 5, 5);
        AddRole(2, kGuidB, 8, 5);
        ResetPartyLine();
    }
    void TearDown() override {
        // Frees the image MakeDefs installed and clears the definition pointer and size with it,
        // so the next SetUp starts without definitions.
        FreeMapsImage();
        gRoleDef = nullptr;
        gRoleDefBytes = 0;
        ResetWorld();
        ResetTalkMachine();
        ClearPathSlots();
    }

    // Definitions for kGuidA, kGuidB and kGuidOff (map 0), in a maps.dat image.
    void MakeDefs() {
        // Installs one definition for each of the three GUIDs, all built from the same record
        // values.
        InstallRoleDefImage({kGuidA, kGuidB, kGuidOff}, {0, 0, 0, 1, 2, 3, 4, 7, 0, 0, 0x8000, 0});
    }
    // Returns a copy, so a change to the returned RoleDef is lost unless it is written back with
    // PutRoleDefAt, as SetDefFlags does; call it only with a GUID that MakeDefs installed.
    static RoleDef Def(uint16_t guid) { return GetRoleDefAt(uint32_t(FindRoleDef(guid))); }

    // Overwrites record i completely, so a test can re-add an index to move a role or reset its
    // act. The position is the cell times 16 pixels, the cell index follows from it, and the
    // record goes into draw plane 0. TotalRole grows only when i is at or past its end: AddRole(3,
    // ...) with TotalRole 3 makes it 4, while re-adding index 1 leaves it alone.
    static RoleRecord& AddRole(uint32_t i, uint16_t guid, int cx, int cy) {
        RoleRecord& r = gRole[i];
        r = RoleRecord{};
        ResetActRecord(&r.act);
        r.guid = guid;
        r.x = cx * 16;
        r.y = cy * 16;
        r.flags = kRoleActive;
        r.cellIndex = RoleCellIndex(&r);
        InsertDrawOrder(&r, 0);
        if (TotalRole <= i) TotalRole = i + 1;
        return r;
    }

    // Looks up by role index, not by GUID.
    static PathSlot* SlotForRole(uint32_t i) { return FindPathSlot(i); }
    // Read, change and write back, because Def hands out a copy.
    static void SetDefFlags(uint16_t guid, uint16_t flags) {
        RoleDef d = Def(guid);
        d.flags = flags;
        PutRoleDefAt(uint32_t(FindRoleDef(guid)), d);
    }
    // Marks the cells of role 1 for its block kind, so HideAndShow can see that hide clears them.
    static void MarkCellsForTest() { SetRoleBlockKind(&gRole[1]); }

    // Counts the headless message boxes shown since the last HeadlessReset; most tests count
    // reported errors this way.
    static size_t Boxes() { return HeadlessMessageBoxes().size(); }
    static std::string LastCaption() {
        // With no box the result is an empty string, so a caption check fails instead of reading
        // back() of an empty list.
        return HeadlessMessageBoxes().empty() ? std::string() : HeadlessMessageBoxes().back().caption;
    }

    // Runs the one instruction of `code` at offset 0.
    static TalkStep Run(const std::string& code) {
        // A program that does not load counts as a failed step, so the test sees kFail without
        // running anything.
        if (!LoadTalkCode(code)) return TalkStep::kFail;
        return RunTalkInstrAt(0);
    }

    // Runs the instruction at pc once a frame until it stops waiting; the
    // frames it took, or `limit` + 1 when it never did.
    static int RunFrames(uint32_t pc, int limit, TalkStep* last = nullptr) {
        // Frames are counted from 1. An instruction that waits twice and then continues returns 3,
        // and one that never stops waiting returns limit + 1.
        for (int frame = 1; frame <= limit; ++frame) {
            const TalkStep step = RunTalkInstrAt(pc);
            if (last) *last = step;
            // Any step other than kWait ends the loop, including kFail and kYield.
            if (step != TalkStep::kWait) return frame;
            // Talk moves advance only between tries, the same way the renderer would step them
            // between frames.
            StepTalkMoves();
        }
        return limit + 1;
    }
};

// ---- Act, facing and speed --------------------------------------------------------------------------

struct ActCase {
    const char* code;
    // The act, qq and dir the role must have after the instruction, starting from a freshly reset
    // act.
    int act, qq, dir;
    uint16_t waitOverride;  // before and after
    // The expected waitOverride afterwards. Every case starts from 9, so each value shows what the
    // instruction stored: setwait 7 gives 7, clearwait gives 0xFFFF, setspeed 3 gives 0x8003 and
    // clearspeed gives 0.
    uint16_t wantOverride;
    // Whether kRoleScriptAct must be set afterwards; only the two cases that change dir expect it.
    bool scriptFlag;
};

TEST_F(TalkRoleTest, ActInstructionsSetTheRolesAct) {
    const ActCase cases[] = {
        {"setqq 20 8", 0, 8, 0, 9, 9, false},
        {"setdir 20 3", 0, 0, 3, 9, 9, true},
        {"setactqqdir 20 0 5 -1", 0, 5, 0, 9, 9, true},
        {"setactqqdir 20 -1 -1 6", 0, 0, 6, 9, 9, true},
        {"setwait 20 7", 0, 0, 0, 9, 7, false},
        {"clearwait 20", 0, 0, 0, 9, 0xFFFF, false},
        {"setspeed 20 3", 0, 0, 0, 9, 0x8003, false},
        {"clearspeed 20", 0, 0, 0, 9, 0, false},
    };
    for (const ActCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Re-adding role 1 for each case keeps one case's act from leaking into the next. The
        // returned reference sets the starting override before the instruction runs.
        AddRole(1, kGuidA, 5, 5).act.waitOverride = c.waitOverride;
        EXPECT_EQ(Run(c.code), TalkStep::kContinue);
        EXPECT_EQ(gRole[1].act.act, c.act);
        EXPECT_EQ(gRole[1].act.qq, c.qq);
        EXPECT_EQ(gRole[1].act.dir, c.dir);
        EXPECT_EQ(gRole[1].act.waitOverride, c.wantOverride);
        EXPECT_EQ((gRole[1].flags & kRoleScriptAct) != 0, c.scriptFlag);
    }
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(TalkRoleTest, ActChangesOfARoleOffTheMapGoIntoItsDefinition) {
    // Role 30 has no record on the map, so its changes land in the definition: act[0] holds the
    // act, act[1] the qq and act[2] the dir.
    EXPECT_EQ(Run("setqq 30 9"), TalkStep::kContinue);
    EXPECT_EQ(Def(kGuidOff).act[1], 9);
    // The definition's flags go from 0x8000 (the value show 30 restores below) to 0x9000 once a qq
    // is set.
    EXPECT_EQ(Def(kGuidOff).flags, 0x9000);
    EXPECT_EQ(Run("setdir 30 6"), TalkStep::kContinue);
    EXPECT_EQ(Def(kGuidOff).act[2], 6);
    EXPECT_EQ(Run("setact 30 44"), TalkStep::kContinue);
    EXPECT_EQ(Def(kGuidOff).act[0], 44);
    // An argument of -1 keeps that field, so act[0] stays 44.
    EXPECT_EQ(Run("setactqqdir 30 -1 2 -1"), TalkStep::kContinue);
    EXPECT_EQ(Def(kGuidOff).act[0], 44);
    EXPECT_EQ(Def(kGuidOff).act[1], 2);
    // Without a definition nothing changes and nothing is reported.
    EXPECT_EQ(Run("setqq 99 1"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(TalkRoleTest, ARunOfActChangesForOneRoleStepsItsActOnceAfterTheLast) {
    // Act 77 has no stream: every step is reported, so the boxes count the steps.
    const EmptyActPacks packs;
    // Act 77 must be set before the run, so that any step of the act reports.
    gRole[1].act.act = 77;
    ASSERT_TRUE(LoadTalkCode("setqq 20 8\nsetdir 20 3\nsetqq 21 1\nsetact 20 77"));
    EXPECT_EQ(RunTalkInstrAt(0), TalkStep::kContinue);
    // Offsets 0, 6 and 12 are where LoadTalkCode puts the first three instructions. After setdir
    // at 6, the next instruction (setqq 21) is for another role, so the act of role 20 is stepped
    // once, giving one box captioned after the last change.
    EXPECT_EQ(RunTalkInstrAt(6), TalkStep::kContinue);  // the next one is for another role: stepped
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastCaption(), "Act Err(Talk:ChangDir)");
    ASSERT_TRUE(LoadTalkCode("setqq 20 8\nsetdir 20 3\nsetact 20 77\nunlock 20"));
    // Clears the boxes of the first program so the second count starts at zero.
    HeadlessReset();
    EXPECT_EQ(RunTalkInstrAt(0), TalkStep::kContinue);
    // The next instruction, setact 20 77, is for the same role, so setdir here steps nothing and
    // no box appears.
    EXPECT_EQ(RunTalkInstrAt(6), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 0u);
    // setact is followed by unlock, which is not an act change, so the act is stepped now and the
    // caption names the act change.
    EXPECT_EQ(RunTalkInstrAt(12), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastCaption(), "Act Err(Talk:ChangAct)");
}

TEST_F(TalkRoleTest, ActZeroIsReportedAndTheTalkGoesOn) {
    // Act 0 is reported, but the instruction still continues and the act stays 0.
    EXPECT_EQ(Run("setact 20 0"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(gRole[1].act.act, 0);
}

TEST_F(TalkRoleTest, RestoreInstructionsTakeTheSavedCopies) {
    // A saved field of -1 means nothing is saved.
    ActRecord& a = gRole[1].act;
    a.qq = 8;
    a.dir = 2;
    a.savedQq = 0;
    a.savedDir = 5;
    // The saved qq 0 is a real value: qq becomes 0 and the saved copy drops back to -1.
    EXPECT_EQ(Run("restoreqq 20"), TalkStep::kContinue);
    EXPECT_EQ(a.qq, 0);
    EXPECT_EQ(a.savedQq, -1);
    EXPECT_EQ(Run("restoreqq 20"), TalkStep::kContinue);  // nothing saved: kept
    EXPECT_EQ(a.qq, 0);
    EXPECT_EQ(Run("restoredir 20"), TalkStep::kContinue);
    EXPECT_EQ(a.dir, 5);
    a.savedAct = 0;
    a.savedQq = 16;
    a.savedDir = -1;
    a.cursor = 12;
    // restoreact takes the saved qq 16, keeps dir 5 because savedDir is -1, sets the cursor back
    // to 0 and clears the saved qq.
    EXPECT_EQ(Run("restoreact 20"), TalkStep::kContinue);
    EXPECT_EQ(a.qq, 16);
    EXPECT_EQ(a.dir, 5);
    EXPECT_EQ(a.cursor, 0);
    EXPECT_EQ(a.savedQq, -1);
}

TEST_F(TalkRoleTest, WaitPassWaitsForThePassCounterAndRefusesMoreThanTheMark) {
    ActRecord& a = gRole[1].act;
    a.act = 5;
    a.stepWord = 0x0104;  // pass 1 of mark 4
    // With pass 1 of mark 4, a wait for pass 2 keeps waiting.
    EXPECT_EQ(Run("waitpass 20 2"), TalkStep::kWait);
    a.stepWord = 0x0204;
    EXPECT_EQ(Run("waitpass 20 2"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 0u);
    // Pass 5 is past mark 4, so the wait is refused with a box instead of waiting forever.
    EXPECT_EQ(Run("waitpass 20 5"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(Run("waitpass 55 1"), TalkStep::kContinue);  // not on the map
    EXPECT_EQ(Boxes(), 2u);
    a.act = 0;  // an act that plays nothing never counts: no wait
    a.stepWord = 0x0004;
    EXPECT_EQ(Run("waitpass 20 2"), TalkStep::kContinue);
}

// Role 2 is put east, west, north and south of role 1 at (5,5), and finally on the same cell,
// where the expected dir is 0. Each case clears the hold and sets dir 6 and qq 8, so the checks
// show that turnface sets all three.
TEST_F(TalkRoleTest, TurnFaceTurnsRoleOneTowardRoleTwoAndHoldsIt) {
    struct Case {
        int cx, cy;
        int dir;
    } cases[] = {{12, 5, kFaceE}, {1, 5, kFaceW}, {5, 1, kFaceN}, {5, 9, kFaceS}, {5, 5, 0}};
    for (const Case& c : cases) {
        AddRole(2, kGuidB, c.cx, c.cy);
        gRole[1].flags &= ~kRoleHeld;
        gRole[1].act.dir = 6;
        gRole[1].act.qq = 8;
        EXPECT_EQ(Run("turnface 20 21"), TalkStep::kContinue);
        EXPECT_EQ(gRole[1].act.dir, c.dir) << c.cx << "," << c.cy;
        EXPECT_EQ(gRole[1].act.qq, 0);
        EXPECT_TRUE(gRole[1].flags & kRoleHeld);
    }
}

TEST_F(TalkRoleTest, SeekActRestartsTheAct) {
    // Whatever the number given, the test expects the cursor and the act's wait to go back to 0.
    gRole[1].act.cursor = 9;
    gRole[1].act.wait = 3;
    EXPECT_EQ(Run("seekact 20 3"), TalkStep::kContinue);
    EXPECT_EQ(gRole[1].act.cursor, 0);
    EXPECT_EQ(gRole[1].act.wait, 0);
}

// ---- Flags, definitions and records ------------------------------------------------------------------

struct FlagCase {
    const char* mnemonic;
    // The role flag bit that the mnemonic sets or clears.
    uint32_t flag;
};

TEST_F(TalkRoleTest, FlagSwitchesSetAndClearOnTheMapAndInTheDefinition) {
    // Each mnemonic is checked on role 1, on the talk starter (the player here) and on the
    // definition of role 30.
    const FlagCase cases[] = {{"flag40", 0x40},     {"flag20", 0x20},     {"flag10", 0x10},   {"flag1000", 0x1000},
                              {"flag800", 0x800},   {"flag2000", 0x2000}, {"flag100", 0x100}, {"flag4000", 0x4000}};
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        const std::string m = c.mnemonic;
        EXPECT_EQ(Run(m + " 20 1"), TalkStep::kContinue);
        EXPECT_TRUE(gRole[1].flags & c.flag);
        EXPECT_EQ(Run(m + " 20 0"), TalkStep::kContinue);
        EXPECT_FALSE(gRole[1].flags & c.flag);
        EXPECT_EQ(Run(m + " starter 1"), TalkStep::kContinue);  // the starter stands for the player
        EXPECT_TRUE(gRole[0].flags & c.flag);
        // Puts the player back to just kRoleActive, so the next case checks only its own bit.
        gRole[0].flags = kRoleActive;
        EXPECT_EQ(Run(m + " 30 1"), TalkStep::kContinue);
        EXPECT_TRUE(Def(kGuidOff).flags & c.flag);
        EXPECT_EQ(Run(m + " 30 0"), TalkStep::kContinue);
        EXPECT_FALSE(Def(kGuidOff).flags & c.flag);
    }
}

TEST_F(TalkRoleTest, FlagSwitchesRemarkTheCells) {
    // With act 0 the cells would not be marked, so the flag change would show nothing in the
    // cells.
    gRole[1].act.act = 1;  // a role with an act marks its cells
    EXPECT_EQ(Run("flag4000 20 1"), TalkStep::kContinue);
    EXPECT_TRUE(CellAt(5, 5) & kCellRoleMark29);
    EXPECT_EQ(Run("flag4000 20 0"), TalkStep::kContinue);
    // Turning the flag off removes only the extra mark; the role still marks its cell as occupied.
    EXPECT_FALSE(CellAt(5, 5) & kCellRoleMark29);
    EXPECT_TRUE(CellAt(5, 5) & kCellRoleHere);
}

TEST_F(TalkRoleTest, HideAndShow) {
    gRole[1].act.act = 1;
    // Extra bits before hiding, so the check after hide shows which bits it keeps.
    gRole[1].flags |= 0x10000 | kRoleMarkBit29;
    MarkCellsForTest();
    *FreePathSlot() = PathSlot{1};
    // hide clears every flag but kRoleMarkBit29, drops the role's path slot and unmarks its cell.
    EXPECT_EQ(Run("hide 20"), TalkStep::kContinue);
    EXPECT_EQ(gRole[1].flags, uint32_t(kRoleMarkBit29));
    EXPECT_EQ(FindPathSlot(1), nullptr);
    EXPECT_FALSE(CellAt(5, 5) & kCellRoleHere);
    // A saved qq is set so the test can see that show resets it to -1.
    gRole[1].act.savedQq = 3;
    EXPECT_EQ(Run("show 20"), TalkStep::kContinue);
    EXPECT_TRUE(gRole[1].flags & kRoleActive);
    EXPECT_EQ(gRole[1].act.savedQq, -1);
    EXPECT_TRUE(CellAt(5, 5) & kCellRoleHere);
    // For role 30, hide and show change only the definition's flags: 0 after hide, 0x8000 after
    // show.
    EXPECT_EQ(Run("hide 30"), TalkStep::kContinue);
    EXPECT_EQ(Def(kGuidOff).flags, 0);
    EXPECT_EQ(Run("show 30"), TalkStep::kContinue);
    EXPECT_EQ(Def(kGuidOff).flags, 0x8000);
}

TEST_F(TalkRoleTest, HiddenFlagAndCompanions) {
    // The hidden flag instructions yield, where most flag switches continue.
    EXPECT_EQ(Run("flag400on 20"), TalkStep::kYield);
    EXPECT_TRUE(gRole[1].flags & kRoleHidden);
    EXPECT_EQ(Run("flag400off 20"), TalkStep::kYield);
    EXPECT_FALSE(gRole[1].flags & kRoleHidden);
    EXPECT_EQ(Run("flag400on 30"), TalkStep::kYield);
    EXPECT_TRUE(Def(kGuidOff).flags & kRoleHidden);
    gRole[2].flags |= kRoleCompanion;
    // party400on hides only companions: role 2 has the companion flag, role 1 does not.
    EXPECT_EQ(Run("party400on"), TalkStep::kContinue);
    EXPECT_TRUE(gRole[2].flags & kRoleHidden);
    EXPECT_FALSE(gRole[1].flags & kRoleHidden);
    EXPECT_EQ(Run("party400off"), TalkStep::kContinue);
    EXPECT_FALSE(gRole[2].flags & kRoleHidden);
    EXPECT_EQ(Run("nostep 20"), TalkStep::kContinue);
    EXPECT_TRUE(gRole[1].flags & kRoleFar);
    EXPECT_EQ(Run("flag40000 starter"), TalkStep::kContinue);
    EXPECT_TRUE(gRole[0].flags & 0x40000);
}

TEST_F(TalkRoleTest, DrawPlanesMoveTheRoleBetweenPlanes) {
    // The plane number goes both into the low two bits of the flags and into drawPlane.
    EXPECT_EQ(Run("plane1 20"), TalkStep::kYield);
    EXPECT_EQ(gRole[1].flags & 3, 1u);
    EXPECT_EQ(gRole[1].drawPlane, 1);
    EXPECT_EQ(Run("plane2 20"), TalkStep::kYield);
    EXPECT_EQ(gRole[1].drawPlane, 2);
    EXPECT_EQ(Run("plane0 20"), TalkStep::kYield);
    EXPECT_EQ(gRole[1].drawPlane, 0);
    EXPECT_EQ(gRole[1].flags & 3, 0u);
}

TEST_F(TalkRoleTest, TalkAndPathNumbers) {
    // On the map the talk number goes into the record; off the map it goes into the definition.
    EXPECT_EQ(Run("settalk 20 321"), TalkStep::kContinue);
    EXPECT_EQ(gRole[1].talkNumber, 321);
    EXPECT_EQ(Run("settalk 30 322"), TalkStep::kContinue);
    EXPECT_EQ(Def(kGuidOff).talk, 322);
    // setpath on a definition yields and also marks the definition with kRoleScriptAct.
    EXPECT_EQ(Run("setpath 30 12"), TalkStep::kYield);
    EXPECT_EQ(Def(kGuidOff).path, 12);
    EXPECT_TRUE(Def(kGuidOff).flags & kRoleScriptAct);
}

// The step back of a script move is one move back to the cell the step
// left, whatever the direction; an axis without a step rounds.
TEST_F(TalkRoleTest, NewPathStopsAScriptMoveOnTheCellItsStepLeft) {
    struct Case {
        int x, y, stepX, stepY, wantX, wantY;
    } cases[] = {{84, 80, 4, 0, 80, 80}, {84, 92, -4, -4, 96, 96}, {84, 92, 0, 0, 80, 96}, {80, 87, 0, 4, 80, 80}};
    for (const Case& c : cases) {
        PathSlot* slot = FreePathSlot();
        *slot = PathSlot{};
        slot->role = 1;
        slot->mode = kSlotModeScript;
        slot->stepX = int16_t(c.stepX);
        slot->stepY = int16_t(c.stepY);
        gRole[1].x = c.x;
        gRole[1].y = c.y;
        // Each case ends with the slot gone, the new path number set and the path pc at 0, so the
        // next FreePathSlot starts clean.
        EXPECT_EQ(Run("setpath 20 6"), TalkStep::kYield);
        EXPECT_EQ(gRole[1].x, c.wantX);
        EXPECT_EQ(gRole[1].y, c.wantY);
        EXPECT_EQ(FindPathSlot(1), nullptr);
        EXPECT_EQ(gRole[1].pathNumber, 6);
        EXPECT_EQ(gRole[1].pathPc, 0u);
    }
    // A talk move only forgets the script move it keeps.
    PathSlot* slot = FreePathSlot();
    *slot = PathSlot{};
    slot->role = 1;
    slot->mode = kSlotModeTalk;
    // A talk-mode slot survives setpath: role 1 still finds the same slot, and setpath writes
    // 0xFFFF into its third talk word.
    EXPECT_EQ(Run("setpath 20 7"), TalkStep::kYield);
    ASSERT_EQ(FindPathSlot(1), slot);
    EXPECT_EQ(slot->talkWords[2], 0xFFFF);
}

TEST_F(TalkRoleTest, IconsAreTheSharedAnimationsAndABadNumberEndsTheTalk) {
    EXPECT_EQ(Run("icon 20 11"), TalkStep::kYield);
    // Icon 11 points at the shared free act, not at a copy owned by the role.
    EXPECT_EQ(gRole[1].extraAct, &gFreeActs[11]);
    EXPECT_EQ(Run("iconoff 20"), TalkStep::kYield);
    EXPECT_EQ(gRole[1].extraAct, nullptr);
    // Number 12 is refused: the talk fails with a box and the role keeps no icon.
    EXPECT_EQ(Run("icon 20 12"), TalkStep::kFail);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(gRole[1].extraAct, nullptr);
}

// Icons are shared: releasing the roles frees an act a role owns alone and
// never one of the shared icons (the sanitizer build checks the deletes).
TEST_F(TalkRoleTest, ReleasingTheRolesLeavesTheSharedIcons) {
    EXPECT_EQ(Run("icon 20 0"), TalkStep::kYield);
    EXPECT_EQ(Run("icon 21 11"), TalkStep::kYield);
    // Only role 0 owns its act, and it comes from new. Roles 1 and 2 point at shared icons, so
    // FreeRoleBuffers must only drop their pointers.
    gRole[0].extraAct = new ActRecord{};
    FreeRoleBuffers();
    EXPECT_EQ(gRole[1].extraAct, nullptr);
    EXPECT_EQ(gRole[0].extraAct, nullptr);
}

TEST_F(TalkRoleTest, DefineRoleAppendsOverwritesAndStopsAtTheTable) {
    // The definitions are for map 0, so this makes them count as on the current map.
    gCurrentMap = 0;
    // kGuidOff is not on the map: appended.
    EXPECT_EQ(Run("defrole 30 0xFFFF 4 11 12 0 0 0"), TalkStep::kContinue);
    ASSERT_EQ(TotalRole, 4u);
    EXPECT_EQ(gRole[3].guid, kGuidOff);
    EXPECT_EQ(gRole[3].x, 11 * 16);
    EXPECT_EQ(gRole[3].pathNumber, 4);
    EXPECT_GE(gRole[3].drawPlane, 0);
    EXPECT_EQ(Def(kGuidOff).cellX, 11);
    // kGuidA is: rebuilt in place at the player's cell.
    EXPECT_EQ(Run("defrole 20 0xFFFF 0 0xFFFF 0xFFFF 0 0 0"), TalkStep::kContinue);
    EXPECT_EQ(TotalRole, 4u);
    EXPECT_EQ(gRole[1].x, 10 * 16);
    EXPECT_EQ(gRole[1].y, 10 * 16);
    EXPECT_FALSE(gRole[1].flags & kRoleDeleted);
    // Another map: only the definition changes.
    EXPECT_EQ(Run("defrole 21 3 0 1 1 0 0 0"), TalkStep::kContinue);
    EXPECT_EQ(Def(kGuidB).map, 3);
    EXPECT_TRUE(gRole[2].flags & kRoleDeleted);
    // No definition: reported, nothing added.
    EXPECT_EQ(Run("defrole 99 0xFFFF 0 1 1 0 0 0"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(TotalRole, 4u);
    // A full table refuses to append past its last record.
    TotalRole = kMaxRoles;
    // Renaming record 3 takes kGuidOff off the map, so the next defrole must append, which the
    // full table refuses with a second box.
    gRole[3].guid = 77;
    EXPECT_EQ(Run("defrole 30 0xFFFF 4 11 12 0 0 0"), TalkStep::kContinue);
    EXPECT_EQ(TotalRole, kMaxRoles);
    EXPECT_EQ(Boxes(), 2u);
}

TEST_F(TalkRoleTest, DefineRoleGivesAChimneyOneFreeRecord) {
    // kRoleChimney sends the role into the chimney records instead of the role table.
    SetDefFlags(kGuidOff, 0x8000 | kRoleChimney);
    // Record 0 is taken, so the first free one is record 1.
    gChimneys[0].guid = 5;
    EXPECT_EQ(Run("defrole 30 0xFFFF 0 11 12 0 0 0"), TalkStep::kContinue);
    EXPECT_EQ(gChimneys[0].guid, 5);
    EXPECT_EQ(gChimneys[1].guid, kGuidOff);
    EXPECT_EQ(gChimneys[1].x, 11 * 16);
    EXPECT_EQ(gChimneys[2].guid, 0);
    EXPECT_EQ(gChimneys[3].guid, 0);
    // Again: the same record, not another.
    EXPECT_EQ(Run("defrole 30 0xFFFF 0 13 12 0 0 0"), TalkStep::kContinue);
    EXPECT_EQ(gChimneys[1].x, 13 * 16);
    EXPECT_EQ(gChimneys[2].guid, 0);
}

TEST_F(TalkRoleTest, PlaceRoleJoinsOnceAndNotPastTheLine) {
    // The party count starts at 1 and the first join makes it 2; joining again changes nothing.
    EXPECT_EQ(Run("placerole 20"), TalkStep::kYield);
    EXPECT_EQ(gPartyCount, 2u);
    EXPECT_TRUE(gRole[1].flags & kRoleCompanion);
    EXPECT_EQ(Run("placerole 20"), TalkStep::kYield);
    EXPECT_EQ(gPartyCount, 2u);
    // Nine more roles (GUIDs 103 to 111) try to join; the count stops at kPartyLineSlots.
    for (uint32_t i = 3; i < 12; ++i) AddRole(i, uint16_t(100 + i), 1, int(i));
    for (uint32_t i = 3; i < 12; ++i) Run("placerole " + std::to_string(100 + i));
    EXPECT_EQ(gPartyCount, uint32_t(kPartyLineSlots));
}

TEST_F(TalkRoleTest, RemoveCompanionLeavesTheLineWithItsNewWords) {
    EXPECT_EQ(Run("placerole 20"), TalkStep::kYield);
    ASSERT_EQ(gPartyCount, 2u);
    // guid, act, qq, dir, talk, path, flags
    EXPECT_EQ(Run("removecompanion 20 3 4 5 61 7 0x8000"), TalkStep::kYield);
    EXPECT_EQ(gPartyCount, 1u);
    EXPECT_EQ(gRole[1].act.act, 3);
    EXPECT_EQ(gRole[1].act.dir, 5);
    EXPECT_EQ(gRole[1].talkNumber, 61);
    EXPECT_EQ(gRole[1].pathNumber, 7);
    EXPECT_EQ(gRole[1].flags, 0x8000u);
}

TEST_F(TalkRoleTest, BecomePlayer) {
    // The player index and the map script GUID both follow the new player.
    EXPECT_EQ(Run("becomeplayer 21"), TalkStep::kContinue);
    EXPECT_EQ(gPlayerRole, 2u);
    EXPECT_EQ(gMapScriptGuid, uint32_t(kGuidB));
    // A GUID not on the map leaves the player as it was.
    EXPECT_EQ(Run("becomeplayer 55"), TalkStep::kContinue);
    EXPECT_EQ(gPlayerRole, 2u);
}

// ---- Tests -----------------------------------------------------------------------------------------

struct JumpCase {
    const char* code;
    // Whether the test must report a jump; the label t follows right after, so only the returned
    // step tells a jump from a fall-through.
    bool jumps;
};

TEST_F(TalkRoleTest, TestInstructionsJumpWhenTheirConditionHolds) {
    // Role 1 has qq 8, the player qq 16 and role 2 is walking; the cases test against these.
    gRole[1].act.qq = 8;
    gRole[0].act.qq = 16;
    gRole[2].flags |= kRoleWalking;
    // ifroleat takes a role index, not a GUID. ifpointfar measures role 20 from the point: 0 cells
    // from (5,5) does not jump, 4 cells from (9,5) beyond 1 does. Roles 20 and 21 are 3 cells
    // apart, which jumps for 2 but not for 3. Role 30 is tested through its definition, and 99,
    // with no definition, jumps for neither test.
    const JumpCase cases[] = {
        {"ifqq 20 8 t\nt:\nend", true},      {"ifqq 20 0 t\nt:\nend", false},
        {"ifnotqq 20 0 t\nt:\nend", true},   {"ifqq starter 16 t\nt:\nend", true},
        {"ifqq 30 1 t\nt:\nend", true},      {"ifnotqq 30 1 t\nt:\nend", false},
        {"ifqq 99 1 t\nt:\nend", false},     {"ifnotqq 99 1 t\nt:\nend", false},
        {"ifroleat 1 5 5 t\nt:\nend", true}, {"ifroleat 1 5 6 t\nt:\nend", false},
        {"ifpointfar 5 5 1 20 t\nt:\nend", false}, {"ifpointfar 9 5 1 20 t\nt:\nend", true},
        {"ifrolesfar 20 21 2 t\nt:\nend", true}, {"ifrolesfar 20 21 3 t\nt:\nend", false},
        {"ifanywalking t\nt:\nend", true},   {"ifnonewalking t\nt:\nend", false},
        {"iffollowers t\nt:\nend", false},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.code);
        const TalkStep step = Run(c.code);
        EXPECT_EQ(step, c.jumps ? TalkStep::kJump : TalkStep::kContinue);
    }
    EXPECT_EQ(Boxes(), 0u);
    // No role walks now and role 2 is a companion, so the opposite two tests jump.
    gRole[2].flags &= ~kRoleWalking;
    gRole[2].flags |= kRoleCompanion;
    EXPECT_EQ(Run("ifnonewalking t\nt:\nend"), TalkStep::kJump);
    EXPECT_EQ(Run("iffollowers t\nt:\nend"), TalkStep::kJump);
}

TEST_F(TalkRoleTest, RoleAtRefusesARoleIndexOutsideTheTable) {
    // Index 3 equals TotalRole, so it is outside the table.
    EXPECT_EQ(Run("ifroleat 3 5 5 t\nt:\nend"), TalkStep::kFail);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(Run("ifroleat 0xFFFF 5 5 t\nt:\nend"), TalkStep::kFail);
    gRole[2].flags |= kRoleDeleted;
    // A record marked deleted is refused like one outside the table; each of the three refusals
    // adds a box.
    EXPECT_EQ(Run("ifroleat 2 8 5 t\nt:\nend"), TalkStep::kFail);
    EXPECT_EQ(Boxes(), 3u);
}

TEST_F(TalkRoleTest, DistanceTestsReportARoleThatIsNotOnTheMap) {
    // A GUID not on the map never jumps, but each test reports it with a box.
    EXPECT_EQ(Run("ifpointfar 5 5 1 55 t\nt:\nend"), TalkStep::kContinue);
    EXPECT_EQ(Run("ifrolesfar 20 55 1 t\nt:\nend"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 2u);
}

TEST_F(TalkRoleTest, TalkPathTestsSwitchRunOnOff) {
    // Without a talk-mode slot for role 1, ifpathidle does not jump.
    EXPECT_EQ(Run("ifpathidle 20 t\nt:\nend"), TalkStep::kContinue);  // no talk path
    PathSlot* slot = FreePathSlot();
    slot->role = 1;
    slot->mode = kSlotModeTalk;
    gTalkMachine.runOn = true;
    // The role is not walking, so ifpathwalking does not jump and runOn stays set.
    EXPECT_EQ(Run("ifpathwalking 20 t\nt:\nend"), TalkStep::kContinue);
    EXPECT_TRUE(gTalkMachine.runOn);
    // An idle talk path jumps and clears runOn.
    EXPECT_EQ(Run("ifpathidle 20 t\nt:\nend"), TalkStep::kJump);
    EXPECT_FALSE(gTalkMachine.runOn);
    gRole[1].flags |= kRoleWalking;
    EXPECT_EQ(Run("ifpathwalking 20 t\nt:\nend"), TalkStep::kJump);
}

// ---- Movement ------------------------------------------------------------------------------------------

TEST_F(TalkRoleTest, WalkToTakesATalkPathAndStepsArriveAtTheCell) {
    // Role 20 is made the talk's own role and marked as starter, so the test can see that walkto
    // clears the starter flag.
    gTalkContext.guid = kGuidA;
    gRole[1].flags |= kRoleTalkStarter;
    // Only walkto at offset 0 runs here; the step at offset 8 is run once per frame below.
    EXPECT_EQ(Run("walkto 20 9 7\nstep 20"), TalkStep::kContinue);
    PathSlot* slot = SlotForRole(1);
    ASSERT_NE(slot, nullptr);
    // The low four bits of the mode hold the slot kind.
    EXPECT_EQ(slot->mode & 0x0F, kSlotModeTalk);
    EXPECT_FALSE(gRole[1].flags & kRoleTalkStarter);
    EXPECT_EQ(gRole[1].act.prevQq, -1);
    int frames = 0;
    // The 200-frame cap keeps a stuck walk from looping forever; arriving from (5,5) at (9,7) must
    // take fewer than 40 frames.
    while (frames < 200 && !(gRole[1].x == 9 * 16 && gRole[1].y == 7 * 16)) {
        EXPECT_EQ(RunTalkInstrAt(8), TalkStep::kYield);
        StepTalkMoves();
        ++frames;
    }
    EXPECT_EQ(gRole[1].x, 9 * 16);
    EXPECT_EQ(gRole[1].y, 7 * 16);
    EXPECT_LT(frames, 40);
    // Once the role has arrived, iMove gives 2, the same value
    // IsetposTakesTheStepsOutsideTheViewAtOnce expects for a target outside the map.
    EXPECT_EQ(iMove(1), 2);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(TalkRoleTest, WalkToHoldsThePlayerAndReportsARoleNotOnTheMap) {
    EXPECT_EQ(Run("walkto player 12 10"), TalkStep::kContinue);
    EXPECT_TRUE(gDialogState & kDialogPlayerHeld);
    EXPECT_EQ(Run("walkto 55 12 10"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastCaption(), "setpos");
    // walkmany takes a count, then a GUID and a cell for each role.
    EXPECT_EQ(Run("walkmany 2 20 6 6 21 9 9"), TalkStep::kContinue);
    EXPECT_NE(SlotForRole(1), nullptr);
    EXPECT_NE(SlotForRole(2), nullptr);
}

TEST_F(TalkRoleTest, PlacePutsTheRoleAtOnceAndReleasesIt) {
    gRole[1].flags |= kRoleHeld;
    // Arguments are a GUID and a cell; the role is put there at once, released and left without a
    // path slot.
    EXPECT_EQ(Run("place 20 30 20"), TalkStep::kContinue);
    EXPECT_EQ(gRole[1].x, 30 * 16);
    EXPECT_EQ(gRole[1].y, 20 * 16);
    EXPECT_FALSE(gRole[1].flags & kRoleHeld);
    EXPECT_EQ(SlotForRole(1), nullptr);
    // Role 30 is not on the map, so place writes the cell into its definition.
    EXPECT_EQ(Run("place 30 3 4"), TalkStep::kContinue);
    EXPECT_EQ(Def(kGuidOff).cellX, 3);
    EXPECT_EQ(Def(kGuidOff).cellY, 4);
}

TEST_F(TalkRoleTest, MoveWaitEndsWhenEveryRoleArrived) {
    // Count 2, then role 20 to (5,9) and role 21 to (12,5).
    ASSERT_TRUE(LoadTalkCode("movewait 2 20 5 9 21 12 5"));
    TalkStep last = TalkStep::kWait;
    const int frames = RunFrames(0, 200, &last);
    EXPECT_EQ(last, TalkStep::kContinue);
    EXPECT_LT(frames, 40);
    EXPECT_EQ(gRole[1].y, 9 * 16);
    EXPECT_EQ(gRole[2].x, 12 * 16);
    EXPECT_EQ(gTalkMachine.window[3] & 0xC0, 0);  // state and mode bits cleared
}

TEST_F(TalkRoleTest, MoveWaitTakesThePlayersCellAndTheActWords) {
    // The x of 0xFFFF takes the player's x; the last three words are act 0, qq 8 and dir 2, which
    // go into the slot's arrival act.
    ASSERT_TRUE(LoadTalkCode("movewaitact 1 20 0xFFFF 5 0 8 2"));
    EXPECT_EQ(RunTalkInstrAt(0), TalkStep::kWait);
    PathSlot* slot = SlotForRole(1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->targetX, 10 * 16);
    EXPECT_EQ(slot->arrivalAct[1], 8);
    EXPECT_EQ(slot->arrivalAct[2], 2);
    EXPECT_EQ(gRole[1].act.waitOverride, 0x8001);
}

// Stalls of 0x14 that must end: a GUID that does not resolve, no free path
// slot, a step that stays blocked, and no mover at all.
TEST_F(TalkRoleTest, MoveWaitWithAGuidThatDoesNotResolveEnds) {
    // GUID 55 does not resolve; role 20 must still be moved and the wait must end, with one box
    // captioned Bmove.
    ASSERT_TRUE(LoadTalkCode("movewait 2 55 5 9 20 5 7"));
    TalkStep last = TalkStep::kWait;
    EXPECT_LT(RunFrames(0, 200, &last), 200);
    EXPECT_EQ(last, TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastCaption(), "Bmove");
}

TEST_F(TalkRoleTest, MoveWaitWithoutAFreePathSlotPlacesTheRole) {
    // Every slot claims role 250, so no slot is free for role 1.
    for (PathSlot& s : gPathSlots) s.role = 250;
    ASSERT_TRUE(LoadTalkCode("movewait 1 20 5 9"));
    TalkStep last = TalkStep::kWait;
    // With no slot the role is placed directly, so the wait ends within two frames.
    EXPECT_LE(RunFrames(0, 10, &last), 2);
    EXPECT_EQ(last, TalkStep::kContinue);
    EXPECT_EQ(gRole[1].y, 9 * 16);
}

TEST_F(TalkRoleTest, MoveWaitWithAStepThatStaysBlockedPlacesTheRoleAfterTheBound) {
    ASSERT_TRUE(LoadTalkCode("movewait 1 20 5 9"));
    // The first run finds the route while the grid is still open.
    EXPECT_EQ(RunTalkInstrAt(0), TalkStep::kWait);
    // A wall grows on the route after it was found.
    for (int x = 0; x < 80; ++x) gMap.cells[size_t(7 * 80 + x)] |= kCellWall;
    TalkStep last = TalkStep::kWait;
    const int frames = RunFrames(0, 1000, &last);
    // The wall row at y 7 spans the whole width, so no route remains. The wait may only run
    // kTalkStepRetries frames plus a margin before the role is placed.
    EXPECT_LE(frames, int(kTalkStepRetries) + 40);
    EXPECT_EQ(last, TalkStep::kContinue);
    EXPECT_EQ(gRole[1].y, 9 * 16);
}

TEST_F(TalkRoleTest, MoveWaitWithoutAMoverGivesUpAfterItsBound) {
    ASSERT_TRUE(LoadTalkCode("movewait 1 20 5 9"));
    int frames = 0;
    TalkStep step = TalkStep::kWait;
    // StepTalkMoves is never called here, so no move advances, and the wait must give up on its
    // own within kTalkMoveFrames and place the role.
    while (step == TalkStep::kWait && frames < int(kTalkMoveFrames) + 10) {
        step = RunTalkInstrAt(0);
        ++frames;
    }
    EXPECT_EQ(step, TalkStep::kContinue);
    EXPECT_EQ(gRole[1].y, 9 * 16);
}

TEST_F(TalkRoleTest, MoveWaitWithARoleThatCannotBeRoutedEndsAtOnce) {
    // A 10 by 6 grid in which walls enclose cell (4,3), so no route reaches it.
    LoadGrid({"..........", "..........", "...###....", "...#.#....", "...###....", ".........."});
    // The new grid needs a new draw order before the three roles are added again.
    AllocDrawOrder();
    AddRole(0, 1, 0, 0);
    AddRole(1, kGuidA, 0, 5);
    AddRole(2, kGuidB, 9, 5);
    // Role 20 is sent to the enclosed cell and role 21 to the reachable cell (9,1).
    ASSERT_TRUE(LoadTalkCode("movewait 2 20 4 3 21 9 1"));
    TalkStep last = TalkStep::kWait;
    EXPECT_LT(RunFrames(0, 200, &last), 40);
    EXPECT_EQ(last, TalkStep::kContinue);
    EXPECT_EQ(gRole[1].x, 4 * 16);  // put on the point, reported
    EXPECT_EQ(gRole[2].y, 1 * 16);
    EXPECT_EQ(Boxes(), 1u);
}

TEST_F(TalkRoleTest, StepReportsARoleNotOnTheMapAndLeavesAnArrivedRole) {
    // An unknown GUID yields and is reported with the caption Talk(Step).
    EXPECT_EQ(Run("step 55"), TalkStep::kYield);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastCaption(), "Talk(Step)");
    // The box count stays at 1, so stepmany reports neither the unknown GUID nor role 20, which
    // has no move.
    EXPECT_EQ(Run("stepmany 2 20 55"), TalkStep::kYield);
    EXPECT_EQ(Boxes(), 1u);
}

// 0x12 on a held role without a talk move: released in one call, never run
// again in the same frame.
TEST_F(TalkRoleTest, UnlockReleasesAHeldRoleWithoutAPathSlot) {
    gRole[1].flags |= kRoleHeld;
    gRole[1].act.wait = 4;
    // With no path slot, unlock(1) returns 0.
    EXPECT_EQ(unlock(1), 0);
    EXPECT_EQ(Run("unlock 20"), TalkStep::kContinue);
    EXPECT_FALSE(gRole[1].flags & kRoleHeld);
    EXPECT_EQ(gRole[1].act.wait, 0);
    gRole[1].flags |= kRoleHeld;
    gRole[2].flags |= kRoleHeld;
    // unlockall releases every held role on the map.
    EXPECT_EQ(Run("unlockall"), TalkStep::kContinue);
    EXPECT_FALSE(gRole[1].flags & kRoleHeld);
    EXPECT_FALSE(gRole[2].flags & kRoleHeld);
}

TEST_F(TalkRoleTest, UnlockGivesAPathScriptItsMoveBack) {
    gRole[1].pathNumber = 3;
    gRole[1].pathPc = 14;
    // A script-mode slot heading to (20,5), one step east per move, with a path number and pc that
    // the test watches.
    PathSlot* slot = FreePathSlot();
    *slot = PathSlot{};
    slot->role = 1;
    slot->mode = kSlotModeScript;
    slot->targetX = 20 * 16;
    slot->targetY = 5 * 16;
    slot->stepX = 4;
    // x is 84, between cells 5 and 6.
    gRole[1].x += 4;  // between two cells
    // HoldRole steps the role back to 80, the cell its step left, and holds it.
    HoldRole(1);
    EXPECT_EQ(gRole[1].x, 5 * 16);
    EXPECT_TRUE(gRole[1].flags & kRoleHeld);
    // A talk move on the same role turns the slot into talk mode and keeps the script move inside
    // it.
    isetpos(1, 5 * 16, 9 * 16, 0, 0xFFFF, 0xFFFF, 0xFFFF);
    ASSERT_EQ(SlotForRole(1), slot);
    EXPECT_EQ(slot->mode & 0x0F, kSlotModeTalk);
    // Clearing the path number proves that unlock puts it back.
    gRole[1].pathNumber = 0;
    EXPECT_EQ(unlock(1), 1);
    EXPECT_EQ(slot->mode, kSlotModeScript);
    EXPECT_EQ(slot->targetX, 20 * 16);
    EXPECT_EQ(gRole[1].pathNumber, 3);
    EXPECT_EQ(gRole[1].pathPc, 14u);
    // Restoring the script move routes again from (5,5) toward (20,5), so the first step goes
    // east.
    EXPECT_EQ(slot->route[0], kStepE);
    // A talk move without a kept script move is cleared.
    isetpos(2, 10 * 16, 5 * 16, 0, 0xFFFF, 0xFFFF, 0xFFFF);
    gRole[2].flags |= kRoleHeld;
    EXPECT_EQ(unlock(2), 1);
    EXPECT_EQ(SlotForRole(2), nullptr);
}

// Roles between cells are put back on the grid in one move, whatever the
// direction (255 or an axis that does not move never loops).
TEST_F(TalkRoleTest, HoldRoleSnapsWithoutLooping) {
    // With no step, 83 rounds to 80 and 90 to 96.
    gRole[1].x = 83;
    gRole[1].y = 90;
    HoldRole(1);
    EXPECT_EQ(gRole[1].x, 80);
    EXPECT_EQ(gRole[1].y, 96);
    // The player moves by gPlayerStep instead of a slot: moving +1 on x from 163, it goes back to
    // 160 and its step is cleared.
    gRole[0].x = 163;
    gPlayerStep.dx = 1;
    gPlayerStep.step = 4;
    HoldRole(0);
    EXPECT_EQ(gRole[0].x, 160);
    EXPECT_EQ(gPlayerStep.dx, 0);
    gRole[0].x = 173;
    // With 1 as its fourth argument, isetpos puts the player on the target at once.
    isetpos(0, 20 * 16, 10 * 16, 1, 0xFFFF, 0xFFFF, 0xFFFF);
    EXPECT_EQ(gRole[0].x, 20 * 16);
}

TEST_F(TalkRoleTest, HoldAndReleaseThePlayer) {
    EXPECT_EQ(Run("holdplayer"), TalkStep::kContinue);
    EXPECT_TRUE(gDialogState & kDialogPlayerHeld);
    EXPECT_EQ(Run("releaseplayer"), TalkStep::kContinue);
    EXPECT_FALSE(gDialogState & kDialogPlayerHeld);
    // holdrole marks the role as held; it does not touch the player's dialog bit.
    EXPECT_EQ(Run("holdrole 20"), TalkStep::kContinue);
    EXPECT_TRUE(gRole[1].flags & kRoleHeld);
}

TEST_F(TalkRoleTest, IsetposTakesTheStepsOutsideTheViewAtOnce) {
    gCamera = {0, 0, kViewWidth, kViewHeight};
    // Cell 75 is x 1200 in pixels.
    AddRole(1, kGuidA, 75, 5);  // 1200 pixels: beyond right + 160
    isetpos(1, 20 * 16, 5 * 16, 0, 0xFFFF, 0xFFFF, 0xFFFF);
    // The steps outside the view are taken at once, leaving the role just outside the right edge,
    // at least 784 and below 800, facing west.
    EXPECT_LT(gRole[1].x, 800);
    EXPECT_GE(gRole[1].x, 640 + 160 - 16);
    EXPECT_EQ(gRole[1].act.dir, kFaceW);
    // A cell outside the map gives a move that ends where the role is, with no report.
    isetpos(1, 200 * 16, 5 * 16, 0, 0xFFFF, 0xFFFF, 0xFFFF);  // outside the map: arrives where it is
    EXPECT_EQ(iMove(1), 2);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(TalkRoleTest, IsetposWithoutAFreeSlotWarnsOnlyUnderFlagTwo) {
    for (PathSlot& s : gPathSlots) s.role = 250;
    // Without a free slot the role is put on its target at once, and nothing is reported while
    // story flag 2 is clear.
    isetpos(1, 9 * 16, 9 * 16, 0, 0xFFFF, 0xFFFF, 0xFFFF);
    EXPECT_EQ(gRole[1].x, 9 * 16);
    EXPECT_EQ(Boxes(), 0u);
    // With story flag 2 set, the same case also shows a box.
    SetFlag(2);
    isetpos(1, 3 * 16, 9 * 16, 0, 0xFFFF, 0xFFFF, 0xFFFF);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(gRole[1].x, 3 * 16);
}

TEST_F(TalkRoleTest, GatherEndsWhenEveryFollowerStandsOnThePlayer) {
    gRole[1].flags |= kRoleCompanion;
    gRole[2].flags |= kRoleCompanion;
    // The line counts 6, but only roles 1 and 2 are companions on the map; gather must wait only
    // for those.
    gPartyCount = 6;  // the line counts more than are on the map
    ASSERT_TRUE(LoadTalkCode("gather"));
    // The first call holds the player, marks each follower far, sets its waitOverride to 0x8000
    // and fills the follow trail with the player's position.
    EXPECT_EQ(RunTalkInstrAt(0), TalkStep::kWait);
    EXPECT_TRUE(gDialogState & kDialogPlayerHeld);
    EXPECT_TRUE(gRole[1].flags & kRoleFar);
    EXPECT_EQ(gRole[1].act.waitOverride, 0x8000);
    EXPECT_EQ(gFollowTrailX[31], gRole[0].x);
    gRole[1].x = gRole[0].x;
    gRole[1].y = gRole[0].y;
    // A follower standing on the player loses its far flag, but gather keeps waiting while any
    // other follower is away.
    EXPECT_EQ(RunTalkInstrAt(0), TalkStep::kWait);
    EXPECT_FALSE(gRole[1].flags & kRoleFar);
    gRole[2].x = gRole[0].x;
    gRole[2].y = gRole[0].y;
    // Once every follower stands on the player, gather yields and clears bit 0x80 of the second
    // window word.
    EXPECT_EQ(RunTalkInstrAt(0), TalkStep::kYield);
    EXPECT_EQ(gTalkMachine.window[1] & 0x80, 0);
}

TEST_F(TalkRoleTest, GatherPlacesFollowersThatNeverArrive) {
    gRole[1].flags |= kRoleCompanion;
    ASSERT_TRUE(LoadTalkCode("gather"));
    TalkStep last = TalkStep::kWait;
    // The follower is never moved by hand, so gather must place it on the player after
    // kTalkGatherFrames and yield.
    EXPECT_LE(RunFrames(0, int(kTalkGatherFrames) + 10, &last), int(kTalkGatherFrames) + 2);
    EXPECT_EQ(last, TalkStep::kYield);
    EXPECT_EQ(gRole[1].x, gRole[0].x);
    // No followers at all: done on the second frame.
    gRole[1].flags &= ~kRoleCompanion;
    // With no followers, the first frame waits and the second ends.
    EXPECT_EQ(RunFrames(0, 10, &last), 2);
}

TEST_F(TalkRoleTest, GoToMapReportsAMapThatDoesNotExistAndClearsTheSwitch) {
    // A held key and a player step, so the test can see that gotomap clears both.
    gKeyState[kKeyUp].state = 1;
    gPlayerStep.dx = 1;
    // Map 9 is refused with one box; the map change switch, the key state and the player step are
    // all cleared anyway.
    EXPECT_EQ(Run("gotomap 9 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_FALSE(gViewFlags & kViewMapChange);
    EXPECT_EQ(gKeyState[kKeyUp].state, 0u);
    EXPECT_EQ(gPlayerStep.dx, 0);
}

// ---- View --------------------------------------------------------------------------------------------

void StepView(int frames) {
    // One camera scroll step for each frame.
    for (int k = 0; k < frames; ++k) StepCameraScroll();
}

TEST_F(TalkRoleTest, ScrollWithAStepThatDoesNotDivideScrollsInStepsOfFour) {
    // Three cells is 48 pixels; step 5 does not divide 48, so it is reported and step 4 is used.
    EXPECT_EQ(Run("scroll 3 0 5 0"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(gCameraScroll.remainX, 48);
    EXPECT_EQ(gCameraScroll.stepX, 4);
    EXPECT_EQ(gCameraScroll.stepY, 0);
    ASSERT_TRUE(LoadTalkCode("waitscroll"));
    int frames = 0;
    while (RunTalkInstrAt(0) == TalkStep::kWait && frames < 100) {
        StepView(1);
        ++frames;
    }
    // 48 / 4 = 12 frames, after which the camera's left is 48 and the step is 0.
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(gCamera.left, 48);
    EXPECT_EQ(gCameraScroll.stepX, 0);
}

TEST_F(TalkRoleTest, ScrollStepsTakeTheSignOfTheirRemainders) {
    // The camera starts at 320 so that a negative scroll has room.
    gCamera = {320, 320, 320 + kViewWidth, 320 + kViewHeight};
    // Remainders of -32 and -64 pixels give steps -8 and -16: each step takes the sign of its
    // remainder.
    EXPECT_EQ(Run("scroll -2 -4 8 16"), TalkStep::kContinue);
    EXPECT_EQ(gCameraScroll.stepX, -8);
    EXPECT_EQ(gCameraScroll.stepY, -16);
    EXPECT_EQ(Boxes(), 0u);
    // A second scroll while one runs is reported and replaces it.
    EXPECT_EQ(Run("scroll 1 0 16 0"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(gCameraScroll.remainX, 16);
    EXPECT_EQ(gCameraScroll.remainY, 0);
}

TEST_F(TalkRoleTest, ScrollWithStepZeroIsRefusedAsAnyStepThatDoesNotDivide) {
    // Step 0 is reported once for each axis and replaced by 4, as a step that does not divide
    // would be.
    EXPECT_EQ(Run("scroll 2 2 0 0"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 2u);
    EXPECT_EQ(gCameraScroll.stepX, 4);
    EXPECT_EQ(gCameraScroll.stepY, 4);
}

TEST_F(TalkRoleTest, ScrollToPastTheRightEdgeStopsAtTheEdge) {
    // The map is 80 cells wide: the camera's left goes at most to 1280 - 640.
    EXPECT_EQ(Run("scrollto 70 0 16 16"), TalkStep::kContinue);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(gCameraScroll.remainX, 80 * 16 - kViewWidth);
    // The camera is still at 0, so the new scroll has nothing left to move.
    EXPECT_EQ(Run("scrollto 0 0 16 16"), TalkStep::kContinue);  // the running one is reported
    EXPECT_EQ(gCameraScroll.remainX, 0);
    EXPECT_EQ(gCameraScroll.stepX, 0);
}

TEST_F(TalkRoleTest, ScrollToRoleAndWaitForTheCameraTop) {
    AddRole(1, kGuidA, 40, 40);
    // The remainders are the view rectangle that ViewRectAt gives for the role's pixel position
    // (640,640).
    EXPECT_EQ(Run("scrolltorole 20 16 16"), TalkStep::kContinue);
    Camera rect{};
    ViewRectAt(40 * 16, 40 * 16, &rect);
    EXPECT_EQ(gCameraScroll.remainX, rect.left);
    EXPECT_EQ(gCameraScroll.remainY, rect.top);
    ASSERT_TRUE(LoadTalkCode("waitscrolly 100"));
    int frames = 0;
    while (RunTalkInstrAt(0) == TalkStep::kWait && frames < 100) {
        StepView(1);
        ++frames;
    }
    // 100 is not a multiple of the step: passing it ends the wait.
    EXPECT_EQ(gCamera.top, 112);
    EXPECT_EQ(frames, 7);
}

TEST_F(TalkRoleTest, ViewSwitches) {
    // The camera switches yield; each switch sets or clears one view flag.
    EXPECT_EQ(Run("camerahold"), TalkStep::kYield);
    EXPECT_TRUE(gViewFlags & kViewNoRecentre);
    EXPECT_EQ(Run("camerafollow"), TalkStep::kYield);
    EXPECT_FALSE(gViewFlags & kViewNoRecentre);
    EXPECT_EQ(Run("mapdrawoff"), TalkStep::kYield);
    EXPECT_TRUE(gViewFlags & kViewMapChange);
    EXPECT_EQ(Run("mapdrawon"), TalkStep::kYield);
    EXPECT_FALSE(gViewFlags & kViewMapChange);
}

// Builds "shake 2" followed by the given number of values, alternating 3 and -2.
std::string ShakeCode(int values) {
    std::string code = "shake 2";
    for (int k = 0; k < values; ++k) code += k % 2 ? " -2" : " 3";
    return code;
}

TEST_F(TalkRoleTest, ShakeTakesFiftySixValuesAndRefusesMoreOnce) {
    gCamera = {32, 48, 32 + kViewWidth, 48 + kViewHeight};
    // 56 values give a table of 57 entries, with the period 2 and the base left taken from the
    // camera.
    EXPECT_EQ(Run(ShakeCode(56)), TalkStep::kContinue);
    EXPECT_TRUE(ShakeRuns());
    EXPECT_EQ(gShake.table.size(), 57u);
    EXPECT_EQ(gShake.period, 2);
    EXPECT_EQ(gShake.baseLeft, 32);
    EXPECT_EQ(Run("shakeoff"), TalkStep::kContinue);
    EXPECT_FALSE(ShakeRuns());
    // 57 values are refused: the talk fails with one box and no shake starts.
    EXPECT_EQ(Run(ShakeCode(57)), TalkStep::kFail);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_FALSE(ShakeRuns());
}

TEST_F(TalkRoleTest, TintFadesToItsTargetAndTheWaitEnds) {
    // The rate of the second channel is (10 - 0) / 10 frames = 1.0, and the counter starts at the
    // frame count, 10.
    EXPECT_EQ(Run("tint 0 0 0 -40 10 20 10"), TalkStep::kContinue);
    EXPECT_FLOAT_EQ(gScreenTint.rate[0], -3.1f);
    EXPECT_FLOAT_EQ(gScreenTint.rate[1], 1.0f);
    EXPECT_EQ(gScreenTint.counter, 10);
    ASSERT_TRUE(LoadTalkCode("waittint"));
    int frames = 0;
    while (RunTalkInstrAt(0) == TalkStep::kWait && frames < 100) {
        StepScreenTint(1);
        ++frames;
    }
    // The wait ends when the counter has run out, one tint step per frame.
    EXPECT_EQ(frames, 10);
    // tintoff zeroes the counter and the rates.
    EXPECT_EQ(Run("tintoff"), TalkStep::kContinue);
    EXPECT_EQ(gScreenTint.counter, 0);
    EXPECT_FLOAT_EQ(gScreenTint.rate[1], 0.0f);
}

// A tint without change or without frames never counts down: its wait ends at once.
TEST_F(TalkRoleTest, TintWithoutChangeOrFramesEndsAtOnce) {
    // Equal start and target, zero frames and negative frames.
    const char* cases[] = {"tint 5 5 5 5 5 5 20", "tint 0 0 0 10 10 10 0", "tint 0 0 0 10 10 10 -3"};
    for (const char* code : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Run(code), TalkStep::kContinue);
        EXPECT_EQ(Run("waittint"), TalkStep::kContinue);
    }
    // After the last case the first channel already stands at its target, 10.
    EXPECT_FLOAT_EQ(gScreenTint.value[0], 10.0f);
}

TEST_F(TalkRoleTest, FocusIsKeptInTheMiddleOfTheView) {
    // focus yields and sets the spot and its target to the same point.
    EXPECT_EQ(Run("focus 40 2"), TalkStep::kYield);
    EXPECT_EQ(gWeather.spotX, 432);
    EXPECT_EQ(gWeather.spotY, 208);
    EXPECT_EQ(gWeather.spotTargetX, 432);
    EXPECT_EQ(Run("focus 20 16"), TalkStep::kYield);
    EXPECT_EQ(gWeather.spotX, 320);
    EXPECT_EQ(gWeather.spotY, 256);
}

TEST_F(TalkRoleTest, FocusStepsPointTowardTheTargetAndTheWaitEnds) {
    gWeather.spotX = 320;
    gWeather.spotY = 240;
    // The target is (160,320) from (320,240); each step points toward it, so x gets -8 and the -3
    // given for y becomes +3.
    EXPECT_EQ(Run("focusto 10 20 8 -3"), TalkStep::kYield);
    EXPECT_EQ(gWeather.spotStepX, -8);
    EXPECT_EQ(gWeather.spotStepY, 3);
    // Story flag 19 is the spotlight; with it set, waitfocus waits until the spot reaches its
    // target.
    SetFlag(19);
    EXPECT_EQ(Run("waitfocus"), TalkStep::kWait);
    gWeather.spotX = 160;
    gWeather.spotY = 320;
    EXPECT_EQ(Run("waitfocus"), TalkStep::kYield);
    // Without the spotlight nothing steps the focus: it is put on its target.
    ClearFlag(19);
    // With flag 19 clear, focusto puts the spot on its target at once: cell 2 is x 32.
    EXPECT_EQ(Run("focusto 2 2 0 0"), TalkStep::kYield);
    EXPECT_EQ(Run("waitfocus"), TalkStep::kYield);
    EXPECT_EQ(gWeather.spotX, 32);
}

} // namespace
