// Enemy triggers driven by events, their reactions, the trigger act that
// stops time, the damage-transfer act, and the enemy's turn choice.
#include <vector>

#include "battle/battle_frame.h"
#include "battle/effects/effect_layers.h"
#include "battle/role/effect_node.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/sound_recorder.h"

namespace {

// The objects and actions Load tables: three spells, one special and one item, each naming its
// action, and some naming the act their hit plays.
constexpr uint16_t kOgre = 310, kSpellA = 401, kSpellB = 402, kSpellC = 403, kSpecialA = 404, kItem = 405;
constexpr uint16_t kPlain = 20, kSpellAction = 21, kSpecialAction = 22, kHealAction = 23, kWalkAction = 24;
// The acts the objects' hits play (their id words): a choice names the act.
constexpr uint16_t kFireAct = 6401, kIceAct = 6402, kBoltAct = 6403, kSalveAct = 6405;

// Base ogre. Life 900 puts the one-third line at 300; attack 100 and defence 51 are the start
// values the reactions change.
MonsterSpec Ogre() {
    MonsterSpec m;
    m.level = 8;
    m.attack = 100;
    m.defence = 51;
    m.agility = 40;
    m.wisdom = 60;
    m.life = 900;
    m.attackAction = kPlain;
    return m;
}

class TriggerTest : public EnemyTest {
protected:
    // Every call retables everything and sets up slot 0 afresh, so each case starts from an
    // untouched record.
    MonRole& Load(const MonsterSpec& m) {
        Table({{kOgre, MonsterRecordBytes("Ogre", m)},
               {kSpellA, Object("Fire", kSpellAction, 0, kFireAct)},
               {kSpellB, Object("Ice", kSpellAction, 0, kIceAct)},
               {kSpellC, Object("Bolt", kSpellAction, 0, kBoltAct)},
               {kSpecialA, Object("Maul", kSpecialAction)},
               {kItem, Object("Salve", kHealAction, 0, kSalveAct)}},
              {{kPlain, Action(15)},
               {kSpellAction, Action(30, 0, 0, 0)},
               {kSpecialAction, Action(50, 0x10)},
               {kHealAction, Action(80)},
               {kWalkAction, Action(10, 0x10)}});
        return SetUpEnemy(0, kOgre);
    }
    // The ogre on trigger `trigger` (with reaction `reaction`), loaded.
    MonRole& Triggered(uint16_t trigger) {
        MonsterSpec m = Ogre();
        m.trigger = trigger;
        return Load(m);
    }
    MonRole& Triggered(uint16_t trigger, uint16_t reaction) {
        MonsterSpec m = Ogre();
        m.trigger = trigger;
        m.reaction = reaction;
        return Load(m);
    }
};

TEST_F(TriggerTest, EachCodeFiresOnItsEventAndOnlyOnce) {
    struct Case {
        uint16_t code;
        uint16_t event, element;
        bool fires;
    } cases[] = {
        {2, 2, 0, true},   {2, 0, 0, false}, {8, 8, 0, true},    {15, 15, 0, true}, {19, 19, 0, true},
        {27, 27, 0, true}, {30, 29, 0, false}, {12, 0, 3, true}, {12, 0, 0, false}, {10, 0, 1, true},
        {14, 0, 5, true},  {14, 0, 4, false}, {31, 31, 0, false}, {40, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Each case is {code, event, element, fires}. Codes 2, 8, 15, 19 and 27 fire on their own
        // event. Codes 10, 12 and 14 fire on elements 1, 3 and 5 instead. Codes 30 on event 29, 31
        // on 31, and 40 never fire. CheckMonTrigger answers 1 whether or not anything fired.
        MonRole& e = Triggered(c.code, 1013);
        EXPECT_EQ(e.CheckMonTrigger(c.event, c.element), 1u) << c.code;
        EXPECT_EQ((e.state & kStateTriggerFired) != 0, c.fires) << c.code << " event " << c.event;
        if (c.fires) {
            EXPECT_EQ(e.GetMonTriggerPhase(), 1) << c.code;
            EXPECT_EQ(e.CheckMonTrigger(c.event, c.element), 0u) << c.code;  // fired once
            // Ends the display the fired trigger holds, so the next case starts without one.
            EndTriggerDisplay();
        }
    }
}

// A fired trigger washes the field: the scene's colours fall a step a frame
// to 12 below their own while the trigger display shows, and once it ends
// they come back a step a frame and the field is drawn as before.
TEST_F(TriggerTest, AFiredTriggerWashesTheFieldUntilItsDisplayEnds) {
    ScreenBuffer screen;
    screen.Open();
    MonRole& e = Triggered(2, 1013);
    // MakeColour(20, 20, 20) packs red into bits 10 to 14, which Frames reads back. Each frame
    // refills the field first, so only what DrawBattleScene changes is measured.
    const uint16_t field = uint16_t(MakeColour(20, 20, 20));
    const auto Frames = [&](int n) {
        std::vector<int> reds;
        for (int f = 0; f < n; ++f) {
            ScreenBuffer::Fill(field);
            DrawBattleScene(0);
            reds.push_back((ScreenBuffer::At(100, 100) >> 10) & 31);
        }
        return reds;
    };
    EXPECT_EQ(Frames(1), (std::vector<int>{20}));  // nothing fired yet
    ASSERT_EQ(e.CheckMonTrigger(2, 0), 1u);
    // Red steps from 20 down to 8 (12 below) and then holds there.
    EXPECT_EQ(Frames(14), (std::vector<int>{19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 8, 8}));
    EXPECT_EQ(ScreenBuffer::At(100, 400), field) << "the HUD below 384 is not washed";
    EndTriggerDisplay();
    // After the display ends, red steps back up one a frame from 9 and holds at the field's 20.
    EXPECT_EQ(Frames(13), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20}));
    EXPECT_EQ(gEffects.backgroundOn, 0u);
    screen.Close();
}

