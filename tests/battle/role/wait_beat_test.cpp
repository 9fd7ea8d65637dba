// The wait draw's beat and its geometry: a wait frame with event 0x8
// releases the action's second act (when the action names a follow-up and
// does not aim from its own point) and starts the fading copy of the wait
// act under action flag 0x4; the event is taken once. The frame's corner is
// noted as an offset from the role's point; a frozen role's frame is drawn
// again in grey.
#include <string>
#include <vector>

#include "battle/role/role_act.h"
#include "tests/battle/role/draw_text.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using role_draw::Draw;
using role_draw::DrawTexts;

class WaitBeatPins : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 AT 8 ED PA 1 ED OV"}, {38, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}});
    }
};

TEST_F(WaitBeatPins, TheBeatReleasesTheSecondActAndTheFadingCopy) {
    const struct {
        const char* what;
        uint16_t followUp, word20;
        uint32_t flags;
        bool second, fading;
    } cases[] = {
        {"a follow-up", 5, 0, 0, true, false},
        {"a follow-up from the action's own point", 5, 0x1, 0, false, false},
        {"no follow-up", 0, 0, 0, false, false},
        {"a fading copy", 0, 0, 0x4, false, true},
        {"both", 5, 0x2, 0x4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.action.followUp = c.followUp;
        e.action.word20 = c.word20;
        e.action.flags = c.flags;
        e.actFlags[0] = 0x1;
        // A second act that loops, so the flag it released stays.
        ASSERT_TRUE(StartBlockAct(&e.acts[kActSecond], kRoleSprite, 38));
        e.DrawRoleWait(0);
        EXPECT_EQ(e.actFlags[0] & 0x8000, c.second ? 0x8000u : 0u);
        EXPECT_EQ(e.actFlags[0] & 0x1, 0x1u);
        EXPECT_EQ((e.status & kStatusFading) != 0, c.fading);
        EXPECT_EQ(e.acts[kActFade].rec.act, c.fading ? kRoleSprite : 0);
        EXPECT_EQ(e.acts[kActFade].rec.qq, c.fading ? 36 : 0);
        EXPECT_EQ(e.acts[kActWait].rec.events & 0x8, 0);
        EXPECT_EQ(e.acts[kActWaitDraw].rec.events & 0x8, 0);
        EXPECT_EQ(e.actGeometry[0], kHotX);
        EXPECT_EQ(e.actGeometry[1], kHotY);
        e.acts[kActFade].Clear();
    }
}

// A mirrored frame's corner lies its width less the hot spot left of the
// point; a frozen role is drawn again in grey (mode 0x28) over its frame.
TEST_F(WaitBeatPins, TheCornerOffsetAndTheFrozenGreyCopy) {
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 500, 300);
        if (frozen) m.status |= kStatusTimeFrozen;
        DrawRecorder drawn;
        m.DrawRoleWait(0);
        const int x = 500 - (kFrameW - kHotX);
        std::vector<std::string> want{Draw(1, 0, x, 260 + kShadowDrop, 13, 0, -6, -6, -6), Draw(1, 0, x, 260, 1)};
        if (frozen) want.push_back(Draw(1, 0, x, 260, 0x28 | 1));
        EXPECT_EQ(DrawTexts(drawn.calls), want);
        EXPECT_EQ(m.actGeometry[0], uint16_t(kFrameW - kHotX));
        EXPECT_EQ(m.actGeometry[1], kHotY);
        EXPECT_EQ(m.picture, GetTswPicture(1, 0));
    }
}

}  // namespace
