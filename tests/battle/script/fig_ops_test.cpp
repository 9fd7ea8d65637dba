// The instruction table as the interpreter measures it: the length of each
// instruction, its texts and lists at their bounds, and the buffer's end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/script/fig_ops.h"

namespace {

std::vector<uint8_t> Code(std::initializer_list<int> words, size_t size = 64) {
    std::vector<uint8_t> b(size, 0);
    size_t at = 0;
    for (int w : words) {
        b[at] = uint8_t(w);
        b[at + 1] = uint8_t(uint16_t(w) >> 8);
        at += 2;
    }
    return b;
}

// The fixed length of every instruction with the opcode word.
TEST(FigOpsPins, EachFixedInstructionHasItsLength) {
    const struct {
        int16_t op;
        uint32_t bytes;
    } cases[] = {{-1, 2}, {1, 4},  {3, 2},  {4, 4},  {5, 8},  {6, 4},  {8, 14}, {9, 6},  {10, 4}, {11, 6}, {12, 2},
                 {13, 6}, {15, 6}, {16, 8}, {17, 2}, {18, 6}, {20, 4}, {21, 6}, {22, 4}, {23, 8}, {24, 4}, {25, 2},
                 {26, 6}, {27, 6}, {28, 10}, {29, 4}, {30, 4}, {33, 10}, {34, 6}, {35, 2}, {36, 16}, {37, 6},
                 {39, 24}, {40, 4}, {41, 4}, {43, 2}, {45, 2}, {46, 4}, {47, 4}, {48, 8}, {49, 2}, {50, 4},
                 {51, 6}, {52, 10}, {53, 4}, {54, 8}, {55, 6}, {56, 16}, {57, 2}, {58, 4}, {62, 16}, {63, 2},
                 {64, 6}, {65, 10}, {66, 6}, {67, 2}, {68, 8}, {69, 2}, {70, 6}, {71, 2}, {72, 10}, {73, 6},
                 {74, 14}, {75, 12}, {76, 4}, {77, 2}, {78, 6}, {79, 10}, {80, 6}, {81, 8}, {82, 4}, {83, 2},
                 {84, 4}, {85, 10}, {86, 6}, {87, 4}, {88, 8}, {89, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        const std::vector<uint8_t> b = Code({c.op});
        EXPECT_EQ(FigInstrLength(b.data(), b.size(), 0), c.bytes);
        // The same instruction later in the buffer, and ending at its end.
        std::vector<uint8_t> late(10 + c.bytes, 0);
        late[10] = uint8_t(c.op);
        late[11] = uint8_t(uint16_t(c.op) >> 8);
        EXPECT_EQ(FigInstrLength(late.data(), late.size(), 10), c.bytes);
        EXPECT_EQ(FigInstrLength(late.data(), late.size() - 1, 10), 0u);
        const FigOpInfo* info = FindFigOp(c.op);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->op, c.op);
        EXPECT_EQ(info->bytes, c.bytes);
        EXPECT_EQ(info->maxText, 0);  // no text
        EXPECT_EQ(FindFigOpByName(info->name), info);
    }
}

TEST(FigOpsPins, OnlyTheListedOpcodesAreInstructions) {
    for (int16_t op : {-2, 0, 7, 32, 38, 90, 91, 32767, -32768}) {
        SCOPED_TRACE(op);
        EXPECT_EQ(FindFigOp(op), nullptr);
        const std::vector<uint8_t> b = Code({op});
        EXPECT_EQ(FigInstrLength(b.data(), b.size(), 0), 0u);
    }
    EXPECT_EQ(FindFigOpByName("nope"), nullptr);
    EXPECT_EQ(FindFigOpByName("end")->op, -1);
    EXPECT_EQ(FindFigOpByName("option800")->op, 89);
    EXPECT_EQ(FindFigOpByName("iflife")->op, 8);
    for (size_t i = 1; i < kFigOpCount; ++i) EXPECT_LT(kFigOps[i - 1].op, kFigOps[i].op) << i;
}

// A party counter (a role of 20 or more) takes in the word after it.
TEST(FigOpsPins, APartyCounterTakesTheWordAfterIt) {
    const struct {
        int role;
        uint32_t bytes;
    } cases[] = {{0, 4}, {19, 4}, {20, 6}, {29, 6}, {1000, 6}, {-1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        const std::vector<uint8_t> b = Code({58, c.role});
        EXPECT_EQ(FigInstrLength(b.data(), b.size(), 0), c.bytes);
        EXPECT_EQ(FigInstrLength(b.data(), c.bytes, 0), c.bytes);
        EXPECT_EQ(FigInstrLength(b.data(), c.bytes - 1, 0), 0u);
    }
}

// A text ends at "%Q" within its limit (253 bytes of speech or music, 30
// of a name) and the next instruction follows it at any byte.
TEST(FigOpsPins, TextsEndAtTheirMarkerWithinTheirLimit) {
    const struct {
        int16_t op;
        size_t head;  // bytes before the text, opcode included
        size_t at;    // where "%Q" stands in the text
        uint32_t bytes;
    } cases[] = {{2, 4, 0, 6},     {2, 4, 253, 259}, {2, 4, 254, 0},  {44, 4, 253, 259}, {44, 4, 254, 0},
                 {59, 4, 253, 259}, {59, 4, 254, 0}, {60, 2, 253, 257}, {60, 2, 254, 0},  {42, 2, 0, 4},
                 {42, 2, 30, 34},  {42, 2, 31, 0},   {42, 2, 1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " at " << c.at);
        std::vector<uint8_t> b(c.head + 300, 'a');
        b[0] = uint8_t(c.op);
        b[1] = 0;
        if (c.head == 4) b[2] = b[3] = 0;
        b[c.head + c.at] = '%';
        b[c.head + c.at + 1] = 'Q';
        EXPECT_EQ(FigInstrLength(b.data(), b.size(), 0), c.bytes);
        EXPECT_EQ(FindFigOp(c.op)->bytes, 0);  // the length varies
        if (c.bytes) {
            EXPECT_EQ(FigInstrLength(b.data(), c.bytes, 0), c.bytes);
            EXPECT_EQ(FigInstrLength(b.data(), c.bytes - 1, 0), 0u);
        }
    }
}

TEST(FigOpsPins, ListsRunToTheirEndWord) {
    const struct {
        std::vector<int> words;
        uint32_t bytes;
    } cases[] = {
        {{19, -1}, 4},                      // no targets
        {{19, 8, 0, -1}, 8},                // one target
        {{19, 8, 0, 9, 0, 10, 0, -1}, 16},  // three
        {{31, 8, -1, -1}, 8},               // a target whose sign word is -1 is not the end
        {{14, -1, 8, 0}, 8},                // no roles, then the target
        {{14, 0, 1, 20, -1, 8, 0}, 14},     // three roles
        {{61, 3, -1, 8, 0}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0]);
        std::vector<uint8_t> b(64, 0xAA);
        for (size_t i = 0; i < c.words.size(); ++i) {
            b[2 * i] = uint8_t(c.words[i]);
            b[2 * i + 1] = uint8_t(uint16_t(c.words[i]) >> 8);
        }
        EXPECT_EQ(FigInstrLength(b.data(), b.size(), 0), c.bytes);
        EXPECT_EQ(FigInstrLength(b.data(), c.bytes, 0), c.bytes);
        EXPECT_EQ(FigInstrLength(b.data(), c.bytes - 1, 0), 0u);
        EXPECT_EQ(FindFigOp(int16_t(c.words[0]))->bytes, 0);
        EXPECT_EQ(FindFigOp(int16_t(c.words[0]))->maxText, 0);
    }
    // A list without its end word runs past the buffer.
    std::vector<uint8_t> open(40, 0x11);
    open[0] = 19;
    open[1] = 0;
    EXPECT_EQ(FigInstrLength(open.data(), open.size(), 0), 0u);
}

TEST(FigOpsPins, AnInstructionMustStartInsideItsBuffer) {
    const std::vector<uint8_t> b = Code({17, 17});
    EXPECT_EQ(FigInstrLength(b.data(), 4, 2), 2u);
    EXPECT_EQ(FigInstrLength(b.data(), 3, 2), 0u);
    EXPECT_EQ(FigInstrLength(b.data(), 4, 3), 0u);
    EXPECT_EQ(FigInstrLength(b.data(), 4, 4), 0u);
    EXPECT_EQ(FigInstrLength(b.data(), 4, size_t(-1)), 0u);
}

TEST(FigOpsPins, TheTextEndIsSearchedWithinItsLimit) {
    const uint8_t text[] = {'a', 'b', '%', 'Q', 'c'};
    EXPECT_EQ(FindFigTextEnd(text, 5, 2), 2);
    EXPECT_EQ(FindFigTextEnd(text, 5, 3), 2);
    EXPECT_EQ(FindFigTextEnd(text, 5, 1), -1);
    EXPECT_EQ(FindFigTextEnd(text, 4, 2), 2);
    EXPECT_EQ(FindFigTextEnd(text, 3, 9), -1);  // "%" at the end without its "Q"
    EXPECT_EQ(FindFigTextEnd(text + 2, 2, 0), 0);
    EXPECT_EQ(FindFigTextEnd(text, 0, 9), -1);
}

}  // namespace
