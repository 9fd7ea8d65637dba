// The talk windows (2 say, 44 note, 59 bubble) as made: every word the
// instruction writes into the window, for each kind of speaker.
#include "tests/battle/script/script_trace_fixture.h"

#include "draw/dialog_node.h"
#include "world/role/dialog_setup.h"

namespace script_trace {
namespace {

std::string Window(const DialogNode& n) {
    return "flags " + std::to_string(n.flags) + " auto " + std::to_string(n.autoTime) + " kind " +
           std::to_string(n.kind) + " at " + std::to_string(n.x) + "," + std::to_string(n.y) + " anchor " +
           std::to_string(n.anchorX) + "," + std::to_string(n.anchorY) + " speaker " + std::to_string(n.speaker) + " size " + std::to_string(n.width) + "x" +
           std::to_string(n.height) + " caption '" + n.caption + "'";
}

TEST_F(TraceTest, EachTalkWindowTakesItsWords) {
    const struct {
        const char* before;  // an instruction before the window, or ""
        const char* line;
        const char* window;
    } cases[] = {
        {"", "say 1000 \"hi\"", "flags 2048 auto 65535 kind 2 at 448,180 anchor 490,180 speaker 65533 size 176x66 caption ''"},
        {"", "say 0 \"hi\"", "flags 2048 auto 65535 kind 2 at 120,200 anchor 120,200 speaker 65533 size 176x66 caption ''"},
        {"", "say 20 \"hi\"", "flags 2048 auto 65535 kind 2 at 448,287 anchor 527,287 speaker 65533 size 176x66 caption ''"},
        {"style", "say 1 \"hi\"", "flags 2208 auto 65535 kind 2 at 160,260 anchor 160,260 speaker 65533 size 176x66 caption ''"},
        {"name \"Bo\"", "say 1 \"hi\"",
         "flags 2048 auto 65535 kind 2 at 160,260 anchor 160,260 speaker 65533 size 176x66 caption 'Bo'"},
        {"", "note 1000 \"hi\"", "flags 3080 auto 65535 kind 2 at 448,180 anchor 490,180 speaker 65533 size 176x66 caption ''"},
        {"style", "note 20 \"hi\"", "flags 3240 auto 65535 kind 2 at 448,287 anchor 527,287 speaker 65533 size 176x66 caption ''"},
        {"dlgoption 7", "note 1 \"hi\"", "flags 3080 auto 7 kind 2 at 160,260 anchor 160,260 speaker 65533 size 176x66 caption ''"},
        {"", "bubble 1000 \"hi\"", "flags 0 auto 65535 kind 2 at 490,180 anchor 490,180 speaker 65533 size 22x22 caption ''"},
        {"", "bubble 1 \"hi\"", "flags 0 auto 65535 kind 2 at 160,260 anchor 160,260 speaker 65533 size 22x22 caption ''"},
        {"style", "bubble 20 \"hi\"", "flags 160 auto 65535 kind 2 at 467,267 anchor 467,267 speaker 65533 size 22x22 caption ''"},
        {"name \"Bo\"", "bubble 20 \"a b\"",
         "flags 0 auto 65535 kind 2 at 467,267 anchor 467,267 speaker 65533 size 33x22 caption 'Bo'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.line);
        FreeDialogList();
        CloseFigTalk();  // no name or style left by the case before
        const bool before = c.before[0] != 0;
        Load(std::string("battle 1\n  ") + c.before + (before ? "\n  " : "") + c.line + "\n  setflag 9\n  fight 0\n");
        if (before) RunFightScript();
        RunFightScript();
        ASSERT_NE(gDialogList, nullptr);
        EXPECT_EQ(gDialogList->next, nullptr);
        EXPECT_EQ(Window(*gDialogList), c.window);
    }
}

}  // namespace
}  // namespace script_trace

namespace script_trace {
namespace {

// A window takes the frame of the scene's first dialogue frame act: its act
// word is the first frame's act, so the frame is found and no box is shown.
TEST_F(TraceTest, AWindowTakesTheFirstFrameAct) {
    ActRecord first{}, second{};
    ResetActRecord(&first);
    ResetActRecord(&second);
    first.act = 9041;
    second.act = 9042;
    gDialogScene.frames[0] = &first;
    gDialogScene.frames[1] = &second;
    for (const char* line : {"say 1000 \"hi\"", "note 1 \"hi\"", "bubble 20 \"hi\""}) {
        SCOPED_TRACE(line);
        FreeDialogList();
        LoadOne(line);
        const size_t boxes = Boxes();
        RunFightScript();
        ASSERT_NE(gDialogList, nullptr);
        EXPECT_EQ(gDialogList->frameAct, &first);
        EXPECT_EQ(Boxes(), boxes);
    }
    FreeDialogList();
    gDialogScene.frames[0] = gDialogScene.frames[1] = nullptr;
}

// Speakers from 1000 up are nobody: the window stands at the free place
// without a word; below, a word that names no combatant is traced once.
TEST_F(TraceTest, SpeakersFromOneThousandUpAreNobody) {
    const struct {
        int speaker;
        size_t traces;
    } cases[] = {{999, 1}, {1000, 0}, {1001, 0}, {32767, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speaker);
        FreeDialogList();
        LoadOne("note " + std::to_string(c.speaker) + " \"hi\"");
        const size_t before = HeadlessTraces().size();
        RunFightScript();
        EXPECT_EQ(HeadlessTraces().size() - before, c.traces);
        ASSERT_NE(gDialogList, nullptr);
        EXPECT_EQ(gDialogList->anchorX, 490);
        EXPECT_EQ(gDialogList->anchorY, 180);
    }
}

}  // namespace
}  // namespace script_trace
