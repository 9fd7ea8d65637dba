// The sample install's fight seen frame by frame: every role that stands in
// its wait pose is drawn once in the frame its wait act names, at its point
// less the act's hot spot (measured from the right edge for the party,
// whose frames are mirrored), over its shadow a third of its height lower
// (darkened by 6); the member whose menus are open pulses over its frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/battle/whole/sample_fight_fixture.h"

#include "base/settings.h"
#include "battle/battle_services.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "draw/draw_kernel.h"
#include "draw/tsw_pack.h"
#include "tests/support/draw_recorder.h"
#include "tools/fig_asm.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"
#include "tools/scene_writer.h"
#include "world/story_flags.h"
#include "world/talk_state.h"

namespace {

class SampleFightPoses : public SampleFightTest {
protected:
    // A fight of the whole party and its spirit with four monsters (sets 1001
    // to 1004), into its turns.
    void StartSampleFight() {
        EnterSampleFight();
        if (HasFatalFailure()) return;
        WearMonsterSets();
    }
};

// Where each role of the sample's fight stands while the party chooses its
// commands: the frame's corner (the point less the wait act's hot spot,
// from the right edge for the mirrored party) and the shadow's top a third
// of the frame's height above the point, so it ends at the feet. The slimes'
// frames are 64 x 78 (the fourth 96 x 111); the members' and the spirit's
// 64 x 78.
TEST_F(SampleFightPoses, EachWaitingRoleStandsInItsWaitFrameAtItsPoint) {
    StartSampleFight();
    ASSERT_EQ(gInBattle, 1u);
    const struct {
        int id;
        uint16_t set;
        int16_t px, py;  // the role's point
        int x, y, shadowY;
        uint32_t mirror;
        int32_t act;  // the wait act: 36; the spirit's 36, then 37 once its event bit 0x1 is up
    } roles[] = {
        {0, 1001, 130, 200, 98, 130, 174, 0, 36},
        {1, 1002, 170, 280, 138, 210, 254, 0, 36},
        {2, 1003, 90, 330, 58, 260, 304, 0, 36},
        {3, 1004, 200, 350, 152, 248, 313, 0, 36},
        {kFirstManId, 1, 545, 295, 513, 225, 269, kFlagMirror, 36},
        {kFirstManId + 1, 2, 500, 235, 468, 165, 209, kFlagMirror, 36},
        {kFirstManId + 2, 3, 540, 175, 508, 105, 149, kFlagMirror, 36},
        {kFirstManId + 3, 4, 505, 355, 473, 285, 329, kFlagMirror, 36},
        {kFirstManId + 4, 95, 450, 170, 418, 100, 144, kFlagMirror, 37},
    };
    int looked = 0;
    bool spiritIn37 = false;
    std::map<int, int> drawnOf;
    for (int f = 0; f < 240 && gInBattle == 1; ++f) {
        if (gDialogList != nullptr) FreeDialogList();
        // The member chosen before the frame is the one that pulses in it
        // (the menus choose the next one after the roles are drawn).
        const int selected = SEL;
        // A role whose performer draws its body, before or after the frame,
        // is not in its wait pose in it.
        std::map<int, bool> busy;
        for (const auto& c : roles) busy[c.id] = RoleById(c.id)->IsBodyWithPerformer();
        DrawRecorder drawn;
        Frames(1);
        if (gInBattle != 1 || drawn.calls.empty()) continue;
        ++looked;
        for (const auto& c : roles) {
            Role& r = *RoleById(c.id);
            if (busy[c.id] || r.IsBodyWithPerformer()) continue;
            SCOPED_TRACE(::testing::Message() << "frame " << f << " role " << c.id);
            ASSERT_EQ(r.spriteSet, c.set);
            int16_t px, py;
            r.GetRolePos(&px, &py);
            EXPECT_EQ(px, c.px);
            EXPECT_EQ(py, c.py);
            const ActRecord& wait = r.acts[kActWaitDraw].rec;
            EXPECT_EQ(wait.act, c.set);
            if (c.act == 37) {
                if (wait.qq == 37) spiritIn37 = true;
                EXPECT_EQ(wait.qq, spiritIn37 ? 37 : 36);
            } else {
                EXPECT_EQ(wait.qq, c.act);
            }
            std::vector<DrawCallInfo> bodies, shadows, tints;
            for (const DrawCallInfo& d : drawn.Of(c.set)) {
                const uint32_t mode = d.flags & kModeBits;
                (mode == 0 ? bodies : mode == 12 ? shadows : tints).push_back(d);
                EXPECT_EQ(d.frame, wait.picFrame);
                EXPECT_EQ(d.x, c.x);
                EXPECT_EQ(d.flags & kFlagMirror, c.mirror);
                EXPECT_EQ(d.alpha, 0);
            }
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_EQ(bodies[0].y, c.y);
            EXPECT_EQ(bodies[0].tintRed, 0);
            ASSERT_EQ(shadows.size(), 1u);
            EXPECT_EQ(shadows[0].y, c.shadowY);
            EXPECT_EQ(shadows[0].tintRed, -6);
            EXPECT_EQ(shadows[0].tintGreen, -6);
            EXPECT_EQ(shadows[0].tintBlue, -6);
            // The member whose menus are open pulses: its frame again in
            // mode 16, red and green by the pulse, blue untouched.
            const bool pulsing = selected != 0 && selected == c.id;
            ASSERT_EQ(tints.size(), pulsing ? 1u : 0u);
            if (pulsing) {
                EXPECT_EQ(tints[0].y, c.y);
                EXPECT_EQ(tints[0].flags & kModeBits, 16u);
                EXPECT_EQ(tints[0].tintGreen, tints[0].tintRed);
                EXPECT_EQ(tints[0].tintBlue, 0);
                EXPECT_GE(tints[0].tintRed, 0);
                EXPECT_LE(tints[0].tintRed, 24);
            }
            ++drawnOf[c.id];
        }
    }
    EXPECT_GE(looked, 150);
    EXPECT_TRUE(spiritIn37);
    // Every role of the table was seen waiting on nearly every frame drawn.
    // Every role of the table was seen waiting on the frames drawn: the first
    // member all but the few its opening act takes, the others every one.
    for (const auto& c : roles) EXPECT_GE(drawnOf[c.id], c.id == kFirstManId ? looked - 20 : looked) << c.id;
}

}  // namespace
