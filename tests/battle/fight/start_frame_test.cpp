// The battle's start (the debug switch, the opening's zoom frame by frame)
// and the frame around the turns (the idle word, the end tests' clean-up).
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "draw/zoom_render.h"

namespace script_ops {
namespace {

// Story flag 82 switches the debug tool on for the battle it loads.
TEST_F(ScriptPinTest, TheDebugSwitchFollowsFlag82AtTheLoad) {
    gBattle.battleDebug = 1;
    LoadBattleScene(1);
    EXPECT_EQ(gBattle.battleDebug, 0u);
    SetFlag(82);
    LoadBattleScene(1);
    EXPECT_EQ(gBattle.battleDebug, 1u);
    ClearFlag(82);
    LoadBattleScene(1);
    EXPECT_EQ(gBattle.battleDebug, 0u);
}

struct Zoom {
    int frame;
    int32_t ax, ay, zx, zy, shear;
};

void ExpectZoom(const Zoom& z) {
    SCOPED_TRACE(z.frame);
    EXPECT_EQ(gZoomAnchorX, z.ax);
    EXPECT_EQ(gZoomAnchorY, z.ay);
    EXPECT_EQ(gZoomX, z.zx);
    EXPECT_EQ(gZoomY, z.zy);
    EXPECT_EQ(gZoomShear, z.shear);
}

// Runs the opening of `kind`, checking the zoom after the frames listed
// (frames counted from 0 over both phases), and the number of frames.
int RunOpening(int kind, const std::vector<Zoom>& zooms) {
    StartBattle(kind);
    size_t next = 0;
    int frame = 0;
    for (; frame < 500; ++frame) {
        const int done = StepBattleOpening();
        if (next < zooms.size() && zooms[next].frame == frame) ExpectZoom(zooms[next++]);
        if (done) break;
    }
    EXPECT_EQ(next, zooms.size());
    return frame + 1;
}

// Each kind of opening, frame by frame: the zoom after the frames listed
// and how many frames it takes (from minFrames to maxFrames).
struct Opening {
    const char* name;
    int kind;
    std::vector<Zoom> zooms;
    int minFrames, maxFrames;
};

class OpeningZoom : public ScriptPinTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(OpeningZoom, FollowsItsKindFrameByFrame) {
    const Opening& o = GetParam();
    LoadBattleScene(1);
    const int frames = RunOpening(o.kind, o.zooms);
    EXPECT_GE(frames, o.minFrames);
    EXPECT_LE(frames, o.maxFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpeningZoom,
    ::testing::Values(
        // Kind 0 zooms out and leans.
        Opening{"ZeroZoomsOutAndLeans", 0,
                {{0, 320, 240, 1024, 1024, 0},
                 {1, 322, 240, 1026, 1022, 64},
                 {10, 340, 240, 1044, 1004, 640},
                 {29, 378, 240, 1082, 966, 1856}},
                32, 500},
        // Kind 1 shrinks, then grows back. Phase 1 (frames 0..29): z = (64 -
        // (9 + 18 i) / 10) * 16; the closing (frames 30..62): z = (64 - (549
        // - 18 i) / 10) * 16.
        Opening{"OneShrinksThenGrowsBack", 1,
                {{0, 320, 240, 1024, 1024, 0},
                 {1, 320, 240, 992, 992, 0},
                 {10, 320, 240, 736, 736, 0},
                 {29, 320, 240, 176, 176, 0},
                 {30, 320, 240, 160, 160, 0},
                 {31, 320, 240, 176, 176, 0},
                 {40, 320, 240, 448, 448, 0},
                 {62, 320, 240, 1056, 1056, 0}},
                63, 63},
        // Kind 2 shrinks, then zooms in by steps: phase 1 about (320, 200);
        // the closing zooms in by 50 a frame while below 1,650 (a factor of 0
        // is held at 1).
        Opening{"TwoShrinksThenZoomsInBySteps", 2,
                {{0, 320, 200, 1024, 1024, 0},
                 {1, 320, 200, 992, 992, 0},
                 {29, 320, 200, 176, 176, 0},
                 {30, 320, 200, 1, 1, 0},
                 {31, 320, 200, 50, 50, 0},
                 {62, 320, 200, 1600, 1600, 0}},
                1, 500}),
    [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

// The frame is idle when no turn is open and no member chooses.
TEST_F(ScriptPinTest, TheFrameIsIdleWithoutATurnOrAChoice) {
    LoadBattleScene(1);
    const struct {
        int id;
        int32_t sel;
        uint32_t idle;
    } cases[] = {{-1, 0, 1}, {-1, 20, 0}, {0, 0, 0}, {20, 20, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.sel);
        for (AttackOrderEntry& e : gAttackOrder) e = EmptyOrderEntry();
        gCurRole = EmptyOrderEntry();
        gCurRole.id = c.id;
        SEL = c.sel;
        GetCom = 1;
        gFrame.idle = 7;
        BattleFrame();
        EXPECT_EQ(gFrame.idle, c.idle);
    }
}

// Both ends give the spent objects back once the fade is over.
TEST_F(ScriptPinTest, BothEndsClearTheWaitSlotsAfterTheFade) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        LoadBattleScene(1);
        gTurn.spentObjects = 2;
        gTurn.guardsGone = 1;
        gLeaveBattle = 1;
        if (side == 0) MsDCount = 2;
        else gDownedMen = 1;
        for (int i = 0; i < 15; ++i) CheckBattleOver();
        EXPECT_EQ(gTurn.spentObjects, 2u);
        EXPECT_EQ(gBattleResult, 1u);
        CheckBattleOver();
        EXPECT_EQ(gTurn.spentObjects, 0u);
        EXPECT_EQ(gTurn.guardsGone, 0u);
        EXPECT_EQ(gBattleResult, side == 0 ? 0u : 2u);
    }
}

}  // namespace
}  // namespace script_ops

