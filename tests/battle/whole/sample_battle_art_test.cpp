// The sample install's battle art seen in a fight: the four members and
// four monsters of the sample's sprite sets on the training yard, played
// through the game frame for a few turns. Every act a role asks for must be
// there (a missing one is an error box), and the field shows the roles, the
// background and the HUD. Set KYV_SAMPLE_BATTLE_DUMP to a path to keep the
// frame as a BMP file (look at it after the art changes). What is asserted is
// what reaches the back buffer: each role's frame where it was drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/battle/whole/sample_fight_fixture.h"

#include "base/settings.h"
#include "battle/battle_services.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "base/memory.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/rle.h"
#include "draw/screenshot.h"
#include "draw/tsw_pack.h"
#include "tests/support/draw_recorder.h"
#include "tools/fig_asm.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"
#include "tools/scene_writer.h"
#include "world/story_flags.h"
#include "world/talk_state.h"

namespace {

class SampleBattleArtTest : public SampleFightTest {
protected:
    // The opaque pixels of a body draw (a frame of a sprite set in mode 0)
    // and how many of them the back buffer shows as drawn.
    struct Shown {
        int opaque = 0, onScreen = 0, blueKept = 0;
    };
    static Shown OnScreen(const DrawCallInfo& d) {
        Shown out;
        const PicFrame* pic = GetTswPicture(d.number, d.frame);
        if (pic == nullptr || pic->data == nullptr || pic->palette != nullptr) return out;
        int w = 0, h = 0, depth = 0;
        uint8_t* raw = DecodeRle(pic->data, int(pic->size), &w, &h, &depth);
        if (raw == nullptr) return out;
        const auto* px = reinterpret_cast<const uint16_t*>(raw);
        const uint16_t key = uint16_t(gColourKey), shade = uint16_t(gShadowColour);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint16_t v = px[y * w + x];
                if (v == key || v == shade || v == 0x026B || v == 0x319F) continue;
                const int sx = d.x + ((d.flags & kFlagMirror) ? w - 1 - x : x), sy = d.y + y;
                if (sx < 0 || sx >= 640 || sy < 0 || sy >= 384) continue;  // the field only
                ++out.opaque;
                out.onScreen += *BackPixel(sx, sy) == v ? 1 : 0;
                out.blueKept += (*BackPixel(sx, sy) & 31) == (v & 31) ? 1 : 0;
            }
        FreeMem(raw);
        return out;
    }
};

TEST_F(SampleBattleArtTest, TheMembersAndMonstersFightInTheirOwnPoses) {
    ASSERT_NO_FATAL_FAILURE(EnterSampleFight());
    ASSERT_EQ(gBattleManCount, 5u);
    EXPECT_EQ(gManRoles[4].spriteSet, 95u);
    EXPECT_EQ(gMonRoles[0].spriteSet, kSampleSlime);  // its record names its own id as its set
    WearMonsterSets();
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(gManRoles[s].spriteSet, gSlotMember[s] + 1) << s;
    // Past the opening, into the turns.
    for (int f = 0; f < 240 && gInBattle == 1; ++f) {
        if (gDialogList != nullptr) FreeDialogList();
        Frames(1);
    }
    ASSERT_EQ(gInBattle, 1u) << "the fight ended before the frame was looked at";
    DrawRecorder drawn;
    Frames(1);
    ASSERT_EQ(gInBattle, 1u);
    if (const char* dump = std::getenv("KYV_SAMPLE_BATTLE_DUMP")) SaveScreenShot(gBackPixels, 640, 480, dump);
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
    // The background is up and every role stands in a frame of its set.
    EXPECT_NE(gBattleStart.background.data, nullptr);
    for (int i = 0; i < 4; ++i) {
        const ActRecord& wait = gMonRoles[i].acts[kActWaitDraw].rec;
        if (gMonRoles[i].IsOut()) continue;
        EXPECT_EQ(wait.picNumber, 1001 + i) << "monster " << i;
    }
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(gManRoles[s].acts[kActWaitDraw].rec.picNumber, gSlotMember[s] + 1) << s;
    EXPECT_EQ(gManRoles[4].acts[kActWaitDraw].rec.picNumber, 95u);
    // Every standing role's body was drawn this frame, in a frame of its
    // set, and most of what it drew is on the back buffer where it was
    // drawn (the rest lies under a later role or a number).
    std::map<uint16_t, Shown> bySet;
    for (const DrawCallInfo& d : drawn.calls) {
        if ((d.flags & kModeBits) != 0) continue;
        const bool member = d.number >= 1 && d.number <= 4, monster = d.number >= 1001 && d.number <= 1004;
        if (!member && !monster && d.number != 95) continue;
        const Shown s = OnScreen(d);
        bySet[d.number].opaque += s.opaque;
        bySet[d.number].onScreen += s.onScreen;
        bySet[d.number].blueKept += s.blueKept;
    }
    // The member whose menus are open pulses: its frame drawn again tinting
    // red and green (mode 16), its blue as drawn.
    const uint16_t pulsing = SEL >= kFirstManId ? gManRoles[SEL - kFirstManId].spriteSet : 0;
    std::vector<uint16_t> sets{95};
    for (int i = 0; i < 4; ++i)
        if (!gMonRoles[i].IsOut()) sets.push_back(uint16_t(1001 + i));
    for (uint32_t s = 0; s < 4; ++s) sets.push_back(uint16_t(gSlotMember[s] + 1));
    for (const uint16_t set : sets) {
        SCOPED_TRACE(set);
        ASSERT_TRUE(bySet.count(set)) << "not drawn";
        EXPECT_GT(bySet[set].opaque, 100);
        const int shown = set == pulsing ? bySet[set].blueKept : bySet[set].onScreen;
        EXPECT_GE(shown * 2, bySet[set].opaque) << shown << " of " << bySet[set].opaque;
    }
}

}  // namespace
