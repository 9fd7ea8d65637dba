// The follow-up an act frame's event 0x2 starts over its actor, as drawn:
// each frame of the follow-up's own act where the actor stands, see-through
// from 16 down by 2 a frame; a second event 0x2 starts it again from 16 and
// from its first frame; the party's event 0x200 beside it holds the
// follow-up on its frame while it fades.
#include <functional>
#include <string>
#include <vector>

#include "battle/action/performers.h"
#include "battle/battle_state.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using FollowUpPins = RoleScreenTest;

TEST_F(FollowUpPins, ASecondEventStartsTheFollowUpAgainAndThePartysHoldKeepsItsFrame) {
    // The actor's act: event 0x2 (or 0x202) on its first and fourth frames,
    // then frames enough for the follow-up to fade out before it ends. The
    // follow-up (act 42) shows frame 0, then 1, and loops, hot spot 7.
    const auto actorAct = [](const char* event) {
        std::string a = std::string("SD 0 XY 4 40 RF 1 PA 1 AT ") + event + " AE 1 QE 42 ED PA 1 ED PA 1 ED PA 1 AT " +
                        event + " AE 1 QE 42 ED ";
        for (int k = 0; k < 10; ++k) a += "PA 1 ED ";
        return a + "PA 1 O2";
    };
    const std::string plain = actorAct("2"), held = actorAct("0x202");
    const std::vector<int> alphas{16, 14, 12, 16, 14, 12, 10, 8, 6, 4, 2};
    const std::vector<int> moving{0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1};
    const std::vector<int> still(alphas.size(), 0);
    struct Case {
        const char* what;
        const std::string& act;  // the actor's act (40 for an attack, 41 for the special act)
        std::function<int(ManRole&, MonRole&)> perform;
        int32_t x;  // the follow-up's left edge
        uint32_t mirror;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"enemy attack", plain, [](ManRole& m, MonRole& e) { return e.MonRoleAttack(&m); }, 100 - 7, 0, moving},
        {"enemy special", plain, [](ManRole& m, MonRole& e) { e.specialAct = 41; return e.MonSpecialAct(&m); },
         100 - 7, 0, moving},
        {"party attack", plain, [](ManRole& m, MonRole& e) { return m.ManRoleAttack(&e, 0); }, 500 - (kFrameW - 7),
         kFlagMirror, moving},
        {"party attack with 0x200", held, [](ManRole& m, MonRole& e) { return m.ManRoleAttack(&e, 0); },
         500 - (kFrameW - 7), kFlagMirror, still},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
              {40, c.act.c_str()},
              {41, c.act.c_str()},
              {42, "SD 0 XY 7 40 RF 1 PA 0 ED PA 1 OV"}});
        ResetBattleServices();
        gStrongAttack = 0;
        ManRole& m = PlacedMember(0, 500, 300);
        m.command = 1;
        m.skillAmount = 50;
        m.action = ActionRecord{};
        MonRole& e = PlacedEnemy(0, 100, 300);
        e.command = 1;
        e.skillAmount = 40;
        std::vector<int> seenAlphas, seenFrames;
        DrawRecorder drawn;
        for (int f = 0; f < 60; ++f) {
            drawn.Clear();
            const int done = c.perform(m, e);
            int faded = 0;
            for (const DrawCallInfo& d : drawn.Of(1)) {
                if ((d.flags & kModeBits) != 20) continue;
                ++faded;
                EXPECT_EQ(d.x, c.x) << f;
                EXPECT_EQ(d.y, 300 - kHotY) << f;
                EXPECT_EQ(d.flags & kFlagMirror, c.mirror) << f;
                seenAlphas.push_back(d.alpha);
                seenFrames.push_back(d.frame);
            }
            EXPECT_EQ(faded, f < int(alphas.size()) ? 1 : 0) << f;
            if (done == 1) break;
        }
        EXPECT_EQ(seenAlphas, alphas);
        EXPECT_EQ(seenFrames, c.frames);
        EXPECT_TRUE(e.acts[kActFade].Empty());
        EXPECT_TRUE(m.acts[kActFade].Empty());
    }
    gStrongAttack = 0;
}

}  // namespace
