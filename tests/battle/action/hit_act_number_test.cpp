// The act a running action plays on its target: the acting member's hit
// act by its slot, or the acting enemy's by its index, handed with the
// target and the attacker to the hit performer.
#include "tests/battle/action/action_fixture.h"

namespace {

struct ActCall {
    int act = -1;
    int target = -1;
    int attacker = -1;
};
ActCall gActCall;

int RecordingHit(Role* t, Role* a, int act, int) {
    gActCall = {act, t != nullptr ? t->Id() : -1, a != nullptr ? a->Id() : -1};
    return 1;
}

class HitActNumberPins : public ActionTest {};

TEST_F(HitActNumberPins, TheActorsOwnHitActIsPlayed) {
    struct Case {
        const char* what;
        int id;
        int target;  // its index on the other side
        ActCall call;
    };
    const Case cases[] = {
        {"the second member", kFirstManId + 1, 2, {6123, 2, kFirstManId + 1}},
        {"the first member", kFirstManId, 0, {6001, 0, kFirstManId}},
        {"the third enemy", 2, 1, {777, kFirstManId + 1, 2}},
        {"the first enemy", 0, 0, {700, kFirstManId, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        gActCall = ActCall{};
        gPerformers.targetHit = RecordingHit;
        for (int i = 0; i < 3; ++i) {
            Member(i, i);
            Enemy(i);
        }
        gManHitAct[0] = 6001;
        gManHitAct[1] = 6123;
        gManHitAct[2] = 6200;
        gMonHitAct[0] = 700;
        gMonHitAct[1] = 701;
        gMonHitAct[2] = 777;
        Turn(c.id);
        RoleById(c.id)->BeginRoleAction(int16_t(c.target));
        gActionFlags = kActionRunning;
        EXPECT_EQ(RunCurrentAction(), 1);
        EXPECT_EQ(gActCall.act, c.call.act);
        EXPECT_EQ(gActCall.target, c.call.target);
        EXPECT_EQ(gActCall.attacker, c.call.attacker);
    }
}

}  // namespace
