// The wait act holds its frame in the wait draw's mode 1, under the held
// statuses and under the hold flag; in every other mode it plays on.
#include <string>

#include "tests/battle/role/role_screen_fixture.h"

namespace {

using WaitHoldPins = RoleScreenTest;

TEST_F(WaitHoldPins, TheWaitActHoldsOnlyWhenTheRoleIsHeld) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 OV"}});
    const struct {
        int mode;
        uint16_t status;
        uint8_t hold;
        const char* frames;  // the wait frame drawn on four calls
    } cases[] = {
        {0, 0, 0, "0101"},          {2, 0, 0, "0101"},          {28, 0, 0, "0101"},
        {1, 0, 0, "0000"},          {0, kStatusHeld, 0, "0000"}, {0, 0, 1, "0000"},
        {3, 0, 0, "0101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " status " << c.status << " hold " << int(c.hold));
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.acts[kActWait].Clear();
        e.status = c.status;
        e.holdFlag = c.hold;
        std::string frames;
        for (int k = 0; k < 4; ++k) {
            DrawRecorder drawn;
            e.DrawRoleWait(c.mode);
            for (const DrawCallInfo& d : drawn.Of(1))
                if ((d.flags & kModeBits) == 0) frames += char('0' + d.frame);
        }
        EXPECT_EQ(frames, c.frames);
        e.status = 0;
        e.holdFlag = 0;
    }
}

}  // namespace
