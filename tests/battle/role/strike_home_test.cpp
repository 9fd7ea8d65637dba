// The strike that takes a role home after its hit: which roles have nothing
// to run home from (each condition alone, and each one's other side), the
// act it plays (the sprite set and act given, else the role's own and 47
// for the party, 36 for an enemy), and its mirror by its own rule (facing
// right, or the spirit).
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using StrikeHomePins = RoleScreenTest;

TEST_F(StrikeHomePins, WhoRunsHomeAndWhoIsHomeAtOnce) {
    struct Case {
        const char* what;
        bool party;
        uint32_t member, guard, spare;
        uint16_t word20;
        uint32_t skillBits, effects, state;
        uint16_t status;
        bool runs;
    };
    const Case cases[] = {
        {"enemy without approach 0x10", false, 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"enemy with approach 0x10", false, 0, 0, 0, 0x10, 0, 0, 0, 0, true},
        {"member, no skill, no approach", true, 1, 0, 0, 0, 0, 0, 0, 0, false},
        {"member with skill bit 0x4", true, 1, 0, 0, 0, 0x4, 0, 0, 0, true},
        {"member with approach 0x8", true, 1, 0, 0, 0x8, 0, 0, 0, 0, true},
        {"member with approach 0x20", true, 1, 0, 0, 0x20, 0, 0, 0, 0, true},
        {"member with approach 0x10 only", true, 1, 0, 0, 0x10, 0, 0, 0, 0, false},
        {"party role that is no member (the spirit)", true, 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"party role that is no member, approach 0x20", true, 0, 0, 0, 0x20, 0, 0, 0, 0, true},
        {"guard", true, 0, 1, 0, 0x28, 0x4, 0, 0, 0, false},
        {"spare role", true, 0, 0, 1, 0x28, 0x4, 0, 0, 0, false},
        {"confused and turned", false, 0, 0, 0, 0x10, 0, kEffectConfuse, kStateBit28, 0, false},
        {"confused only", false, 0, 0, 0, 0x10, 0, kEffectConfuse, 0, 0, true},
        {"turned only", false, 0, 0, 0, 0x10, 0, 0, kStateBit28, 0, true},
        {"weakened", false, 0, 0, 0, 0x10, 0, 0, 0, kStatusWeakened, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Role& r = c.party ? static_cast<Role&>(PlacedMember(0, 500, 300)) : PlacedEnemy(0, 100, 300);
        Role& t = c.party ? static_cast<Role&>(PlacedEnemy(0, 100, 300)) : PlacedMember(0, 500, 300);
        r.member = c.member;
        r.guard = c.guard;
        r.spareFlag = c.spare;
        r.action.word20 = c.word20;
        r.skillBits = c.skillBits;
        r.effectBits = c.effects;
        r.state = c.state;
        r.status = c.status;
        r.player.away = 1;
        r.player.targetX = 300;
        r.player.targetY = 310;
        r.player.running = 0;
        const int done = r.StepRoleStrike(&t, -1, 0);
        EXPECT_EQ(done, c.runs ? 0 : 1);
        EXPECT_EQ(r.acting, c.runs ? 1u : 0u);
        EXPECT_EQ(r.player.running, c.runs ? 1u : 0u);
        EXPECT_EQ(r.player.away, c.runs ? 1u : 0u);
        EXPECT_EQ(r.player.targetX, c.runs ? 300 : 0);
        EXPECT_EQ(r.player.targetY, c.runs ? 310 : 0);
        if (c.runs) {
            EXPECT_EQ(r.acts[kActSecond].rec.act, kRoleSprite);
            EXPECT_EQ(r.acts[kActSecond].rec.qq, c.party ? 47 : 36);
            // From where it stood, 28 points on toward home.
            EXPECT_EQ(r.player.drawX, c.party ? 328 : 272);
        }
    }
}

// The act given replaces the role's own, and the strike mirrors its frame by
// its own rule: facing right or the spirit.
TEST_F(StrikeHomePins, TheGivenActAndTheStrikesOwnMirror) {
    const struct {
        const char* what;
        uint32_t facing, spirit;
        int32_t sprite, act;
        int32_t wantAct, wantQq;
        uint32_t mirror;
    } cases[] = {
        {"own act", 0, 0, -1, 0, kRoleSprite, 47, 0},
        {"given act", 0, 0, -1, 40, kRoleSprite, 40, 0},
        {"given sprite set and act", 0, 0, 1, 46, 1, 46, 0},
        {"facing right", 1, 0, -1, 0, kRoleSprite, 47, 1},
        {"the spirit", 0, 1, -1, 0, kRoleSprite, 47, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        m.action.word20 = 0x20;  // an action that ran up: the strike runs home
        m.facing = c.facing;
        m.spirit = c.spirit;
        DrawRecorder drawn;
        ASSERT_EQ(m.StepRoleStrike(&e, c.sprite, c.act), 0);
        EXPECT_EQ(m.acts[kActSecond].rec.act, c.wantAct);
        EXPECT_EQ(m.acts[kActSecond].rec.qq, c.wantQq);
        // From beside the ogre (148, 300), the spirit 24 points a frame, else 28.
        const int x = 148 + (c.spirit == 1 ? 24 : 28);
        EXPECT_EQ(m.player.drawX, x);
        ASSERT_EQ(drawn.calls.size(), 2u);  // the shadow, then the frame
        EXPECT_EQ(drawn.calls[1].flags & 1u, c.mirror);
        EXPECT_EQ(drawn.calls[1].x, c.mirror ? x - (kFrameW - kHotX) : x - kHotX);
    }
}

}  // namespace
