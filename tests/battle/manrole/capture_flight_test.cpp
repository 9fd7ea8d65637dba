// The capture effect on a screen: the target's wait frame (run-length or
// raw) dissolves, and the capture sprites start where the rule places them
// and fly to the capturing role, drawn where they flew.
#include "battle/manrole/man_battle.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

constexpr int kSpriteHotX = 2, kSpriteHotY = 3;

class CaptureFlightTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        // The capture sprites 7211..7213: picture 1, hot point (2, 3).
        const char* text = "SD 0 XY 2 3 RF 1 PA 0 ED PA 1 OV";
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_magic.act").c_str(),
                                     BuildActPack({{1211, Entry({{0, text}})},
                                                   {1212, Entry({{0, text}})},
                                                   {1213, Entry({{0, text}})}})));
        ResetActPacks();
    }
    // Enemy 1 at home (420, 280) waiting with sprite set `set` (the 20 x 40
    // frame of picture 1 run-length, of picture 2 raw).
    MonRole& Target(uint16_t set) {
        MonRole& e = PlacedEnemy(1, 420, 280);
        e.acts[kActWait].Clear();
        e.acts[kActWait].rec.act = set;
        e.acts[kActWait].rec.qq = 36;
        return e;
    }
    // The drawn points of the capture sprites this frame.
    static std::vector<std::pair<int, int>> Drawn(const ManRole& m) {
        DrawRecorder drawn;
        m.DrawCaptureSprites();
        std::vector<std::pair<int, int>> points;
        for (const DrawCallInfo& c : drawn.calls) points.emplace_back(c.x, c.y);
        return points;
    }
};

// Either frame dissolves: the target is the dissolving copy from then on,
// and the particles (a new batch while fewer than a fifth of the opaque
// pixels are left flying) have all landed after a fixed number of steps,
// the same for both frames of one size: the effect seeds its random numbers
// from the clock as it starts.
TEST_F(CaptureFlightTest, ARunLengthOrARawFrameDissolves) {
    const struct {
        uint16_t set;
        int steps;
    } cases[] = {{kRoleSprite, 190}, {kRawSprite, 190}};
    for (const auto& c : cases) {
        const uint16_t set = c.set;
        SCOPED_TRACE(set);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 200, 300);
        MonRole& e = Target(set);
        EXPECT_EQ(m.BeginCaptureEffect(&e), 1u);
        EXPECT_NE(m.capture, nullptr);
        EXPECT_EQ(e.dissolving, 1u);
        EXPECT_EQ(m.actionFlags & 0x8, 0x8);
        EXPECT_EQ(Run([&] { return m.StepCaptureEffect(); }, 1000), c.steps);
        EXPECT_EQ(m.capture, nullptr);
    }
}

// Each sprite starts at x = frame width / 4 + the target's draw origin x - 1
// and y = frame height - rise + origin y + its dy, less its hot point, once
// the capture counter passes its start, and flies its speed times the
// frames flown a frame toward the catcher's point (straight up here),
// drawn where it flew until it arrives. The particle step has let out one
// batch a frame so far: the rise (30 for a frame 40 high) is 29 at counter
// 1, 19 at 11 and 9 at 21.
TEST_F(CaptureFlightTest, TheSpritesFlyFromTheDissolvingFrame) {
    ManRole& m = PlacedMember(0, 422, 100);
    MonRole& e = Target(kRawSprite);
    int16_t ox = 0, oy = 0;
    e.GetDrawOrigin(&ox, &oy);
    ASSERT_EQ(m.BeginCaptureEffect(&e), 1u);
    const int x = kFrameW / 4 + ox - 1 - kSpriteHotX;
    ASSERT_EQ(x, 422);
    struct Sprite {
        int firstFrame;  // the step after which it is first drawn (counter - 1)
        int rise, dy, speed;
    };
    const Sprite sprites[] = {{0, 29, -5, 14}, {10, 19, -10, 10}, {20, 9, -15, 12}};
    std::vector<std::vector<std::pair<int, int>>> expected(30);
    for (const Sprite& s : sprites) {
        const int startY = kFrameH - s.rise + oy + s.dy - kSpriteHotY;
        int y = startY;
        for (int n = 1; startY - y + s.speed * n < startY - 100; ++n) {
            y -= s.speed * n;
            expected[size_t(s.firstFrame + n - 1)].emplace_back(x, y);
        }
    }
    ASSERT_EQ(expected[0], (std::vector<std::pair<int, int>>{{422, 269}}));
    for (size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "step " << f + 1);
        EXPECT_EQ(m.StepCaptureEffect(), 0);
        EXPECT_EQ(Drawn(m), expected[f]);
    }
    m.FreeCaptureEffect();
}

// A flying sprite's act plays on while it flies (it is held only under the
// role's hold flag): its frames 0 and 1 take turns, and under the hold flag
// it shows its first frame throughout.
TEST_F(CaptureFlightTest, AFlyingSpritesActPlaysUnlessHeld) {
    for (uint32_t hold : {0u, 1u}) {
        SCOPED_TRACE(hold);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 422, 100);
        MonRole& e = Target(kRawSprite);
        ASSERT_EQ(m.BeginCaptureEffect(&e), 1u);
        m.holdFlag = hold;
        std::vector<int> frames;
        for (int f = 0; f < 4; ++f) {
            m.StepCaptureEffect();
            DrawRecorder drawn;
            m.DrawCaptureSprites();
            for (const DrawCallInfo& c : drawn.calls) frames.push_back(c.frame);
        }
        EXPECT_EQ(frames, hold == 0 ? (std::vector<int>{0, 1, 0, 1}) : (std::vector<int>{0, 0, 0, 0}));
        m.FreeCaptureEffect();
    }
}

// A dissolving frame that would rise for longer than the cap (1300 high:
// a rise of 650) is ended at step 601 with one trace; the counter and the
// capture are cleared.
TEST_F(CaptureFlightTest, ACaptureThatRisesTooLongEndsAtTheCap) {
    const int w = 4, h = 1300;
    TswFrameData tall{RawFrameBytes16(std::vector<uint16_t>(size_t(w) * h, kScreenGreen)), uint16_t(w), uint16_t(h)};
    ASSERT_TRUE(WriteBytesToFile((install_ / "all_char.tsw").c_str(), BuildTswPack({{3, 16, {}, {tall}}})));
    ResetTswPacks();
    MakePackPath(install_.Path().c_str());
    OpenTswPacks();
    ASSERT_TRUE(WriteBytesToFile((install_ / "all_char.act").c_str(),
                                 BuildActPack({{3, Entry({{36, "SD 0 XY 2 1300 RF 3 PA 0 ED OV"}})}})));
    ResetActPacks();
    ManRole& m = PlacedMember(0, 200, 300);
    MonRole& e = Target(3);
    ASSERT_EQ(m.BeginCaptureEffect(&e), 1u);
    const size_t traces = HeadlessTraces().size();
    EXPECT_EQ(Run([&] { return m.StepCaptureEffect(); }, 1000), 601);
    EXPECT_EQ(HeadlessTraces().size(), traces + 1);
    EXPECT_EQ(m.capture, nullptr);
    EXPECT_EQ(m.captureCounter, 0);
}

}  // namespace
