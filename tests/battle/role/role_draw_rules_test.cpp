// A role's drawing at its edges: the light tint of state bit 19 and the age
// of a shown number, asserted through the draw recorder.
#include <vector>

#include "battle/role/mon_record.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using RoleDrawRules = RoleScreenTest;

// Under state bit 19 the frame is drawn again: lit (+15 on red and green)
// when the role's object record has its light byte set, else darkened by 12
// on all three channels. The act's own light byte does not decide it.
TEST_F(RoleDrawRules, TheLightTintFollowsTheObjectRecordsLightByte) {
    const struct {
        uint8_t recordLight;
        int32_t actLight;
        int32_t red, green, blue;
    } cases[] = {{1, 0, 15, 15, 0}, {0, 5, -12, -12, -12}, {0, 0, -12, -12, -12}, {7, 5, 15, 15, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.recordLight) << " / " << c.actLight);
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.DrawRoleWait(0);
        SetObjByteAt(e.objRecord, mon::kTint, c.recordLight);
        e.acts[kActWaitDraw].rec.light = c.actLight;
        e.state |= kStateBit19;
        DrawRecorder drawn;
        ASSERT_EQ(e.DrawRoleTinted(), 1u);
        ASSERT_EQ(drawn.calls.size(), 1u);
        EXPECT_EQ(drawn.calls[0].tintRed, c.red);
        EXPECT_EQ(drawn.calls[0].tintGreen, c.green);
        EXPECT_EQ(drawn.calls[0].tintBlue, c.blue);
        e.state &= ~kStateBit19;
        EXPECT_EQ(e.DrawRoleTinted(), 0u);
    }
}

// Once its digits have popped, a shown number rises and fades by its age:
// drawn raised by 2, 4, ... 48 with the blend -age (mode 16: the ground in
// the digit's shape darkened by the age), and then it is gone. While it
// pops, the digit's own picture is on screen.
TEST_F(RoleDrawRules, AShownNumberFadesByItsAgeTo48) {
    constexpr uint16_t kWhite = 0x7FFF;
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.PushShownNumber(9097);
    e.SetDamageDigits(5);
    e.CommitShownNumber(1);
    std::vector<int32_t> ages;
    int frames = 0, popping = 0;
    for (; frames < 200; ++frames) {
        Fill(kWhite);
        DrawRecorder drawn;
        const uint32_t emptied = e.StepShownNumbers();
        const auto digits = drawn.Of(9097);
        if (!digits.empty()) {
            // The ones digit only (8 x 10), at x + 32.
            ASSERT_EQ(digits.size(), 1u);
            EXPECT_EQ(digits[0].x, 200 + 32);
            const uint16_t under = Pixel(digits[0].x + 3, digits[0].y + 5);
            EXPECT_EQ(Pixel(digits[0].x - 1, digits[0].y + 5), kWhite);  // nothing beside the digit
            if (digits[0].tintRed < 0) {
                const int age = -digits[0].tintRed;
                ages.push_back(age);
                EXPECT_EQ(digits[0].y, 300 - 30 - age) << frames;  // raised by the age
                EXPECT_EQ(digits[0].tintGreen, digits[0].tintRed);
                EXPECT_EQ(digits[0].tintBlue, digits[0].tintRed);
                EXPECT_EQ(digits[0].flags & kModeBits, 16u);
                EXPECT_EQ(under, uint16_t(std::max(0, 31 - age) * 0x421)) << frames;
            } else {
                ++popping;
                EXPECT_EQ(under, 0x0105) << frames;  // the digit 5 itself
            }
        }
        if (emptied == 1) {
            EXPECT_TRUE(digits.empty());  // the frame it ends draws nothing
            break;
        }
    }
    ASSERT_LT(frames, 200);
    EXPECT_EQ(popping, 9);
    std::vector<int32_t> want;
    for (int a = 2; a <= 48; a += 2) want.push_back(a);
    EXPECT_EQ(ages, want);
}

}  // namespace
