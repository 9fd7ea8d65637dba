// The pans (40 centre, 73 pan towards x) step by step, the areas (36, 37)
// at their bounds, and the stay count that every instruction starts at 0.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_frame.h"
#include "tests/battle/role_reads.h"

namespace script_ops {
namespace {

// Runs the instruction at the pc one call at a time while it is `op`; the
// home x of enemy 0 after each call that stayed.
std::vector<int> PanTrack(int16_t op) {
    std::vector<int> xs;
    for (int calls = 0; calls < 100 && FigScriptState().running && FigScriptState().op == op; ++calls) {
        const int64_t pc = FigScriptState().pc;
        RunFightScript();
        if (FigScriptState().pc == pc) xs.push_back(HomeX(gMonRoles[0]));
    }
    return xs;
}

TEST_F(ScriptPinTest, TheCentrePanMovesHalfWayOrByAThirdOfWhatIsLeft) {
    const struct {
        int v;
        std::vector<int> xs;  // enemy 0 (home 120) after each frame
    } cases[] = {
        {0, {220, 270, 295, 308, 314, 317, 319, 320}},        // enemy 0 halfway to 320 each call
        {1, {200, 240, 260, 270, 275, 278, 279, 280}},        // enemy 1 (160) goes to 320, enemy 0 with it
        {300, {-180, -280, -313, -324, -327, -328}},          // 300, then a third of what is left
        {17, {103, 98, 97}},
        {-6, {126, 128}},
        {16, {}},  // no enemy 16: nothing moves
        {2, {}},   // enemy 2 is not in the fight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        LoadOne("center " + std::to_string(c.v));
        const int x1 = HomeX(gMonRoles[1]), xm = HomeX(gManRoles[0]);
        EXPECT_EQ(PanTrack(40), c.xs);
        EXPECT_EQ(FigScriptState().op, 46);
        const int moved = (c.xs.empty() ? 120 : c.xs.back()) - 120;
        EXPECT_EQ(HomeX(gMonRoles[1]), x1 + moved);
        EXPECT_EQ(HomeX(gManRoles[0]), xm + moved);
        EXPECT_EQ(gBattleLive, 1u);
        EXPECT_EQ(Boxes(), 0u);
    }
}

TEST_F(ScriptPinTest, ThePanTowardsXTakesAQuarterOfTheWayLeftEachCall) {
    LoadOne("panx 100 4");
    EXPECT_EQ(PanTrack(73),
              (std::vector<int>{145, 163, 177, 187, 195, 201, 205, 208, 211, 213, 214, 215, 216, 217}));
    EXPECT_EQ(HomeX(gManRoles[0]), 527 + 97);
    // A count of 0 or less goes the whole way at once.
    for (const char* line : {"panx -50 0", "panx -50 -2", "panx -50 1"}) {
        SCOPED_TRACE(line);
        LoadOne(line);
        EXPECT_EQ(PanTrack(73), (std::vector<int>{70}));
        EXPECT_EQ(FigScriptState().op, 46);
    }
}

// Each pan counts its way from where the field stands when it starts: two
// pans of 100 move the field twice, and a pan back of -40 moves it 40 back.
TEST_F(ScriptPinTest, EachPanMovesTheFieldByItsOwnAmount) {
    Load("battle 1\n  panx 100 1\n  panx 100 1\n  panx -40 1\n  setflag 9\n  fight 0\n");
    EXPECT_EQ(PanTrack(73), (std::vector<int>{220, 320, 280}));
    EXPECT_EQ(HomeX(gManRoles[0]), 527 + 160);
}

// Every instruction's waits count from 0: a win with a removal that never
// ends waits its whole limit after a wait that stayed.
TEST_F(ScriptPinTest, EachInstructionCountsItsStayFromZero) {
    Load("battle 1\n  wait 5\n  win\n  setflag 9\n  fight 0\n");
    EXPECT_EQ(CallsWhile(6), 7);
    ASSERT_EQ(FigScriptState().op, 12);
    EXPECT_EQ(FigScriptState().stayFrames, 0u);
    gPendingDefeat[1] = 1;  // a removal that never ends
    EXPECT_EQ(CallsWhile(12, 10000), int(kFigWaitLimit) + 1);
    EXPECT_EQ(FigScriptState().stayFrames, 0u);
    EXPECT_EQ(gPendingDefeat[1], -1);
}

// A tint wait ends after its limit too, counted from 0.
TEST_F(ScriptPinTest, ATintWaitEndsAtItsLimit) {
    Load("battle 1\n  wait 2\n  waittint\n  setflag 9\n  fight 0\n");
    EXPECT_EQ(CallsWhile(6), 4);
    EXPECT_EQ(CallsWhile(63, 10000), 1);  // no ramp runs
    Load("battle 1\n  wait 2\n  tint 0 0 0 8 8 8 30000\n  waittint\n  setflag 9\n  fight 0\n");
    EXPECT_EQ(CallsWhile(6), 4);
    RunFightScript();
    EXPECT_EQ(CallsWhile(63, 10000), int(kFigWaitLimit) + 1);
}

struct AreaCase {
    const char* line;
    bool listed;
    int16_t x, y, width;
    size_t rows;
    uint16_t state;
    int16_t start;
    const char* box;  // the end of the box's text, or null
};

TEST_F(ScriptPinTest, AnAreaIsEvenSizedInsideTheScreenOrRefused) {
    const AreaCase cases[] = {
        {"areaon 1 3 0 11 13 21 7", true, 10, 12, 20, 6, kWipeGrow, 0, nullptr},
        {"areaon 1 3 1 11 13 21 7", true, 10, 12, 20, 6, kWipeClose, 18, nullptr},
        {"areaon 1 3 2 11 13 21 7", true, 10, 12, 20, 6, kWipeHold, 0, nullptr},
        {"areaon 1 3 3 11 13 21 7", true, 10, 12, 20, 6, kWipeGrow, 0, nullptr},
        {"areaon 255 4 0 0 0 640 480", true, 0, 0, 640, 480, kWipeGrow, 0, nullptr},
        {"areaon 0 4 0 0 0 2 2", true, 0, 0, 2, 2, kWipeGrow, 0, nullptr},
        {"areaon 2 4 0 0 0 10 479", true, 0, 0, 10, 478, kWipeGrow, 0, nullptr},
        {"areaon 256 4 0 0 0 10 10", false, 0, 0, 0, 0, 0, 0, "(4)"},
        {"areaon -1 5 0 0 0 10 10", false, 0, 0, 0, 0, 0, 0, "(5)"},
        {"areaon 1 3 0 2 0 640 10", false, 0, 0, 0, 0, 0, 0, "(x2 ,y0 ,w640 ,h10)"},
        {"areaon 1 3 0 0 2 10 480", false, 0, 0, 0, 0, 0, 0, "(x0 ,y2 ,w10 ,h480)"},
        {"areaon 1 3 0 -2 0 10 10", false, 0, 0, 0, 0, 0, 0, "(x-2 ,y0 ,w10 ,h10)"},
        {"areaon 1 3 0 0 -2 10 10", false, 0, 0, 0, 0, 0, 0, "(x0 ,y-2 ,w10 ,h10)"},
        {"areaon 1 3 0 0 0 1 10", false, 0, 0, 0, 0, 0, 0, "(x0 ,y0 ,w0 ,h10)"},
        {"areaon 1 3 0 0 0 10 1", false, 0, 0, 0, 0, 0, 0, "(x0 ,y0 ,w10 ,h0)"},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.line);
        gParticleLists.clear();
        HeadlessReset();
        LoadOne(c.line);
        EXPECT_EQ(CallsToFlag9(10), 2);
        const auto boxes = ScriptBoxes();
        if (!c.listed) {
            EXPECT_TRUE(gParticleLists.empty());
            ASSERT_EQ(boxes.size(), 1u);
            const std::string& t = boxes[0].text;
            const std::string end = c.box;
            ASSERT_GE(t.size(), end.size());
            EXPECT_EQ(t.substr(t.size() - end.size()), end);
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        ASSERT_EQ(gParticleLists.size(), 1u);
        const LineWipe& w = gParticleLists[0];
        EXPECT_EQ(w.x, c.x);
        EXPECT_EQ(w.y, c.y);
        EXPECT_EQ(w.width, c.width);
        EXPECT_EQ(w.state, c.state);
        ASSERT_EQ(w.start.size(), c.rows);
        ASSERT_EQ(w.length.size(), c.rows);
        for (size_t i = 0; i < c.rows; ++i) {
            EXPECT_EQ(w.start[i], c.start);
            EXPECT_EQ(w.length[i], 2);
        }
    }
}

TEST_F(ScriptPinTest, AnAreaOffOpensShrinksOrRemovesItsArea) {
    const struct {
        const char* off;
        size_t left;
        uint16_t state1, state2;  // areas 1 and 2 after
        size_t boxes;
    } cases[] = {{"areaoff 2 0", 2, kWipeGrow, kWipeOpen, 0},  {"areaoff 2 1", 2, kWipeGrow, kWipeShrink, 0},
                 {"areaoff 2 3", 2, kWipeGrow, kWipeGrow, 0},  {"areaoff 3 0", 2, kWipeGrow, kWipeGrow, 0},
                 {"areaoff 1 1", 2, kWipeShrink, kWipeGrow, 0}, {"areaoff 256 2", 2, kWipeGrow, kWipeGrow, 1},
                 {"areaoff 2 2", 1, kWipeGrow, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        gParticleLists.clear();
        HeadlessReset();
        Load(std::string("battle 1\n  areaon 1 3 0 0 0 10 10\n  areaon 2 3 0 0 0 10 10\n  ") + c.off +
             "\n  setflag 9\n  fight 0\n");
        EXPECT_EQ(CallsToFlag9(10), 4);
        EXPECT_EQ(Boxes(), c.boxes);
        ASSERT_EQ(gParticleLists.size(), c.left);
        for (const LineWipe& w : gParticleLists) EXPECT_EQ(w.state, w.id == 1 ? c.state1 : c.state2) << int(w.id);
    }
}

}  // namespace
}  // namespace script_ops

namespace script_ops {
namespace {

// The curve: control points home, home, P1..P5, P5, P5; six segments of
// 21 calls (the first of 20), each call a point of its segment.
TEST_F(ScriptPinTest, ACurvePassesEachSegmentPointByPoint) {
    LoadOne("curve 1 10 -4 30 -8 60 0 40 12 -20 6");
    const int16_t hx = 160, hy = 260;
    const int16_t p[6][2] = {{hx, hy},           {hx + 10, hy - 4}, {hx + 30, hy - 8},
                             {hx + 60, hy},      {hx + 40, hy + 12}, {hx - 20, hy + 6}};
    const int order[9] = {0, 0, 1, 2, 3, 4, 5, 5, 5};
    std::vector<std::pair<int, int>> want, seen;
    for (int s = 0; s < 6; ++s)
        for (int t = s == 0 ? 1 : 0; t <= 20; ++t) {
            int16_t x = 0, y = 0;
            ProjectPoint(t, &x, &y, p[order[s]], p[order[s + 1]], p[order[s + 2]], p[order[s + 3]]);
            want.push_back({x, y});
        }
    for (int calls = 0; calls < 200 && FigScriptState().op == 39; ++calls) {
        RunFightScript();
        if (FigScriptState().op != 39) break;
        int16_t x = 0, y = 0;
        gMonRoles[1].GetRolePos(&x, &y);
        seen.push_back({x, y});
    }
    EXPECT_EQ(seen, want);
    EXPECT_EQ(FigScriptState().op, 46);
    // It ends at the last point.
    int16_t x = 0, y = 0;
    gMonRoles[1].GetRolePos(&x, &y);
    EXPECT_EQ(std::make_pair(int(x), int(y)), want.back());
    gMonRoles[0].GetRolePos(&x, &y);
    EXPECT_EQ(x, 120);  // the other enemy stays
}

}  // namespace
}  // namespace script_ops