TEST_F(TriggerTest, NoCheckForTheFallenTheHeldOrWithoutACode) {
    MonsterSpec m = Ogre();
    m.trigger = 2;
    MonRole& e = Load(m);
    // Held status, then a defeated role, then code 0 each answer 0.
    e.status |= kStatusHeld;
    EXPECT_EQ(e.CheckMonTrigger(2, 0), 0u);
    e.status = 0;
    e.defeated = 1;
    EXPECT_EQ(e.CheckMonTrigger(2, 0), 0u);
    m.trigger = 0;
    EXPECT_EQ(Load(m).CheckMonTrigger(2, 0), 0u);
    // A party-side role never fires: event 2 marks its transfer flag.
    ManRole& p = Member(0, 0);
    EXPECT_EQ(p.CheckMonTrigger(2, 0), 0u);
    // On the party side, event 2 sets transferFlag instead of counting toward a trigger.
    p.CountMonTriggerEvent(2);
    EXPECT_EQ(p.transferFlag, 1);
}

TEST_F(TriggerTest, CountedEventsFireAtTheirThresholds) {
    struct Case {
        uint16_t code, event;
        int times;
    } cases[] = {{4, 0, 15}, {6, 2, 5}, {5, 1, 1}, {7, 3, 1}};
    for (const Case& c : cases) {
        MonRole& e = Triggered(c.code);
        for (int i = 0; i < c.times; ++i) {
            EXPECT_EQ(e.state & kStateTriggerFired, 0u) << c.code << " at " << i;
            e.CountMonTriggerEvent(c.event);
            e.CheckMonTrigger(0, 0);
        }
        EXPECT_NE(e.state & kStateTriggerFired, 0u) << c.code;
        EndTriggerDisplay();
    }
}

TEST_F(TriggerTest, LifeBelowAThirdFiresOnTheSurvivingHitNotOnTheKillingOne) {
    MonsterSpec m = Ogre();
    m.trigger = 1;
    m.reaction = 1001;
    MonRole& e = Load(m);
    // 900 - 500 leaves 400, which is still at or above 300.
    e.DamageRole(500, 0, 0);  // 400 left
    EXPECT_EQ(e.state & kStateTriggerFired, 0u);
    e.DamageRole(150, 0, 0);  // 250 < 300
    EXPECT_NE(e.state & kStateTriggerFired, 0u);
    // Reaction 1001 raises attack from 100 to 170.
    EXPECT_EQ(ObjAttack(e.monRecord), 170);

    MonRole& f = Load(m);
    // 900 damage kills the ogre: DamageRole returns 1, and the trigger does not fire.
    EXPECT_EQ(f.DamageRole(900, 0, 0), 1u);
    EXPECT_EQ(f.state & kStateTriggerFired, 0u);
}

