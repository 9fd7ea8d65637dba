// The party's retreat as the members' steps decide it: a battle with no
// guards and the messages cleared around each test, two members against two
// enemies of chosen levels, and the steps run until the asked retreat is
// decided.
#pragma once
#include <array>

#include "battle/role/mon_record.h"
#include "battle/screen/battle_messages.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"

class RetreatTest : public NoGuardsTest<RoleTest> {
protected:
    void SetUp() override {
        NoGuardsTest<RoleTest>::SetUp();
        ClearBattleMessages();
    }
    void TearDown() override {
        ClearBattleMessages();
        NoGuardsTest<RoleTest>::TearDown();
    }
    // A clean battle with the opening over: two members of level `level`
    // and two standing enemies of `enemyLevels`, each firing event 22 on
    // its trigger (reaction 1013) when `trigger22`.
    void Field(uint8_t level, std::array<uint16_t, 2> enemyLevels, bool trigger22) {
        ResetBattleServices();
        ClearBattleMessages();
        gOpeningSlot = 0x80;
        for (int s = 0; s < 2; ++s) Member(s, s).stats->level = level;
        for (int i = 0; i < 2; ++i) {
            MonRole& e = Enemy(i);
            SetObjWordAt(e.objRecord, mon::kLevel, enemyLevels[i]);
            if (!trigger22) continue;
            SetObjWordAt(e.objRecord, mon::kTrigger, 22);
            SetObjWordAt(e.objRecord, mon::kReaction, 1013);
        }
    }
    // Steps of the first `slots` party slots until the asked retreat is
    // decided.
    static void UntilDecided(int slots = 2) {
        for (int f = 0; f < 300 && (gRetreatState & kRetreatAsked); ++f)
            for (int s = 0; s < slots; ++s) RunPartyMemberStep(s);
    }
    static int MessageCount() {
        int n = 0;
        for (BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) ++n;
        return n;
    }
};
