// The chained attack's prompt on a screen with the system pictures: the
// timing bar stands at (320, 200), its three marks 20, 40 and 55 pixels in,
// and its cursor moves on half a pixel a frame from 1.
#include <vector>

#include "draw/tsw_pack.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/picture_screen.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"
#include "tools/tsw_writer.h"

namespace {

constexpr uint16_t kGaugePack = 9088;

class ChainDrawTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        screen_.Open();
    }
    void TearDown() override {
        screen_.Close();
        ActionTest::TearDown();
    }
    PictureScreen screen_{"chain_draw"};
};

TEST_F(ChainDrawTest, TheTimingBarStandsAtItsPlace) {
    ManRole& m = Party(0, 0);
    Enemy(0, 300);
    Turn(20);
    m.BeginRoleAction(0);
    m.SetCommand(26);
    DrawRecorder drawn;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        drawn.Clear();
        EXPECT_EQ(PartyFrame(0, 0), 0);
        const std::vector<DrawCallInfo> bar = drawn.Of(kGaugePack);
        ASSERT_EQ(bar.size(), 5u);
        EXPECT_EQ(bar[0].frame, 0);
        EXPECT_EQ(bar[0].x, 320);
        EXPECT_EQ(bar[0].y, 200);
        const int32_t marks[3] = {340, 360, 375};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(bar[size_t(k) + 1].frame, 1);
            EXPECT_EQ(bar[size_t(k) + 1].x, marks[k]);
            EXPECT_EQ(bar[size_t(k) + 1].y, 200);
        }
        EXPECT_EQ(bar[4].x, 320 + frame / 2 + 1);
        EXPECT_EQ(bar[4].y, 200);
    }
    EXPECT_EQ(m.status & 0x40, 0x40);
}

}  // namespace
