// The enemy's special act and its frames' freeze event (0x200): the frame
// that carries it is held, drawn again call after call, until the battle
// reports the end of the act's effect; a frame without it plays on, and the
// special act ends with its act. Each call's drawn frame and the act
// block's freeze, together.
#include <string>
#include <vector>

#include "battle/action/action_state.h"
#include "battle/battle_state.h"
#include "battle/role/role_act.h"
#include "tests/battle/role/draw_text.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using role_draw::Draw;
using role_draw::DrawTexts;

class SpecialFreezePins : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        // 41 plays on; 42 freezes on its second frame; 43 on its first;
        // 44 freezes on the frame that starts the effect (0x8 with 0x400).
        Acts({{41, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED PA 0 O2"},
              {42, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 0x200 ED PA 0 O2"},
              {43, "SD 0 XY 4 40 RF 1 PA 0 AT 0x200 ED PA 1 ED PA 0 O2"},
              {44, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 0x608 ED PA 0 O2"}});
        gActionFlags = 0;
    }
    void TearDown() override {
        gActionFlags = 0;
        RoleScreenTest::TearDown();
    }
    // The frames of picture 1 drawn in a call, shadows left out.
    static std::string Frames(const DrawRecorder& d) {
        std::string s;
        for (const DrawCallInfo& c : d.Of(1))
            if ((c.flags & 0x3C) != 12) s += char('0' + c.frame);
        return s;
    }
};

TEST_F(SpecialFreezePins, AFrameWithTheFreezeEventHoldsTheActUntilTheBattleEndsIt) {
    struct Case {
        const char* what;
        uint32_t act;
        int calls;                   // calls made before the battle reports the end (0: none)
        std::vector<std::string> frames;  // the frame drawn in each call
        std::vector<uint32_t> freeze;     // the act block's freeze after each call
        std::vector<int> results;
    };
    const Case cases[] = {
        {"plays on", 41, 0, {"0", "1", "0"}, {0, 0, 0}, {0, 0, 1}},
        {"held on its second frame", 42, 6, {"0", "1", "1", "1", "1", "1", "1"}, {0, 0, 1, 1, 1, 1, 0},
         {0, 0, 0, 0, 0, 0, 1}},
        {"held on its first frame", 43, 4, {"0", "0", "0", "0", "0"}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 1}},
        {"held on the effect's frame", 44, 4, {"0", "1", "1", "1", "1"}, {0, 0, 1, 1, 0}, {0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gActionFlags = 0;
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        e.EndMonPerform();
        e.specialAct = c.act;
        std::vector<std::string> frames;
        std::vector<uint32_t> freeze;
        std::vector<int> results;
        for (size_t k = 0; k < c.frames.size(); ++k) {
            if (c.calls != 0 && int(k) == c.calls) gActionFlags |= kActionOver;
            DrawRecorder drawn;
            results.push_back(e.MonSpecialAct(&m));
            frames.push_back(Frames(drawn));
            freeze.push_back(e.acts[kActPerform].freeze);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(freeze, c.freeze);
        EXPECT_EQ(results, c.results);
        EXPECT_TRUE(e.acts[kActPerform].Empty());
        EXPECT_EQ(e.performStarted, 0u);
    }
}

}  // namespace
