// Which performer each command code starts, and with what: the actor, the
// target and the parameter (the code for the techniques and the skills, the
// flight's stage for the retreat), on the command's first frame.
#include <vector>

#include "tests/battle/action/action_fixture.h"

namespace {

constexpr uint16_t kMonster = 1000;

struct PerformerCall {
    int kind;
    int actor;   // the actor's id, -1 none
    int target;  // the target's id, -1 none
    int param;
    bool operator==(const PerformerCall&) const = default;
};
std::vector<PerformerCall> gCalls;

template <int K>
int Recorded(Role* a, Role* t, int param) {
    gCalls.push_back({K, a != nullptr ? a->Id() : -1, t != nullptr ? t->Id() : -1, param});
    return Fake<K>(a, t, param);
}

void PrintTo(const PerformerCall& c, std::ostream* os) {
    *os << "{kind " << c.kind << ", actor " << c.actor << ", target " << c.target << ", param " << c.param << "}";
}

class PerformerCallsPins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})}, {300, ObjectRecordBytes("herb", 0, {})}});
        gCalls.clear();
        gPerformers.attack = Recorded<kFakeAttack>;
        gPerformers.approach = Recorded<kFakeApproach>;
        gPerformers.walkBack = Recorded<kFakeWalkBack>;
        gPerformers.technique = Recorded<kFakeTechnique>;
        gPerformers.skill = Recorded<kFakeSkill>;
        gPerformers.skill24 = Recorded<kFakeSkill24>;
        gPerformers.refine = Recorded<kFakeRefine>;
        gPerformers.steal = Recorded<kFakeSteal>;
        gPerformers.retreat = Recorded<kFakeRetreat>;
        gPerformers.summon = Recorded<kFakeSummon>;
        gPerformers.fusion = Recorded<kFakeFusion>;
        gPerformers.capture = Recorded<kFakeCapture>;
        gPerformers.defeat = Recorded<kFakeDefeat>;
        gPerformers.appear = Recorded<kFakeAppear>;
        gPerformers.vanish = Recorded<kFakeVanish>;
    }
    // From a clean battle, every performer running 3 frames: the member in
    // slot 1 (id 21) with its turn begun on enemy 1, on `code`.
    ManRole& SecondMemberOn(uint16_t code) {
        ResetBattleServices();
        ResetActionState();
        gFakes = {};
        for (FakeKind& f : gFakes) f.frames = 3;
        Member(0, 0);
        ManRole& m = Member(1, 1);
        Enemy(0);
        Enemy(1);
        Turn(21);
        m.BeginRoleAction(1);
        m.command = code;
        return m;
    }
};

TEST_F(PerformerCallsPins, EachCodeStartsItsPerformerWithItsParameter) {
    struct Case {
        uint16_t code;
        PerformerCall call;
    };
    // The member in slot 1 (id 21) acts on enemy 1.
    const Case cases[] = {
        {1, {kFakeAttack, 21, 1, 0}},        {4, {kFakeTechnique, 21, 1, 4}},
        {9, {kFakeDefeat, 21, 1, 0}},        {11, {kFakeAppear, 21, 1, 0}},
        {12, {kFakeVanish, 21, 1, 0}},       {13, {kFakeRefine, 21, 1, 13}},
        {14, {kFakeRefine, 21, 1, 14}},      {17, {kFakeRetreat, 21, -1, 0}},
        {23, {kFakeSteal, 21, 1, 0}},        {24, {kFakeSkill24, 21, 1, 0}},
        {27, {kFakeSkill, 21, 1, 27}},       {28, {kFakeSkill, 21, 1, 28}},
        {29, {kFakeSkill, 21, 1, 29}},       {32, {kFakeSkill, 21, 1, 32}},
        {33, {kFakeSkill, 21, 1, 33}},       {34, {kFakeSkill, 21, 1, 34}},
        {35, {kFakeSkill, 21, 1, 35}},       {36, {kFakeSkill, 21, 1, 36}},
        {37, {kFakeSkill, 21, 1, 37}},       {38, {kFakeSkill, 21, 1, 38}},
        {39, {kFakeSkill, 21, 1, 39}},       {40, {kFakeSkill, 21, 1, 40}},
        {41, {kFakeFusion, 21, -1, 0}},      {200, {kFakeApproach, 21, 1, 0}},
        {300, {kFakeWalkBack, 21, 1, 0}},    {400, {kFakeTechnique, 21, 1, 400}},
        {402, {kFakeTechnique, 21, 1, 402}}, {404, {kFakeTechnique, 21, 1, 404}},
        {405, {kFakeTechnique, 21, 1, 405}}, {406, {kFakeTechnique, 21, 1, 406}},
        {409, {kFakeTechnique, 21, 1, 409}}, {500, {kFakeTechnique, 21, 1, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ManRole& m = SecondMemberOn(c.code);
        gCalls.clear();
        m.subCommand = 1;
        EXPECT_EQ(ApplyBattleCommand(1, 1), 0);
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0], c.call);
    }
}

// The stages that call their performer after the first frame: the
// flight's run (stage 1 once its roll passed), the summon on its new guard
// (slot 2, id 22), the capture's effect once a sure roll is taken.
TEST_F(PerformerCallsPins, TheLaterStagesCallTheirPerformers) {
    struct Case {
        uint16_t code;
        PerformerCall call;
    };
    for (const Case& c : {Case{17, {kFakeRetreat, 21, -1, 1}}, Case{15, {kFakeSummon, 22, -1, 0}},
                          Case{6, {kFakeCapture, 21, 1, 0}}}) {
        SCOPED_TRACE(c.code);
        ManRole& m = SecondMemberOn(c.code);
        m.itemAct = 300;
        gSureCapture = 1;
        EXPECT_EQ(ApplyBattleCommand(1, 1), 0);
        if (c.code == 17) gAction.fleeRunning = 1;
        gCalls.clear();
        EXPECT_EQ(ApplyBattleCommand(1, 1), 0);
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0], c.call);
        gSureCapture = 0;
    }
}

}  // namespace