TEST_F(TriggerTest, ReactionsChangeStatsSaturated) {
    struct Case {
        uint16_t reaction, attack, defence, speed;
        uint16_t wantAttack, wantDefence, wantSpeed;
    } cases[] = {
        {1004, 100, 51, 40, 200, 26, 40},     {1001, 60000, 1, 1, 65535, 1, 1},
        {1002, 1, 100, 1, 1, 170, 1},         {1005, 40000, 1, 9, 65535, 1, 5},
        {1006, 7, 30000, 1, 4, 60000, 1},     {1009, 1, 3, 50000, 1, 2, 65535},
        {1019, 5, 5, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        MonsterSpec m = Ogre();
        m.trigger = 2;
        m.reaction = c.reaction;
        m.attack = c.attack;
        m.defence = c.defence;
        m.agility = c.speed;
        MonRole& e = Load(m);
        e.CheckMonTrigger(2, 0);
        EXPECT_EQ(ObjAttack(e.monRecord), c.wantAttack) << c.reaction;
        EXPECT_EQ(ObjDefence(e.monRecord), c.wantDefence) << c.reaction;
        EXPECT_EQ(ObjAgility(e.monRecord), c.wantSpeed) << c.reaction;
        EndTriggerDisplay();
    }
}

TEST_F(TriggerTest, OtherReactions) {
    MonsterSpec m = Ogre();
    m.trigger = 2;
    m.reaction = 1012;
    MonRole& e = Load(m);
    e.CheckMonTrigger(2, 0);
    // 1260 is 900 * 1.4, and 1012 also marks self-destruct.
    EXPECT_EQ(e.extraLife, 1260);
    EXPECT_NE(e.state & kStateSelfDestruct, 0u);
    EndTriggerDisplay();

    m.reaction = 1010;
    MonRole& n = Load(m);
    n.CheckMonTrigger(2, 0);
    EXPECT_EQ(n.IsElementNeutral(), 1u);
    EndTriggerDisplay();

    // A reaction below 1001 is an object id: it fills slot 3 with count 10000 and sets the leave
    // mark to 8.
    m.reaction = kSpecialA;  // below 1001: a new special with uses to spare
    MonRole& s = Load(m);
    s.CheckMonTrigger(2, 0);
    EXPECT_EQ(MonSlotId(s.monRecord, 3), kSpecialA);
    EXPECT_EQ(MonSlotCount(s.monRecord, 3), 10000);
    EXPECT_EQ(ObjByteAt(s.monRecord, mon::kLeaveMark), 8);
}

TEST_F(TriggerTest, TheTriggerActStopsTimeAndGivesItBack) {
    // Act 7320 is entry 1320 of the magic pack: three frames, then "O2".
    Pack("all_magic.act", {{1320, Entry({{0, "SD 0 PA 0 ED PA 1 ED PA 2 O2"}})}});
    MonRole& e = Triggered(2, 1011);
    e.CheckMonTrigger(2, 0);
    // A fired trigger stops time and holds the turn until its act ends.
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(gMonBattle.triggerHold, 1u);
    int frames = 0;
    while (!(e.state & kStateTriggerActDone) && frames < 50) {
        EXPECT_EQ(e.PlayMonTriggerAct(), 1u);
        ++frames;
    }
    // The act shows frames 0, 1 and 2, then O2 marks it done and releases Stop and the hold.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(gMonBattle.triggerHold, 0u);
    EXPECT_EQ(e.status & kStatusInvisible, kStatusInvisible);  // 1011 at the act's end
    const EffectNode* hide = e.effects;
    while (hide != nullptr && hide->kind != 0x10000000u) hide = hide->next;
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->turnsLeft, 255);  // for 255 turns
    EXPECT_EQ(hide->initialTurns, 255);
    // Once the act is done, further calls still answer 1.
    EXPECT_EQ(e.PlayMonTriggerAct(), 1u);
}

