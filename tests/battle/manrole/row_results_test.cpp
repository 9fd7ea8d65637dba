// What the party's command rows leave behind, exactly: the frames a
// capture takes by its outcome, each row's message (text, place, life,
// flags) and sound, the flight's roll by the highest standing enemy, and
// the capture certainty at the fame count's bound.
#include <cstdio>
#include <string>

#include "battle/action/action_texts.h"
#include "battle/effects/effect_layers.h"
#include "battle/role/mon_record.h"
#include "battle/turn/attack_order.h"
#include "tests/battle/action/party_command_fixture.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/support/sound_recorder.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"

namespace {

class RowResultsTest : public NoGuardsTest<PartyCommandFixture> {
protected:
    int RunParty(int slot, int target) { return Run(slot, target, 200); }
    // The newest message is the one asked for, at (280, 10).
    static void ExpectMessage(const std::string& text, int32_t life, uint32_t flags) {
        const BattleMessage* last = nullptr;
        for (BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) last = m;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(std::string(last->text), text);
        EXPECT_EQ(last->x, 280);
        EXPECT_EQ(last->y, 10);
        EXPECT_EQ(last->life, life);
        EXPECT_EQ(last->flags, flags);
    }
};

// A capture of code 6: sure when the monster was taken more than 19 times
// (else it rolls, here hopeless: the monster is not capturable). A success
// darkens the field, takes one frame of the capture effect, then counts 30
// down to 2; a failure counts 40 down to 2. Then the message and the sound.
TEST_F(RowResultsTest, ACapturesFramesMessageAndSoundByItsOutcome) {
    struct Case {
        int fame;
        bool caught;
        int frames;
    };
    for (const Case& c : {Case{0, false, 40}, Case{19, false, 40}, Case{20, true, 31}, Case{400, true, 31}}) {
        SCOPED_TRACE(c.fame);
        NewCase();
        for (int32_t& w : gEffects.colourTarget) w = 0;
        auto [m, e] = CaptureTurn(kMonster, c.fame);
        SoundRecorder heard;
        EXPECT_EQ(PartyFrame(0, 1), 0);
        EXPECT_EQ(gStaggerTick, c.caught ? 1 : 40);
        EXPECT_EQ(gCaptureOk, c.caught ? 1 : 0);
        for (int32_t w : gEffects.colourTarget) EXPECT_EQ(w, c.caught ? -12 : 0);
        if (c.caught) {
            EXPECT_EQ(PartyFrame(0, 1), 0);
            EXPECT_EQ(gStaggerTick, 30);
            EXPECT_EQ(gFakes[kFakeCapture].calls, 1);
            EXPECT_EQ(gAttackOrder[0].id, -1);
            ASSERT_NE(FindBagItem(kMonster), nullptr);
            EXPECT_EQ(FindBagItem(kMonster)->newCount, 1);
        }
        EXPECT_EQ(RunParty(0, 1) + (c.caught ? 2 : 1), c.frames);
        EXPECT_EQ(e.IsOut(), c.caught ? 1u : 0u);
        EXPECT_EQ(gCaptured[1], c.caught ? 1 : 0);
        EXPECT_EQ(gCaptured[0], 0);
        ExpectMessage(c.caught ? kCaptureOkText : kCaptureFailText, 40, 0x80000002u);
        EXPECT_EQ(heard.Count(279), c.caught ? 1 : 0);
        EXPECT_EQ(heard.Count(278), c.caught ? 0 : 1);
        EXPECT_EQ(gCaptureOk, 0);
        EXPECT_EQ(gCaptureSure, 0);
        EXPECT_EQ(gStaggerTick, 0);
        EXPECT_EQ(m.GetCommand(), 0);
        EXPECT_EQ(gFakes[kFakeCapture].calls, c.caught ? 1 : 0);
    }
}

// A capture with an item that takes the last standing enemy leaves the
// battle's auto attack and opens the end (fMenu 99); with another enemy
// standing, or by a plain capture, it does not.
TEST_F(RowResultsTest, AnItemCaptureOfTheLastEnemyEndsTheFight) {
    struct Case {
        const char* what;
        uint16_t code;
        bool another;
        int fMenuAfter, autoAfter;
    };
    const Case cases[] = {{"the last by an item", 80, false, 99, 0},
                          {"one of two by an item", 80, true, 0, 1},
                          {"the last by a plain capture", 6, false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        ManRole& m = Party(0, 0);
        MonRole& e = Enemy(0);
        e.spriteSet = kMonster;
        AddCount(&gFameList2, kMonster, 20);
        if (c.another) Enemy(1);
        gSureCapture = c.code == 80 ? 1 : 0;
        gAutoAttack = 1;
        fMenu = 0;
        Turn(20);
        m.BeginRoleAction(0);
        m.SetCommand(c.code);
        EXPECT_GT(RunParty(0, 0), 0);
        EXPECT_EQ(e.IsOut(), 1u);
        EXPECT_EQ(fMenu, c.fMenuAfter);
        EXPECT_EQ(gAutoAttack, c.autoAfter);
        gSureCapture = 0;
    }
}

// The steal's three outcomes: nothing carried, a failed roll, an item taken.
TEST_F(RowResultsTest, TheStealsMessageAndSoundByItsOutcome) {
    struct Case {
        const char* what;
        uint16_t carried;
        uint8_t chance;
        int life;
        int sound;
    };
    const Case cases[] = {{"nothing carried", 0, 10, 30, 278},
                          {"a failed roll", 300, 0, 30, 278},
                          {"the item taken", 300, 10, 50, 279}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        auto [m, e] = StealTurn(c.carried, c.chance);
        SoundRecorder heard;
        EXPECT_EQ(PartyFrame(0, 0), 0);
        EXPECT_EQ(m.GetCommand(), 300);
        std::string text = c.carried == 0 ? kStealNothingText : kStealFailText;
        if (c.life == 50) {
            char ok[96];
            std::snprintf(ok, sizeof ok, kStealOkText, "herb");
            text = ok;
        }
        ExpectMessage(text, c.life, 0x80000002u);
        ASSERT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(heard.sounds[0].id, c.sound);
        EXPECT_EQ(FindBagItem(300) != nullptr, c.life == 50);
        if (c.life == 50) EXPECT_EQ(FindBagItem(300)->newCount, 1);
        // The walk back follows.
        EXPECT_EQ(RunParty(0, 0), 1);
    }
}

// The flight rolls against the highest level among the standing enemies:
// with the member 25 levels above it the flight is sure; an enemy that is
// out, however high, does not count; with no level at all it fails.
TEST_F(RowResultsTest, TheFlightRollsAgainstTheHighestStandingEnemy) {
    struct Case {
        const char* what;
        uint16_t first, second;
        bool secondOut;
        bool flees;
    };
    const Case cases[] = {
        {"both low", 5, 3, false, true},
        {"the second is highest", 3, 20, false, false},
        {"the first is highest", 20, 3, false, false},
        {"a high enemy standing", 5, 60, false, false},
        {"a high enemy out", 5, 60, true, true},
        {"no level", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        ManRole& m = Party(0, 0);
        Party(1, 1);
        m.stats->level = 30;
        MonRole& a = Enemy(0);
        MonRole& b = Enemy(1);
        SetObjWordAt(a.objRecord, mon::kLevel, c.first);
        SetObjWordAt(b.objRecord, mon::kLevel, c.second);
        if (c.secondOut) b.SetOut(1);
        ScriptRandom({99, 99, 99, 99});
        Turn(20);
        m.SetCommand(17);
        SoundRecorder heard;
        EXPECT_EQ(RunParty(0, 0), c.flees ? 2 : 1);
        EXPECT_EQ(m.IsOut(), c.flees ? 1u : 0u);
        ExpectMessage(c.flees ? kFleeOkText : kRetreatFailedText, 30, 0x40000002u);
        EXPECT_EQ(heard.Count(140), c.flees ? 0 : 1);
        EXPECT_EQ(gDownedMen, c.flees ? 1 : 0);
        EXPECT_EQ(gFakes[kFakeRetreat].calls, c.flees ? 2 : 1);
    }
}

// A guard's flight puts it out with defeat display 6; it is not counted as
// a downed member and holds no gauge.
TEST_F(RowResultsTest, AGuardsFlightPutsItOut) {
    Party(0, 0);
    ManRole& g = Party(1, 1);
    g.SetGuardFlag(1);
    g.stats->level = 30;
    MonRole& e = Enemy(0);
    SetObjWordAt(e.objRecord, mon::kLevel, 5);
    Turn(kFirstManId + 1);
    g.SetCommand(17);
    EXPECT_EQ(RunParty(1, 0), 2);
    EXPECT_EQ(g.IsOut(), 1u);
    EXPECT_EQ(g.defeatEffect, 6);
    EXPECT_EQ(g.status & kStatusOut, 0);
    EXPECT_EQ(g.gaugeHold, 0u);
    EXPECT_EQ(gDownedMen, 0);
    EXPECT_EQ(fMenu, 0);
    ExpectMessage(kFleeOkText, 30, 0x40000002u);
}

}  // namespace
