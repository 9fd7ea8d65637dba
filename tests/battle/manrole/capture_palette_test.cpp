// A target whose wait picture is an 8-bit picture (it has a palette) gives
// no particles, even when its raw frame holds as many bytes as a 16-bit
// frame of its size would.
#include "battle/manrole/man_battle.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

class CapturePalettePinsTest : public RoleScreenTest {};

TEST_F(CapturePalettePinsTest, AnEightBitWaitFrameGivesNoParticles) {
    const int w = 20, h = 40;
    TswFrameData raw{RawFrameBytes16(std::vector<uint16_t>(size_t(w) * h, kScreenGreen)), uint16_t(w), uint16_t(h)};
    for (const uint16_t depth : {uint16_t(16), uint16_t(8)}) {
        SCOPED_TRACE(depth);
        const std::vector<uint16_t> palette = depth == 8 ? std::vector<uint16_t>(256, 0x7FFF) : std::vector<uint16_t>{};
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_char.tsw").c_str(), BuildTswPack({{3, depth, palette, {raw}}})));
        ResetTswPacks();
        MakePackPath(install_.Path().c_str());
        OpenTswPacks();
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_char.act").c_str(),
                                     BuildActPack({{3, Entry({{36, "SD 0 RF 3 PA 0 ED OV"}})}})));
        ResetActPacks();
        ManRole& m = PlacedMember(0, 200, 300);
        MonRole& e = PlacedEnemy(1, 420, 280);
        e.acts[kActWait].Clear();
        e.acts[kActWait].rec.act = 3;
        e.acts[kActWait].rec.qq = 36;
        EXPECT_EQ(m.BeginCaptureEffect(&e), depth == 16 ? 1u : 0u);
        EXPECT_EQ(m.capture != nullptr, depth == 16);
        for (int n = 0; n < 1000 && m.StepCaptureEffect() == 0; ++n) {
        }
    }
}

}  // namespace