TEST_F(TriggerTest, AMissingTriggerActReleasesTimeAtOnce) {
    MonRole& e = Triggered(2);
    e.CheckMonTrigger(2, 0);
    ASSERT_EQ(Stop, 1);
    // No pack entry exists, so the first call releases time and records one trace; the count check
    // proves a second call adds none, and no message box opens.
    const size_t traces = Traces();
    EXPECT_EQ(e.PlayMonTriggerAct(), 1u);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(gMonBattle.triggerHold, 0u);
    EXPECT_EQ(Traces(), traces + 1);
    EXPECT_EQ(e.PlayMonTriggerAct(), 1u);
    EXPECT_EQ(Traces(), traces + 1);  // once
    EXPECT_EQ(Boxes(), 0u);
}

// A fired trigger whose act request was emptied plays nothing and gives
// time back at once.
TEST_F(TriggerTest, AnEmptiedTriggerActGivesTimeBack) {
    MonRole& e = Triggered(2);
    e.CheckMonTrigger(2, 0);
    ASSERT_EQ(Stop, 1);
    // With the trigger's act request emptied, the call answers 0 and still releases Stop and the
    // hold.
    e.acts[kActTrigger].Clear();
    EXPECT_EQ(e.PlayMonTriggerAct(), 0u);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(gMonBattle.triggerHold, 0u);
}

TEST_F(TriggerTest, ALoopingTriggerActEndsAtTheCap) {
    // OV loops the act with no end of its own. It stops only after kTriggerActFrameCap frames,
    // with one trace.
    Pack("all_magic.act", {{1320, Entry({{0, "SD 0 PA 0 ED PA 1 OV"}})}});
    MonRole& e = Triggered(2);
    e.CheckMonTrigger(2, 0);
    const size_t traces = Traces();
    int frames = 0;
    while (!(e.state & kStateTriggerActDone) && frames < 1000) {
        e.PlayMonTriggerAct();
        ++frames;
    }
    EXPECT_EQ(frames, kTriggerActFrameCap);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(Traces(), traces + 1);
}

TEST_F(TriggerTest, AnOutEnemyDropsItsTriggerDisplay) {
    Pack("all_magic.act", {{1320, Entry({{0, "SD 0 PA 0 ED PA 1 OV"}})}});
    MonRole& e = Triggered(2);
    e.CheckMonTrigger(2, 0);
    // When the enemy is out, the act is dropped, time comes back and the fired flag clears.
    e.out = 1;
    EXPECT_EQ(e.PlayMonTriggerAct(), 1u);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(e.state & kStateTriggerFired, 0u);
}

// The trigger act's frame sound plays once, panned 48 to the left, on the
// frame that names it; the frames after it that hold no sound play none.
TEST_F(TriggerTest, TheTriggerActSoundsOnceOnItsFrame) {
    // WV 77 belongs only to the first frame; the later PA 0 frame shows the same picture without a
    // sound.
    Pack("all_magic.act", {{1320, Entry({{0, "SD 0 PA 0 WV 77 ED PA 1 ED PA 2 ED PA 0 O2"}})}});
    MonRole& e = Triggered(2);
    e.CheckMonTrigger(2, 0);
    SoundRecorder heard;
    for (int frames = 0; !(e.state & kStateTriggerActDone) && frames < 50; ++frames) e.PlayMonTriggerAct();
    ASSERT_EQ(heard.sounds.size(), 1u);
    EXPECT_EQ(heard.sounds[0].id, 77);
    EXPECT_EQ(heard.sounds[0].pan, -48);
}

