// The refining flights on a screen: the flying act (sprite set 6251) is
// drawn where the flight has got to, from the member to its target (13) or
// back (14), faster every frame: 8 points times the frames flown.
#include <vector>

#include "tests/battle/role/role_screen_fixture.h"

namespace {

constexpr uint16_t kRefineIndex = 6251 - 6000;

class RefineDrawTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_magic.act").c_str(),
                                     BuildActPack({{kRefineIndex, Entry({{0, "SD 0 XY 4 40 RF 1 PA 1 ED OV"},
                                                                         {1, "SD 0 XY 4 40 RF 1 PA 1 ED OV"}})}})));
        ResetActPacks();
    }
};

TEST_F(RefineDrawTest, TheFlightIsDrawnWhereItHasGot) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back);
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        m.performPhase = 0;
        DrawRecorder drawn;
        std::vector<int32_t> xs;
        int frames = 0;
        for (; frames < 40; ++frames) {
            drawn.Clear();
            const int done = back ? m.RunCommand14Act(&e) : m.RunCommand13Act(&e);
            const std::vector<DrawCallInfo> d = drawn.Of(1);
            if (!d.empty()) {
                EXPECT_EQ(d.size(), 1u);
                EXPECT_EQ(d[0].frame, 1);
                EXPECT_EQ(d[0].y, 300 - 40);
                xs.push_back(d[0].x);
            }
            if (done == 1) break;
        }
        ASSERT_GE(xs.size(), 3u);
        // 8, 16, 24 points on from where it set out.
        const int32_t start = back ? 100 : 500, dir = back ? 1 : -1;
        const int32_t hot = xs[0] - (start + dir * 8);
        EXPECT_EQ(xs[1], start + dir * 24 + hot);
        EXPECT_EQ(xs[2], start + dir * 48 + hot);
        EXPECT_EQ(frames + 1, 10);  // 8 x (1 + ... + 10) = 440 passes the 400 between them
    }
}

}  // namespace
