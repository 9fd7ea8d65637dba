// The HUD's screen: a 640 x 480 back buffer in the 5-5-5 layout filled with
// kGround, the sample install's system pictures and acts (and whatever art a
// fixture adds in AddArt), the three fonts on a stand-in face whose every
// glyph is one pixel at (2, 2) of its cell, and party members with their
// gauges.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/errorbox.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "platform/headless/headless.h"
#include "platform/plat_font.h"
#include "tests/battle/hud/system_packs.h"
#include "tests/battle/member_seat.h"
#include "tests/battle/screen/battle_screen_fixture.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_log.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"
#include "tools/tsw_writer.h"
#include "world/org/count_list.h"
#include "world/party/member_stats.h"

// A still of frame `frame` of picture `pic`: one stream that stands on it.
inline ActStreamData StillStream(int pic, int frame) {
    const std::string text = "SD 3 RF " + std::to_string(pic) + " PA " + std::to_string(frame) + " ED PA " +
                             std::to_string(frame) + " OV";
    return ActStreamData{true, ActWords(text.c_str())};
}

// A scroll bar act of `streams` streams whose pieces tell themselves apart:
// the track (qq 24) of the gauge's trough, the thumb (qq 25) of the tall
// HUD base, the caps (26, 27) of the row icons; the other streams empty.
inline std::vector<ActStreamData> MarkedScrollBar(size_t streams) {
    std::vector<ActStreamData> bar(streams, ActStreamData{false, {}});
    bar[24] = StillStream(9088, 0);
    bar[25] = StillStream(9077, 0);
    bar[26] = StillStream(9118, 0);
    bar[27] = StillStream(9118, 1);
    return bar;
}

// Act 9153: a reward act of two frames of the gauge pack (9088), its origin
// (5, 3) in a 40-pixel width; parameter 0 frames 0 then 1, parameter 1
// frames 1 then 0.
inline PackEntryData RewardAct() {
    return {153, BuildActData({ActStreamData{true, ActWords("SD 0 XY 5 3 WH 40 16 RF 9088 PA 0 ED PA 1 O2")},
                               ActStreamData{true, ActWords("SD 0 XY 5 3 WH 40 16 RF 9088 PA 1 ED PA 0 O2")}})};
}

class HudScreenTest : public BattleScreenTest {
protected:
    static constexpr uint16_t kGround = 0x0C63;  // the colour under everything

    explicit HudScreenTest(const char* folder) : install_(folder) {}

    // The fixture's own pictures and acts, added to the sample's.
    virtual void AddArt(std::vector<TswEntryData>&, std::vector<PackEntryData>&) {}

    void SetUp() override {
        BattleScreenTest::SetUp();
        if (HasFatalFailure()) return;
        ResetSettings();
        ResetMemberStats();
        FreeFameLists();
        ResetRandom();
        InitRandom(1234);
        std::vector<TswEntryData> pictures = SystemPictures();
        std::vector<PackEntryData> acts = SystemActs();
        AddArt(pictures, acts);
        ASSERT_NO_FATAL_FAILURE(OpenSystemPacks(install_, pictures, acts));
        TextLog::OpenDotFonts();
        Fill(kGround);
    }
    void TearDown() override {
        gTextDrawLog = nullptr;
        ResetBattleServices();
        FreeFameLists();
        ResetMemberStats();
        CloseSystemPacks();
        BattleScreenTest::TearDown();
    }
    // FNV-1a over the rows y0..y1 of the screen.
    static uint64_t Hash(int y0, int y1) {
        uint64_t h = 1469598103934665603ull;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint16_t p = At(x, y);
                h = (h ^ (p & 0xFF)) * 1099511628211ull;
                h = (h ^ (p >> 8)) * 1099511628211ull;
            }
        return h;
    }

    // Party slot `slot` as member `member`, its gauges full.
    static ManRole& Member(int slot, int member, int16_t life, int16_t spirit, int16_t stamina, const char* name) {
        // Only four member records exist: a test asking for another fails
        // here rather than writing past them.
        if (member < 0 || member >= 4) {
            ADD_FAILURE() << "no member record " << member;
            member = 0;
        }
        FullGauges(gMemberStats[member], life, spirit, stamina);
        ManRole& r = SeatMember(slot, member);
        r.spriteSet = static_cast<uint16_t>(member + 1);
        r.name = name;
        return r;
    }

    TempFolder install_;
};