// The damage-transfer act takes the trigger act request afresh: act 6119
// and nothing of what the block played before.
TEST_F(TriggerTest, TheTransferActTakesAFreshRequest) {
    ManRole& p = Member(0, 0);
    ActBlock& block = p.acts[kActTrigger];
    // Fills every field of the trigger block, so the checks show StartTransferAct resets each one
    // rather than keeping it.
    block.rec.act = 7320;
    block.rec.qq = 3;
    block.rec.cursor = 5;
    block.rec.done = 1;
    block.rec.soundId = 40;
    p.transferFrames = 9;
    p.StartTransferAct();
    EXPECT_EQ(block.rec.act, 6119);
    EXPECT_EQ(block.rec.qq, 0);
    EXPECT_EQ(block.rec.cursor, 0);
    EXPECT_EQ(block.rec.done, 0);
    EXPECT_EQ(block.rec.soundId, 0u);
    EXPECT_EQ(p.transferFrames, 0u);
    p.FreeTransferRipple();
}

// A chosen spell's rate word rises by (wisdom - 50) per cent from wisdom 50
// on; below 50 it stays.
TEST_F(TriggerTest, AChosenSpellsRateRisesWithWisdomFromFifty) {
    struct Case {
        uint16_t wisdom;
        uint16_t rate;
    };
    // Worked values: wisdom 51 gives 200 * 101 / 100 = 202, 60 gives 220, 150 gives 400, and 0 to
    // 50 leave 200.
    for (const Case& c : {Case{0, 200}, Case{49, 200}, Case{50, 200}, Case{51, 202}, Case{60, 220}, Case{150, 400}}) {
        SCOPED_TRACE(c.wisdom);
        // Each wisdom gets fresh battle services and a fresh table, so earlier cases leave nothing
        // behind.
        ResetBattleServices();
        MonsterSpec m = Ogre();
        m.wisdom = c.wisdom;
        for (int s = 0; s < 3; ++s) {
            m.slotId[s] = kSpellA;  // whichever slot the draw takes
            m.slotCount[s] = 3;
        }
        m.spellChance = 10;
        ActionSpec spell;
        spell.value = 30;
        spell.rate = 200;
        Table({{kOgre, MonsterRecordBytes("Ogre", m)}, {kSpellA, Object("Fire", kSpellAction, 0, kFireAct)}},
              {{kPlain, Action(15)}, {kSpellAction, ActionRecordBytes(spell)}});
        MonRole& e = SetUpEnemy(0, kOgre);
        e.choiceMode[kModeByte] = 2;  // spells
        uint32_t act = 0;
        ASSERT_EQ(e.ChooseMonAction(&act), 1u);
        EXPECT_EQ(act, kFireAct);
        EXPECT_EQ(e.action.word24, c.rate);
    }
}

TEST_F(TriggerTest, TheTransferActMakesOneRipple) {
    ManRole& p = Member(0, 0);
    p.StartTransferAct();
    cRipple* first = p.transferRipple;
    ASSERT_NE(first, nullptr);
    // Repeated starts keep the first ripple, so only one exists to free.
    p.StartTransferAct();
    p.StartTransferAct();
    EXPECT_EQ(p.transferRipple, first);
    p.FreeTransferRipple();
}

// ---- The turn choice ----

TEST_F(TriggerTest, WithoutChancesTheChoiceIsThePlainAttack) {
    MonsterSpec m = Ogre();
    m.slotId[0] = kSpellA;
    m.slotCount[0] = 3;
    MonRole& e = Load(m);
    uint32_t id = 0;
    // Without a spell chance the ogre takes the plain attack: it answers 0, takes value 15 from
    // kPlain and amount 100, and counts one attack and one choice since the last.
    EXPECT_EQ(e.ChooseMonAction(&id), 0u);
    EXPECT_EQ(e.GetCommand(), 1);
    EXPECT_EQ(e.action.value, 15u);
    EXPECT_EQ(e.skillAmount, 100);
    EXPECT_EQ(e.triggerCounter[kTrigAttacks], 1);
    EXPECT_EQ(e.choiceCounter[kChoiceSinceLast], 1);
}

