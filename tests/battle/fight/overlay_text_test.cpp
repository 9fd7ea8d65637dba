// Every text of the debug overlay, word by word (bytes past ASCII shown as
// <XX>), with a distinct value in each word it shows.
#include "tests/battle/script/script_trace_fixture.h"

#include "base/edition.h"
#include "battle/action/action_state.h"
#include "battle/battle_debug.h"
#include "battle/battle_frame.h"
#include "battle/battle_state.h"
#include "battle/turn/attack_order.h"
#include "draw/text_font.h"
#include "platform/plat_font.h"
#include "tests/battle/medium_font.h"
#include "world/org/obj_tables.h"

namespace script_trace {
namespace {

// Keeps bytes below 0x80 as they are and writes each other byte as two upper-case hex digits in
// angle brackets, so byte 0xA5 becomes "<A5>" and the expected texts stay plain ASCII.
std::string Shown(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : s) {
        if (ch < 0x80) {
            out += char(ch);
        } else {
            out += '<';
            out += hex[ch >> 4];
            out += hex[ch & 15];
            out += '>';
        }
    }
    return out;
}

// Each test starts with the battle debug state and the fonts reset, the medium font opened and
// scene 1 loaded; the tear-down also clears the text log pointer and the rasteriser.
class OverlayTextTest : public TraceTest {
protected:
    void SetUp() override {
        TraceTest::SetUp();
        ResetBattleDebug();
        ResetTextFonts();
        OpenMediumFont();
        LoadBattleScene(1);
    }
    void TearDown() override {
        gTextDrawLog = nullptr;
        ResetBattleDebug();
        ResetTextFonts();
        PlatFontSetRasteriser(nullptr);
        TraceTest::TearDown();
    }
    static std::vector<std::string> Texts() {
        std::vector<TextDrawn> log;
        // The log points at a local vector only while the overlay draws and is cleared before
        // returning, so no later text drawing writes through a pointer to a vector that is gone.
        gTextDrawLog = &log;
        DrawBattleDebugInfo();
        gTextDrawLog = nullptr;
        std::vector<std::string> out;
        for (const TextDrawn& t : log) out.push_back(Shown(t.text));
        return out;
    }
};

// Each shown word gets its own value, so a word that prints the wrong variable fails the
// comparison.
TEST_F(OverlayTextTest, EveryTextShowsItsOwnWord) {
    gDebugOverlay = 1;
    gMonRoles[0].SetMonLife(123);
    gMonRoles[0].repeatCount = 2;
    gMonRoles[0].command = 3;
    gMonRoles[1].SetMonLife(45);
    gMonRoles[1].repeatCount = 4;
    gMonRoles[1].command = 5;
    // The lv word of each enemy line reads that enemy's objRecord->word88, 48 and 49 here.
    gMonRoles[0].objRecord->word88 = 48;
    gMonRoles[1].objRecord->word88 = 49;
    gManRoles[0].repeatCount = 6;
    gManRoles[0].command = 7;
    // With every entry emptied, the order lists ids 21 and 1 and then an empty entry, shown as
    // "-1".
    for (AttackOrderEntry& e : gAttackOrder) e = EmptyOrderEntry();
    gAttackOrder[0].id = 21;
    gAttackOrder[1].id = 1;
    gWaitOrder[0] = 22;
    gArrangeOrder[0] = 20;
    gArrangeOrder[1] = 1;
    gArrangeOrder[2] = 0;
    gCurRole.id = 31;
    SEL = 32;
    gInvincible = 1;
    UM = 33;
    gBattleLive = 0;
    gCurRole.ALk = 34;
    ALk1 = 35;
    AllHit = 36;
    // 8 ms a frame shows as "FRAME:125", that is 1000 / 8.
    gFrameMs = 8;
    fMenu = 37;
    mMove = 38;
    si = 39;
    GetCom = 40;
    MS = 41;
    Stop = 42;
    mStop = 43;
    MsDCount = 44;
    RN = 45;
    Seld = 46;
    gSceneNo = 47;
    const std::vector<std::string> want = {"<A5><CD><A9>R:123 <C2><EA>:2 <A5>O:3 lv:48",
                                           "<A5><CD><A9>R:45  <C2><EA>:4 <A5>O:5 lv:49",
                                           "<C2><EA><A9>w:6 <A9>R<A5>O:7  ",
                                           "<A7><F0><C0><BB><B6><B6><A7><C7>:",
                                           "21",
                                           "1",
                                           "-1",
                                           "<A7><DA><A4><E8><B5><A5><AB><DD><B6><B6><A7><C7>:",
                                           "22",
                                           "<B1><C6><A6>C<B6><B6><A7><C7>:",
                                           "20",
                                           "1",
                                           "0",
                                           "<A5><D8><AB>e<A8><A4><A6><E2>:31 SEL:32",
                                           "<B5>L<BC><C4>:1 UM:33 <BE><D4><B0><AB>:0",
                                           "ALk:34 ALk1:35",
                                           "AllHit:36 ",
                                           "FRAME:125",
                                           "fMenu:37 mMove38 si:39",
                                           "GetCom:40 ver:11270430",
                                           "MS:41 Stop:42 mStop43",
                                           "MsDCount:44",
                                           "RN:45 Seld:46",
                                           "<BD>s<B8><B9>:47"};
    // The whole sequence is compared, so a text drawn out of order, missing or extra fails, as
    // does any change of spacing such as the two spaces after the second enemy's 45.
    EXPECT_EQ(Texts(), want);
}

}  // namespace
}  // namespace script_trace
