// The scene the battle script's tests run over: two slimes (homes (120, 200)
// and (160, 260)) and member 0 alone, as battles 1 and 2, on a 640 x 480
// back buffer; Load assembles a script into "figtalk.dat" and loads battle 1.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/errorbox.h"
#include "base/game_state.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "battle/script/fig_ops.h"
#include "battle/script/fight_script.h"
#include "draw/dialog_node.h"
#include "media/music.h"
#include "platform/headless/headless.h"
#include "tests/support/screen_buffer.h"
#include "tests/battle/scene_homes.h"
#include "tests/support/temp_folder.h"
#include "tools/fig_asm.h"
#include "tools/file_writer.h"
#include "tools/obj_db_writer.h"
#include "tools/refine_writer.h"
#include "tools/scene_writer.h"
#include "world/map/map_effects.h"
#include "world/org/obj_tables.h"
#include "world/party/item_list.h"
#include "world/party/member_stats.h"
#include "world/story_flags.h"
#include "world/talk_state.h"

namespace fight_scene {

constexpr uint16_t kSlime = 2001;
constexpr int kSlimeLife = 150;  // the slime record's life word

class Fixture : public ::testing::Test {
protected:
    explicit Fixture(const char* folder) : install_(folder) {}

    void SetUp() override {
        HeadlessReset();
        ResetErrorBoxes();
        ResetStoryFlags();
        ResetMemberStats();
        ResetMusic();
        ResetBattleServices();
        CloseObjFiles();
        FreeItemLists();
        ResetRandom();
        InitRandom(5);
        gGameMode = 0;
        gTalkVar[0] = 0;
        screen_.Open(true);
        ASSERT_FALSE(HasFatalFailure());
        std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install_.Path().c_str());
        WriteMonDat(install_.Path(),
                    {{kSlime, BlockObjectBytes("Slime", 0, {{90, 30}, {92, 10}, {94, 20}, {104, kSlimeLife}})}}, {});
        for (int m = 0; m < 4; ++m) {
            gMemberStats[m].gauge[0] = gMemberStats[m].gaugeMax[0] = 200;
            gMemberStats[m].stat[3] = 30;
        }
        const BattleSceneRecord r = EnemiesAt(kSlime, {{120, 200}, {160, 260}});
        ASSERT_TRUE(WriteScenes(install_.Path(), {{1, {r}}, {2, {r}}}));
        SetFlag(30);  // member 0 fights
    }
    void TearDown() override {
        ResetBattleServices();
        CloseObjFiles();
        FreeItemLists();
        FreeDialogList();
        gParticleLists.clear();
        gRoleHeads.clear();
        screen_.Close();
        ResetStoryFlags();
        gGameMode = 0;
        gInstallPath[0] = 0;
        HeadlessReset();
    }
    // Assembles the source into the install and loads battle 1.
    void Load(const std::string& source) {
        std::string error;
        ASSERT_TRUE(WriteFigTalk(install_.Path(), source, &error)) << error;
        LoadBattleScene(1);
    }
    // Calls while the instruction at the pc is `op`; the number of calls.
    static int CallsWhile(int16_t op, int limit = 20000) {
        int calls = 0;
        while (calls < limit && FigScriptState().running && FigScriptState().op == op) {
            RunFightScript();
            ++calls;
        }
        return calls;
    }
    // The fixture's roles and opening have no art: their missing acts are
    // reported ("Wait Act", "Attack Act", "Act Err(...)") and not counted.
    static bool MissingArt(const HeadlessMessageBox& b) {
        return b.caption == "Wait Act" || b.caption == "Attack Act" || b.caption.rfind("Act Err", 0) == 0;
    }
    // The script's boxes.
    static size_t Boxes() {
        size_t n = 0;
        for (const auto& b : HeadlessMessageBoxes()) n += MissingArt(b) ? 0 : 1;
        return n;
    }

    ScreenBuffer screen_;
    TempFolder install_;
};

}  // namespace fight_scene