TEST_F(TriggerTest, ASureSpellIsChosenAndUsesOneOfItsCount) {
    MonsterSpec m = Ogre();
    for (int s = 0; s < 3; ++s) {
        m.slotId[s] = uint16_t(kSpellA + s);
        m.slotCount[s] = 2;
    }
    m.spellChance = 10;  // Random(10) < 10: always
    m.wisdom = 70;
    MonRole& e = Load(m);
    e.choiceMode[kModeByte] = 2;  // spells
    uint32_t act = 0;
    EXPECT_EQ(e.ChooseMonAction(&act), 1u);
    // The chosen spell's act: its hit plays it on the target.
    ASSERT_GE(act, kFireAct);
    ASSERT_LE(act, kBoltAct);
    const int s = int(act - kFireAct);
    EXPECT_EQ(MonSlotCount(e.monRecord, s), 1);
    EXPECT_EQ(e.actParam, s == 0 ? 44 : s == 1 ? 46 : 47);
    EXPECT_EQ(e.GetSubCommand(), 2);
    EXPECT_NE(e.actionFlags & 0x80, 0);
    // 30 is the spell action's value.
    EXPECT_EQ(e.skillAmount, 30);
    EXPECT_EQ(e.choiceCounter[kChoiceSpells], 1);
    // Chosen already: asked again the turn's choice stands, and so does
    // the act it named.
    act = 77;
    EXPECT_EQ(e.ChooseMonAction(&act), 1u);
    EXPECT_EQ(act, 77u);
}

TEST_F(TriggerTest, AUsedUpSlotIsNeverChosen) {
    MonsterSpec m = Ogre();
    m.slotId[0] = m.slotId[1] = m.slotId[2] = kSpellA;
    m.spellChance = 10;
    MonRole& e = Load(m);
    e.choiceMode[kModeByte] = 2;
    uint32_t id = 0;
    // All three slots hold the spell with count 0, so the choice falls back to the plain attack.
    EXPECT_EQ(e.ChooseMonAction(&id), 0u);
    EXPECT_EQ(e.GetCommand(), 1);
}

TEST_F(TriggerTest, APendingItemHealsAndIsCounted) {
    MonsterSpec m = Ogre();
    m.slotId[5] = kItem;
    m.slotCount[5] = 1;
    MonRole& e = Load(m);
    e.choiceMode[kModePendingItem] = 1;
    uint32_t id = 0;
    EXPECT_EQ(e.ChooseMonAction(&id), 1u);
    EXPECT_EQ(id, kSalveAct);
    // 80 is the heal action's value. The pending mark clears, the item's count 1 drops to 0 and
    // one item use is counted.
    EXPECT_EQ(e.regenAmount[0], 80);
    EXPECT_EQ(e.choiceMode[kModePendingItem], 0);
    EXPECT_EQ(MonSlotCount(e.monRecord, 5), 0);
    EXPECT_EQ(e.triggerCounter[kTrigItems], 1);
}

TEST_F(TriggerTest, ASpecialThatWalksUpStartsWithTheRunUp) {
    MonsterSpec m = Ogre();
    m.slotId[3] = kSpecialA;
    m.slotCount[3] = 5;
    m.slotId[4] = kSpecialA;
    m.slotCount[4] = 5;
    // The special's action carries 0x10, and it ends in command 200 with sub-command 1. The mark
    // is 1 or 2 depending on which of the two identical slots was drawn.
    m.specialChance = 10;
    MonRole& e = Load(m);
    e.choiceMode[kModeByte] = 1;
    uint32_t id = 0;
    EXPECT_EQ(e.ChooseMonAction(&id), 0u);
    EXPECT_EQ(e.GetCommand(), 200);
    EXPECT_EQ(e.GetSubCommand(), 1);
    EXPECT_TRUE(e.specialMark == 1 || e.specialMark == 2);
    EXPECT_EQ(e.skillAmount, 50);
}

TEST_F(TriggerTest, ConfusionForcesThePlainAttackAndSelfDestructTeleports) {
    MonsterSpec m = Ogre();
    m.slotId[0] = kSpellA;
    m.slotCount[0] = 5;
    m.spellChance = 10;
    MonRole& e = Load(m);
    e.choiceMode[kModeByte] = 2;
    e.effectBits |= kEffectConfuse;
    uint32_t id = 0;
    // Confusion overrides a sure spell and gives command 1.
    EXPECT_EQ(e.ChooseMonAction(&id), 0u);
    EXPECT_EQ(e.GetCommand(), 1);
    e.EndRoleTurn();
    e.effectBits = 0;
    e.state |= kStateSelfDestruct;
    e.choiceMode[kModeByte] = 0;
    m.spellChance = 0;
    MonRole& f = Load(m);
    // f is loaded fresh, so the self-destruct mark is set on it directly before its choice.
    f.state |= kStateSelfDestruct;
    f.ChooseMonAction(&id);
    EXPECT_EQ(f.action.word20, 8);
}

