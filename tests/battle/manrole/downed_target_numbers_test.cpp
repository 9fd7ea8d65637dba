// A magic that gives spirit to a member who is down gives nothing, and the
// number shown on the member is the spirit's (9086) in place of the
// damage (9097) or heal (9085) digits it showed before.
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

class DownedTargetNumbersTest : public EnemyTest {};

TEST_F(DownedTargetNumbersTest, ASpiritGiftToADownedMemberShowsTheSpiritDigits) {
    struct Case {
        int16_t life, spirit, stamina;
        int16_t amount;
        uint16_t digits;
    };
    const Case cases[] = {
        {0, 20, 0, 0, 9086},
        {50, 20, 0, 0, 9086},
        {0, 0, 30, 0, 9087},
        {0, 20, 30, 0, 9087},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.life << "/" << c.spirit << "/" << c.stamina);
        ResetBattleServices();
        ManRole& m = Member(0, 0, 500, 100, 100);
        m.command = 2;
        m.skillAmount = 0;
        m.action = ActionRecord{};
        m.action.value = 40;
        m.regenAmount[0] = c.life;
        m.regenAmount[1] = c.spirit;
        m.regenAmount[2] = c.stamina;
        ManRole& t = Member(1, 1, 500, 100, 100);
        gMemberStats[1].status |= 0x8000;  // down: takes nothing
        ScriptRandom({});
        uint16_t spirit = 99, stamina = 99;
        EXPECT_EQ(m.ResolveManRoleAction(&t, &spirit, &stamina), c.amount);
        EXPECT_EQ(t.shown[t.shownCursor].sprite, c.digits);
        EXPECT_EQ(spirit, 0);
        EXPECT_EQ(stamina, 0);
        gMemberStats[1].status &= ~0x8000;
    }
}

}  // namespace
