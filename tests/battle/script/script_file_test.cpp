// Reading "figtalk.dat": a jump's target at the file's end and before the
// code (the head), one byte off each way.
#include "tests/battle/script/script_op_fixture.h"

namespace script_ops {
namespace {

// A file of one script (battles 0 and 1 at offset 8): "ifflag 30 target"
// (flag 30 is set), then "end" at offset 16; the file ends at 18.
std::vector<uint8_t> JumpFile(int16_t target) {
    std::vector<uint8_t> f(kFigHeadBytes, 0);
    for (uint8_t b : {8, 0, 0, 0, 8, 0, 0, 0}) f.push_back(b);
    const uint16_t t = uint16_t(target);
    const uint8_t sign = target < 0 ? 0xFF : 0;
    for (uint8_t b : {uint8_t(48), uint8_t(0), uint8_t(30), uint8_t(0), uint8_t(t), uint8_t(t >> 8), sign, sign,
                      uint8_t(0xFF), uint8_t(0xFF)})
        f.push_back(b);
    return f;
}

TEST_F(ScriptPinTest, AJumpReadsUpToTheFilesLastWord) {
    const struct {
        int16_t target;
        int firstResult;  // of the jump
        int64_t pc;       // after it, when it jumped
        int16_t op;
        const char* box;  // the fault's words, or null
    } cases[] = {
        {16, 1, 16, -1, nullptr},                          // the end word: the script ends plainly
        {18, 0, 0, 0, "outside the file"},                 // the file's end
        {17, 1, 17, 255, "undefined"},                     // half the end word and the zero past the file
        {8, 1, 8, 48, nullptr},                            // the script's own start: it jumps again
        {-512, 1, -512, 0, "undefined"},                   // the head's first byte
        {-513, 0, 0, 0, "outside the file"},               // before the file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        HeadlessReset();
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "figtalk.dat").c_str(), JumpFile(c.target)));
        LoadBattleScene(1);
        ASSERT_TRUE(FigScriptState().staged);
        EXPECT_EQ(FigScriptState().pc, 8);
        EXPECT_EQ(RunFightScript(), c.firstResult);
        if (c.firstResult == 1) {
            EXPECT_EQ(FigScriptState().pc, c.pc);
            EXPECT_EQ(FigScriptState().op, c.op);
            const int second = RunFightScript();
            EXPECT_EQ(second, c.target == 8 ? 1 : 0);
        }
        const auto boxes = ScriptBoxes();
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// The fault names the instruction and its offset from byte 512; the ended
// script reports no instruction at offset 0.
TEST_F(ScriptPinTest, TheFaultNamesItsInstructionAndOffset) {
    std::vector<uint8_t> f(kFigHeadBytes, 0);
    for (uint8_t b : {8, 0, 0, 0, 8, 0, 0, 0, 17, 0, 7, 0}) f.push_back(b);
    ASSERT_TRUE(WriteBytesToFile((install_.Path() + "figtalk.dat").c_str(), f));
    LoadBattleScene(1);
    EXPECT_EQ(RunFightScript(), 1);
    EXPECT_EQ(FigScriptState().pc, 10);
    EXPECT_EQ(FigScriptState().op, 7);
    EXPECT_EQ(RunFightScript(), 0);
    const auto boxes = ScriptBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Battle Err(RunFightScript)");
    EXPECT_EQ(boxes[0].text, "undefined instruction: instruction 7 at offset 10");
    EXPECT_FALSE(FigScriptState().running);
    EXPECT_EQ(FigScriptState().pc, 0);
    EXPECT_EQ(FigScriptState().op, 0);
}

}  // namespace
}  // namespace script_ops
