// The HUD's screen: a 640 x 480 back buffer in the 5-5-5 layout filled with
// kGround, the sample install's system pictures and acts (and whatever art a
// fixture adds in AddArt), the three fonts on a stand-in face whose every
// glyph is one pixel at (2, 2) of its cell, and party members with their
// gauges.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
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
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_log.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"
#include "tools/tsw_writer.h"
#include "world/org/count_list.h"
#include "world/party/member_stats.h"

class HudScreenTest : public ::testing::Test {
protected:
    static constexpr uint16_t kGround = 0x0C63;  // the colour under everything

    explicit HudScreenTest(const char* folder) : install_(folder) {}

    // The fixture's own pictures and acts, added to the sample's.
    virtual void AddArt(std::vector<TswEntryData>&, std::vector<PackEntryData>&) {}

    void SetUp() override {
        HeadlessReset();
        ResetErrorBoxes();
        ResetSettings();
        ResetTextFonts();
        ResetBattleServices();
        ResetMemberStats();
        FreeFameLists();
        ResetRandom();
        InitRandom(1234);
        screen_.Open(true);
        ASSERT_FALSE(HasFatalFailure());
        ResetTswPacks();
        ResetActPacks();
        std::vector<TswEntryData> pictures = SystemPictures();
        std::vector<PackEntryData> acts = SystemActs();
        AddArt(pictures, acts);
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.tsw").c_str(), BuildTswPack(pictures)));
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.act").c_str(), BuildActPack(acts)));
        std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install_.Path().c_str());
        ASSERT_NE(MakePackPath(install_.Path().c_str()), nullptr);
        OpenTswPacks();
        TextLog::OpenDotFonts();
        Fill(kGround);
    }
    void TearDown() override {
        gTextDrawLog = nullptr;
        ResetBattleServices();
        FreeFameLists();
        ResetMemberStats();
        ResetTswPacks();
        ResetActPacks();
        ResetSettings();
        screen_.Close();
        ResetTextFonts();
        PlatFontSetRasteriser(nullptr);
        HeadlessReset();
    }

    static void Fill(uint16_t v) { ScreenBuffer::Fill(v); }
    static uint16_t At(int x, int y) { return ScreenBuffer::At(x, y); }

    // Party slot `slot` as member `member`, its gauges full.
    static ManRole& Member(int slot, int member, int16_t life, int16_t spirit, int16_t stamina, const char* name) {
        // Only four member records exist: a test asking for another fails
        // here rather than writing past them.
        if (member < 0 || member >= 4) {
            ADD_FAILURE() << "no member record " << member;
            member = 0;
        }
        MemberStats& m = gMemberStats[member];
        m.gauge[0] = m.gaugeMax[0] = life;
        m.gauge[1] = m.gaugeMax[1] = spirit;
        m.gauge[2] = m.gaugeMax[2] = stamina;
        ManRole& r = gManRoles[slot];
        r.side = 1;
        r.member = 1;
        r.statsCopy = m;
        r.stats = &r.statsCopy;
        r.baseStats = &m;
        r.battleRecord = &gMemberBattle[member];
        r.spriteSet = static_cast<uint16_t>(member + 1);
        r.name = name;
        if (gBattleManCount < static_cast<uint32_t>(slot + 1)) gBattleManCount = slot + 1;
        return r;
    }

    TempFolder install_;
    ScreenBuffer screen_;
};