TEST_F(TriggerTest, AUniqueEnemyRefusesAnEffectItCarries) {
    Table({{kOgre, MonsterRecordBytes("Ogre",
                                      [] {
                                          MonsterSpec m = Ogre();
                                          m.typeBits = 0x20;
                                          m.slotId[0] = m.slotId[1] = m.slotId[2] = kSpellA;
                                          m.slotCount[0] = m.slotCount[1] = m.slotCount[2] = 9;
                                          m.spellChance = 10;
                                          return m;
                                      }())},
           {kSpellA, Object("Ward", kSpellAction)}},
          {{kPlain, Action(15)}, {kSpellAction, Action(0, 0, 0, 0, 0x20000000)}});
    MonRole& e = SetUpEnemy(0, kOgre);
    e.choiceMode[kModeByte] = 2;
    ActionRecord up{};
    up.mask = 0x20000000;
    up.duration = 3;
    // The unique enemy (typeBits 0x20) takes the effect first; its spells all carry the same mask.
    // The spells are refused, the choice falls to the plain attack, and all 27 uses stay.
    ASSERT_EQ(e.ApplyAssistEffect(&up), 1u);
    uint32_t id = 0;
    EXPECT_EQ(e.ChooseMonAction(&id), 0u);
    EXPECT_EQ(e.GetCommand(), 1);
    EXPECT_EQ(MonSlotCount(e.monRecord, 0) + MonSlotCount(e.monRecord, 1) + MonSlotCount(e.monRecord, 2), 27);
}

}  // namespace

namespace {

// Two reactions that fire together play one after the other under one held
// display; a reaction whose enemy is acting waits (pending) until it is free.
TEST_F(TriggerTest, ReactionActsPlayOneAtATimeAndWaitForTheirEnemysAction) {
    Pack("all_magic.act", {{1320, Entry({{0, "SD 0 PA 0 ED PA 1 ED PA 2 O2"}})}});
    MonRole& a = Triggered(2, 1001);
    // b is a second ogre from the same table with the same trigger and reaction, and it starts
    // mid-action.
    MonRole& b = SetUpEnemy(1, kOgre);
    b.acting = 1;
    a.CheckMonTrigger(2, 0);
    b.CheckMonTrigger(2, 0);
    // Both reactions' stats apply at once; only the first act shows.
    EXPECT_EQ(ObjWordAt(*b.objRecord, mon::kAttack), 170);
    EXPECT_EQ(gMonBattle.triggerOwner, 1);
    EXPECT_TRUE(b.acts[kActTrigger].Empty());
    std::vector<int> owners;
    // The loop runs until both enemies report their act done.
    for (int frame = 0; frame < 20 && !((a.state & b.state) & kStateTriggerActDone); ++frame) {
        if (frame == 5) b.acting = 0;  // its own action is over
        a.PlayMonTriggerAct();
        b.PlayMonTriggerAct();
        owners.push_back(gMonBattle.triggerOwner);
        // The turn pop waits exactly while a reaction shows (the acting
        // enemy's own turn holds it meanwhile).
        EXPECT_EQ(gMonBattle.triggerHold, gMonBattle.triggerOwner != 0 ? 1u : 0u) << frame;
    }
    // a plays frames 0..2; b waits for its action (on frames 2..4 no act
    // shows and b's is pending), starts on frame 5 and ends on frame 7.
    EXPECT_EQ(owners, (std::vector<int>{1, 1, 0, 0, 0, 2, 2, 0}));
    // After both acts, nothing holds the turn and time runs again.
    EXPECT_EQ(gMonBattle.triggerHold, 0u);
    EXPECT_EQ(Stop, 0);
}

}  // namespace
