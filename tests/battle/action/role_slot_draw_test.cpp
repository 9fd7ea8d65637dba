// A role's own slot act pinned by what it draws and plays: each frame of
// its picture at the role's hit point less the act's origin, the frame's
// sound once, and the slot given back when the act is over.
#include <cstdio>
#include <vector>

#include "base/settings.h"
#include "draw/act_pack.h"
#include "draw/tsw_pack.h"
#include "tests/battle/action/act_pack_fixture.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/rle_writer.h"
#include "tools/tsw_writer.h"

namespace {

constexpr uint16_t kPic = 1;       // 20 x 40, two frames
constexpr uint16_t kSlotAct = 620; // frames 0 and 1, origin (6, 8), sound 77 on the first

class RoleSlotDrawPins : public ActPackTest {
protected:
    void SetUp() override {
        ActPackTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(WritePack({{kSlotAct, Entry("SD 0 XY 6 8 RF 1 PA 0 WV 77 ED PA 1 O2")}}));
    }
};

TEST_F(RoleSlotDrawPins, EachFrameStandsOnTheHitPointLessTheOrigin) {
    MonRole& e = Enemy(0);
    e.SetRolePos(200, 300);
    e.actGeometry[0] = 30;
    e.actGeometry[1] = 50;
    int16_t hx = 0, hy = 0;
    HitPointOnScreen(&e, &hx, &hy);
    DrawRecorder drawn;
    SoundRecorder heard;
    EXPECT_EQ(PlayRoleSlotAct(&e, kSlotAct, 3), 0);
    EXPECT_EQ(PlayRoleSlotAct(&e, kSlotAct, 3), 1);
    const std::vector<DrawCallInfo> draws = drawn.Of(kPic);
    ASSERT_EQ(draws.size(), 2u);
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(draws[size_t(f)].frame, f);
        EXPECT_EQ(draws[size_t(f)].x, hx - 6);
        EXPECT_EQ(draws[size_t(f)].y, hy - 8);
        EXPECT_EQ(draws[size_t(f)].flags, 0u);
    }
    EXPECT_EQ(heard.Count(77), 1);
    EXPECT_EQ(heard.sounds.size(), 1u);
    EXPECT_TRUE(e.acts[kActMultiFirst + 3].Empty());
    EXPECT_EQ(e.acts[kActMultiFirst + 3].work, 0u);
}

}  // namespace
