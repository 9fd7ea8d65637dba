// The refining on an enemy (13) lays the member's ailment on its target
// when its act ends; the talisman refining (14) lays none. The codes above
// 100: the special techniques 400, 402, 404, 405, 406, 409 and 500 play the
// technique act and walk back; every other code ends the turn at once,
// playing nothing.
#include <algorithm>
#include <iterator>

#include "tests/battle/action/perform_rows_fixture.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

// Checks how ApplyBattleCommand finishes the refining codes and how it dispatches codes above 100,
// with every performer replaced by a fake that counts its calls. The refining tests call it twice:
// the first call starts the refine act, and the second ends it, which is the point where an
// ailment may be laid. Each case begins from a fresh battle, so every call count starts at zero.
class RefineDispatchPins : public PerformPinsTest {};

TEST_F(RefineDispatchPins, TheRefiningOnAnEnemyLaysTheMembersAilment) {
    struct Case {
        uint16_t code;
        bool laid;
    };
    for (const Case& c : {Case{13, true}, Case{14, false}}) {
        SCOPED_TRACE(c.code);
        NewCase();
        ManRole& m = Party(0, 1);
        MonRole& e = Enemy(0);
        MonRole& other = Enemy(1);
        // Both enemies get the same threshold, so the untargeted enemy differs only in not being
        // the target.
        SetObjWordAt(e.objRecord, mon::kAilmentThreshold, 10);
        SetObjWordAt(other.objRecord, mon::kAilmentThreshold, 10);
        Turn(20);
        m.BeginRoleAction(0);
        m.SetCommand(c.code);
        // With two frames, the first call returns 0 and the second returns 1, ending the act.
        gFakes[kFakeRefine].frames = 2;
        ScriptRandom({0, 0, 0, 0});
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        // The ailment is set only after the first frame, which shows it is read when the act ends,
        // not when it starts.
        m.action.ailment = kEffectPoison;
        m.action.duration = 5;
        EXPECT_EQ(e.HasRoleEffect(kEffectPoison), 0u);
        EXPECT_EQ(ApplyBattleCommand(0, 0), 1);
        EXPECT_EQ(e.HasRoleEffect(kEffectPoison), c.laid ? 1u : 0u);
        EXPECT_EQ(other.HasRoleEffect(kEffectPoison), 0u);
        EXPECT_EQ(m.HasRoleEffect(kEffectPoison), 0u);
    }
}

// A whole-side refining without a valid target lays nothing and ends.
TEST_F(RefineDispatchPins, AWholeSideRefiningWithoutATargetEnds) {
    ManRole& m = Party(0, 1);
    MonRole& e = Enemy(0);
    SetObjWordAt(e.objRecord, mon::kAilmentThreshold, 10);
    // This is a whole-side turn. Called with target -1, the refine act still plays once, and the
    // same call ends the turn.
    Turn(20, 0, 1);
    m.BeginRoleAction(0);
    m.SetCommand(13);
    m.action.ailment = kEffectPoison;
    m.action.duration = 5;
    ScriptRandom({0, 0});
    EXPECT_EQ(ApplyBattleCommand(0, -1), 1);
    EXPECT_EQ(gFakes[kFakeRefine].calls, 1);
    EXPECT_EQ(e.HasRoleEffect(kEffectPoison), 0u);
    EXPECT_EQ(m.command, 0);
}

TEST_F(RefineDispatchPins, OnlyTheSpecialTechniquesPlayAboveOneHundred) {
    const uint16_t specials[] = {400, 402, 404, 405, 406, 409, 500};
    for (uint16_t code : {uint16_t(101), uint16_t(199), uint16_t(399), uint16_t(400), uint16_t(401), uint16_t(402),
                          uint16_t(403), uint16_t(404), uint16_t(405), uint16_t(406), uint16_t(407), uint16_t(408),
                          uint16_t(409), uint16_t(410), uint16_t(499), uint16_t(500), uint16_t(501)}) {
        SCOPED_TRACE(code);
        ManRole& m = FreshRoleOn(code);
        m.subCommand = 7;
        const bool special = std::find(std::begin(specials), std::end(specials), code) != std::end(specials);
        EXPECT_EQ(ApplyBattleCommand(0, 0), special ? 0 : 1);
        EXPECT_EQ(gFakes[kFakeTechnique].calls, special ? 1 : 0);
        EXPECT_EQ(m.command, special ? 300 : 0);
        // A special technique parks the walk back (300) as its next command and keeps subCommand
        // 7. Every other code clears both.
        EXPECT_EQ(m.subCommand, special ? 7 : 0);
        // No other fake performer runs for any code.
        for (int k = 0; k < kFakeCount; ++k) {
            if (k != kFakeTechnique) {
                EXPECT_EQ(gFakes[size_t(k)].calls, 0) << k;
            }
        }
    }
}

}  // namespace
