// The sample story's three fights as data: the scenes of sample/battle.txt,
// the scripts of sample/figtalk.txt and the monster records of
// sample/objects.txt fit together, and each fight loads in the game and runs
// its staging to the turns with no error box. A watchdog fails a fight
// whose script stops moving outside the instructions that wait on the turns
// or the opening.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "tests/shell/sample_game.h"
#include "tests/support/draw_recorder.h"

#include "base/game_state.h"
#include "base/random.h"
#include "battle/action/action_perform.h"
#include "battle/battle_debug.h"
#include "battle/battle_start.h"
#include "base/memory.h"
#include "draw/act_pack.h"
#include "draw/colour_ops.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/rle.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "battle/battle_state.h"
#include "battle/role/mon_record.h"
#include "battle/role/role_damage.h"
#include "battle/role/roles.h"
#include "battle/script/fight_script.h"
#include "battle/input/input_common.h"
#include "battle/input/input_state.h"
#include "battle/results/battle_results.h"
#include "battle/results/results_texts.h"
#include "battle/screen/battle_messages.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_texts.h"
#include "platform/headless/headless.h"
#include "platform/plat_display.h"
#include "tools/fig_asm.h"
#include "tools/sample_art.h"
#include "tools/sample_story.h"
#include "world/map/map.h"
#include "world/map/map_effects.h"
#include "world/org/obj_record.h"
#include "world/party/item_list.h"
#include "world/role/role_record.h"
#include "world/script/talk_machine.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"

namespace {

// The numbers the sample's art and records agree on: the enemies' sprite
// sets and the backgrounds (picture 15000 + background).
struct FightFacts {
    uint32_t fight;
    uint32_t background;
    std::vector<uint16_t> sprites;  // the enemies' sprite sets, in scene order
};
const FightFacts kFights[] = {
    {1, 1, {1001}},        // the training yard: the straw dummy
    {2, 2, {1002, 1003}},  // the woods: the creature to catch and the thief
    {3, 3, {1004}},        // the shrine: the guardian (its warden 1005 comes later)
};

constexpr int kWatchdogFrames = 400;
constexpr int kFrameLimit = 3000;

class SampleFightSources : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadSampleStory(SampleSourceFolder(), &story_, &error)) << error;
    }
    // The record of an object or monster id; false when the sample has none.
    bool Record(uint32_t id, ObjRecord* out) {
        auto it = story_.objects.find(id);
        if (it == story_.objects.end()) return false;
        return ParseObjRecord(it->second.data(), it->second.size(), out);
    }
    SampleStory story_;
};

TEST_F(SampleFightSources, EachFightHasItsSceneWithTheAgreedNumbers) {
    for (const FightFacts& f : kFights) {
        SCOPED_TRACE(f.fight);
        auto it = story_.scenes.find(uint16_t(f.fight));
        ASSERT_NE(it, story_.scenes.end());
        const BattleSceneRecord& s = it->second.at(0);
        EXPECT_EQ(s.background, f.background);
        ASSERT_EQ(s.enemyCount, f.sprites.size());
        for (size_t i = 0; i < f.sprites.size(); ++i) {
            ObjRecord m{};
            ASSERT_TRUE(Record(s.monsterId[i], &m)) << s.monsterId[i];
            EXPECT_EQ(m.w[kObjIdWord], f.sprites[i]) << m.name;
            FreeRecordText(&m);
            // Every enemy stands on the left half, inside the field.
            EXPECT_LT(s.homeX[i], 320);
            EXPECT_GT(s.homeY[i], 100);
            EXPECT_LT(s.homeY[i], 400);
        }
    }
}

// Every action and object a fight's monsters name exists: the plain
// attacks, the slots' spells, specials and items, drops and steals, and the
// reinforcement a summons calls.
TEST_F(SampleFightSources, EveryRecordAMonsterNamesExists) {
    std::set<uint16_t> monsters;
    for (const auto& [n, variants] : story_.scenes)
        for (const BattleSceneRecord& s : variants)
            for (int i = 0; i < s.enemyCount; ++i) monsters.insert(s.monsterId[i]);
    for (const auto& [id, bytes] : story_.actions) {
        ActionRecord a{};
        ASSERT_TRUE(ParseActionRecord(bytes.data(), bytes.size(), &a)) << id;
        if (a.word34 != 0) monsters.insert(a.word34);  // the summon word
    }
    EXPECT_TRUE(monsters.count(1005)) << "the guardian's warden comes by a summons";
    for (uint16_t id : monsters) {
        SCOPED_TRACE(id);
        ObjRecord m{};
        ASSERT_TRUE(Record(id, &m));
        EXPECT_TRUE(story_.actions.count(MonAttackActionOf(m))) << "plain attack " << MonAttackActionOf(m);
        for (int slot = 0; slot < mon::kSlotCount; ++slot) {
            if (MonSlotId(m, slot) == 0) continue;
            ObjRecord o{};
            ASSERT_TRUE(Record(MonSlotId(m, slot), &o)) << "slot " << slot;
            EXPECT_TRUE(story_.actions.count(o.w[13])) << o.name;
            FreeRecordText(&o);
        }
        for (uint16_t item : {ObjWordAt(m, mon::kDropObject), ObjWordAt(m, mon::kStealObject)}) {
            if (item == 0) continue;
            ObjRecord o{};
            EXPECT_TRUE(Record(item, &o)) << item;
            FreeRecordText(&o);
        }
        FreeRecordText(&m);
    }
}

// The party's first spells, the Fire Charm and the Rain Charm (the magic a
// member's third level teaches), hurt every enemy of the three fights by
// the elements' rules: none of the enemies' elements turns them into a heal
// or takes more than half of them away. The shrine's guardian was of earth,
// which fire feeds: the Fire Charm healed the story's boss.
TEST_F(SampleFightSources, TheFirstSpellsHurtEveryEnemyByTheElements) {
    std::set<uint16_t> enemies = {1005};  // the guardian's warden comes by a summons
    for (const auto& [n, variants] : story_.scenes)
        for (const BattleSceneRecord& s : variants)
            for (int i = 0; i < s.enemyCount; ++i) enemies.insert(s.monsterId[i]);
    for (uint32_t spell : {201u, 202u}) {
        ObjRecord o{};
        ASSERT_TRUE(Record(spell, &o)) << spell;
        ASSERT_TRUE(story_.actions.count(o.w[13])) << spell;
        const std::vector<uint8_t>& bytes = story_.actions.at(o.w[13]);
        ActionRecord a{};
        ASSERT_TRUE(ParseActionRecord(bytes.data(), bytes.size(), &a)) << spell;
        ASSERT_GE(a.element, 1) << "a spell of an element";
        ASSERT_LE(a.element, 5);
        for (uint16_t id : enemies) {
            SCOPED_TRACE(std::to_string(spell) + " on " + std::to_string(id));
            ObjRecord m{};
            ASSERT_TRUE(Record(id, &m));
            int8_t pct[5];
            for (int e = 0; e < 5; ++e) pct[e] = int8_t(ObjElement(m, e));
            uint16_t value = ActionValue(a);
            EXPECT_EQ(ApplyElementCycle(pct, int16_t(a.element), &value), 0u) << "the spell heals the enemy";
            EXPECT_GE(int16_t(value), ActionValue(a) / 2);
            FreeRecordText(&m);
        }
        FreeRecordText(&o);
    }
}

// The treasure that grows in a fight names what it grows into (word 150),
// and that is an object of its own.
TEST_F(SampleFightSources, TheGrowingTreasureNamesItsSuccessor) {
    ObjRecord paper{}, grown{};
    ASSERT_TRUE(Record(456, &paper));
    EXPECT_EQ(paper.word150, 458);
    EXPECT_EQ(paper.kind, 14) << "the fixed fields stay beside it";
    ASSERT_TRUE(Record(458, &grown));
    EXPECT_EQ(grown.typeBits, paper.typeBits);
    FreeRecordText(&paper);
    FreeRecordText(&grown);
}

TEST_F(SampleFightSources, TheWoodsHoldTheRandomFight) {
    const StoryMap* woods = nullptr;
    for (const StoryMap& m : story_.maps)
        if (m.number == 2) woods = &m;
    ASSERT_NE(woods, nullptr);
    EXPECT_EQ(woods->battleGroup, 1);
    bool listed = false;
    for (const FightAreaRecord& a : story_.fightAreas)
        for (uint16_t fight : a.fights) {
            EXPECT_TRUE(story_.scenes.count(fight)) << "fight area names fight " << fight;
            listed |= a.map == 2 && fight == 2;
        }
    EXPECT_TRUE(listed);
}

TEST_F(SampleFightSources, EveryFightHasItsScript) {
    std::vector<uint8_t> file;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(AssembleFigTalk(story_.figSource, &file, &error, &warnings)) << error;
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const std::string source = DisassembleFigTalk(file);
    for (const FightFacts& f : kFights) {
        const uint32_t at = 512 + 4 * f.fight;
        ASSERT_LT(at + 4, file.size());
        const uint32_t offset = uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
                                uint32_t(file[at + 3]) << 24;
        EXPECT_LT(512 + offset, file.size()) << f.fight;
    }
}

TEST(SampleFightScenes, BrokenRecordsGiveTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"enemy 1001 170 270\n", "line 1: \"enemy\" comes after a scene"},
        {"scene 0 1\n", "line 1: \"0\" is not a number in 1..1999"},
        {"scene 2000 1\n", "line 1: \"2000\" is not a number in 1..1999"},
        {"scene 1 1\nenemy 0 170 270\n", "line 2: an enemy names a monster"},
        {"scene 1 1\nenemy 1001 170\n", "line 2: \"enemy\" takes 3 or more fields, not 2"},
        {"scene 1 1\nenemy 1001 170 270 1 5\n", "line 2: an enemy takes 3 or 4 fields"},
        {"scene 1 1\nsprite 15004 60\n", "line 2: \"sprite\" takes 3 fields, not 2"},
        {"scene 1 1\nfoe 1001 1 1\n", "line 2: unknown record \"foe\""},
    };
    for (const auto& c : cases) {
        SampleStory story;
        std::string error;
        EXPECT_FALSE(ParseStoryScenes(c.text, &story, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string many = "scene 1 1\n";
    for (int i = 0; i < 21; ++i) many += "enemy 1001 100 200\n";
    SampleStory story;
    std::string error;
    EXPECT_FALSE(ParseStoryScenes(many, &story, &error));
    EXPECT_EQ(error, "line 22: a scene holds at most 20 enemies");
}

TEST(SampleFightScenes, TheMapsBattleFieldsReadAsWritten) {
    SampleStory story;
    std::string error;
    ASSERT_TRUE(ParseStoryMaps("map 1 1 \"V\" v.txt 1 none 4\nmap 2 2 \"W\" w.txt 2 rain 4 1\n"
                               "battlegroup 40 0 80 6 160 12 32000 20\n",
                               &story, &error))
        << error;
    ASSERT_EQ(story.maps.size(), 2u);
    EXPECT_EQ(story.maps[0].battleGroup, 0);
    EXPECT_EQ(story.maps[1].battleGroup, 1);
    EXPECT_EQ(story.battleSteps, (std::vector<uint16_t>{40, 0, 80, 6, 160, 12, 32000, 20}));
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"map 2 2 \"W\" w.txt 2 rain 4 1 5\n", "line 1: \"map\" takes 7 fields, not 9"},
        {"map 2 2 \"W\" w.txt 2 rain 4 x\n", "line 1: \"x\" is not a number in 0..65535"},
        {"battlegroup 40 0 80 6\n", "line 1: \"battlegroup\" takes 8 fields, not 4"},
        {"battlegroup 40 0 80 6 160 12 65535 20\n", "line 1: 65535 ends the battle steps; a row cannot hold it"},
    };
    for (const auto& c : cases) {
        SampleStory broken;
        EXPECT_FALSE(ParseStoryMaps(c.text, &broken, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(SampleFightScenes, VariantsAndFieldsReadAsWritten) {
    SampleStory story;
    std::string error;
    ASSERT_TRUE(ParseStoryScenes("scene 4 2\nenemy 7 10 20 1\nsprite 15004 -5 30\nscene 4 3\nenemy 8 30 40\n",
                                 &story, &error))
        << error;
    ASSERT_EQ(story.scenes[4].size(), 2u);
    const BattleSceneRecord& a = story.scenes[4][0];
    EXPECT_EQ(a.background, 2u);
    EXPECT_EQ(a.enemyCount, 1);
    EXPECT_EQ(a.monsterId[0], 7);
    EXPECT_EQ(a.homeX[0], 10);
    EXPECT_EQ(a.homeY[0], 20);
    EXPECT_EQ(a.targetMark[0], 1);
    EXPECT_EQ(a.spriteCount, 1);
    EXPECT_EQ(a.spriteAct[0], 15004);
    EXPECT_EQ(a.spriteX[0], -5);
    EXPECT_EQ(story.scenes[4][1].monsterId[0], 8);
    EXPECT_EQ(story.scenes[4][1].targetMark[0], 0);
}

// Each fight of the written install, started as the story starts it,
// through the game frame.
class SampleFightsTest : public SampleGameTest, public ::testing::WithParamInterface<FightFacts> {
protected:
    // Whether the install's act pack holds stream qq of act `set`.
    static bool HasAct(uint16_t set, uint16_t qq) {
        ActRecord probe{};
        probe.act = set;
        probe.qq = qq;
        return TakeActData(&probe) != 0;
    }
    // The error boxes shown so far.
    std::vector<std::string> ErrorBoxes() const {
        std::vector<std::string> texts;
        for (const HeadlessMessageBox& b : HeadlessMessageBoxes()) {
            texts.push_back(b.caption + ": " + b.text);
        }
        return texts;
    }
    // Runs the fight's script until it reaches the turns ("fight"), closing
    // each window after 20 frames as a reader would. Fails when the watchdog
    // bites; returns whether the turns were reached.
    bool RunStagingToTheTurns() {
        int quiet = 0, reading = 0;
        FigScriptView last = FigScriptState();
        for (int frame = 0; frame < kFrameLimit && gInBattle == 1; ++frame) {
            if (gDialogList != nullptr && ++reading >= 20) {
                FreeDialogList();
                reading = 0;
            }
            Frames(1);
            const FigScriptView now = FigScriptState();
            if (now.op == 1) return true;
            // The opening and a tint wait on frames of their own.
            const bool waiting = now.op == 41 || now.op == 63 || gDialogList != nullptr;
            if (now.pc != last.pc || waiting) quiet = 0;
            else if (++quiet >= kWatchdogFrames) {
                ADD_FAILURE() << "no progress for " << kWatchdogFrames << " frames at offset " << now.pc
                              << ", instruction " << now.op;
                return false;
            }
            last = now;
        }
        return false;
    }
    // A new game's hero in fight `fight` (the random numbers from `seed`),
    // its staging run to the turns.
    void StartFightAtItsTurns(uint32_t fight, uint32_t seed) {
        StartNewGame();
        FinishOpening();
        InitRandom(seed);
        gFightRequest = kFightRequested | fight;
        Frames(1);
        ASSERT_EQ(gInBattle, 1u);
        ASSERT_TRUE(RunStagingToTheTurns());
    }
};

TEST_P(SampleFightsTest, LoadsAndRunsItsStagingWithNoErrorBox) {
    const FightFacts& f = GetParam();
    StartNewGame();
    FinishOpening();
    for (uint16_t set : f.sprites) EXPECT_TRUE(HasAct(set, 36)) << "sprite set " << set << " stands";
    InitRandom(30);
    gFightRequest = kFightRequested | f.fight;
    Frames(1);
    ASSERT_EQ(gInBattle, 1u);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
    EXPECT_TRUE(FigScriptState().staged) << "the fight runs its own script";
    EXPECT_EQ(gBattleScene.background, f.background);
    ASSERT_EQ(gBattleMonCount, f.sprites.size());
    for (size_t i = 0; i < f.sprites.size(); ++i) {
        EXPECT_EQ(gMonRoles[i].spriteSet, f.sprites[i]) << i;
        EXPECT_GT(gMonRoles[i].MonLife(), 0u) << i;
    }
    EXPECT_TRUE(RunStagingToTheTurns());
    // A while of turns: still no error box, and the fight goes on or ends.
    for (int frame = 0; frame < 300 && gInBattle == 1; ++frame) {
        if (gDialogList != nullptr) FreeDialogList();
        Frames(1);
    }
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

// Each fight plays to its end with real turns, the party (a new game's hero)
// on auto-attack and the result pages confirmed as a reader would: the fight
// ends with its rewards or its loss, no error box, and no stretch of frames
// passes without a turn, the menu state or the script moving.
TEST_P(SampleFightsTest, PlaysToItsEndOnAutoAttack) {
    const FightFacts& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFightAtItsTurns(f.fight, 31));
    const uint32_t map = gCurrentMap;
    const uint32_t experience = gMemberStats[0].experience, silver = gTalkVar[0];
    gAutoAttack = 1;
    int quiet = 0, frames = 0, reading = 0;
    FigScriptView last = FigScriptState();
    int32_t lastActor = gCurRole.id;
    int32_t lastMenu = fMenu;
    for (; frames < 20000 && gInBattle == 1; ++frames) {
        if (gDialogList != nullptr && ++reading >= 20) {
            FreeDialogList();
            reading = 0;
        }
        // A reader turns the result pages.
        if (fMenu >= 96 && frames % 30 == 0) Press(kKeyConfirm);
        Frames(1);
        const FigScriptView now = FigScriptState();
        const bool moved = now.pc != last.pc || gCurRole.id != lastActor || fMenu != lastMenu;
        quiet = moved ? 0 : quiet + 1;
        ASSERT_LT(quiet, 1500) << "fight " << f.fight << " stalls at offset " << now.pc << ", instruction " << now.op
                               << ", menu " << fMenu << ", actor " << gCurRole.id;
        last = now;
        lastActor = gCurRole.id;
        lastMenu = fMenu;
    }
    EXPECT_EQ(gInBattle, 0u) << "fight " << f.fight << " after " << frames << " frames";
    Frames(2);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
    if (f.fight == 3) {
        // The guardian beats a new game's hero alone: no reward, and the
        // lost fight's talk wakes the party in the village.
        EXPECT_EQ(gMemberStats[0].experience, experience);
        EXPECT_EQ(gCurrentMap, 1u);
    } else {
        // The training dummy and the woods' creatures are beaten: experience
        // and silver come home, and the party stands on the map it left.
        EXPECT_GT(gMemberStats[0].experience, experience);
        EXPECT_GT(gTalkVar[0], silver);
        EXPECT_EQ(gCurrentMap, map);
    }
}

// The retreat key (G) on the hero's command menu, as a player meets it: the
// training fight forbids retreat ("無法撤退!!", sound 140, the menu stays);
// the woods and the shrine allow it: each press asks for the retreat, the
// party turns away and rolls against the highest enemy level; a failed roll
// ("撤退失敗!!") gives the turn back and the next menu is pressed again,
// until "撤退成功!!": the party leaves (the leaving page), the fight is
// over, not lost, and pays nothing.
TEST_P(SampleFightsTest, TheRetreatKeyLeavesWhereTheFightAllowsIt) {
    constexpr int kKeyRetreat = 18;
    const FightFacts& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFightAtItsTurns(f.fight, 32));
    // The guardian's blows and its quake fell a new game's hero alone before
    // the rolls let him go: the party is kept standing (the debug tool's
    // invincibility: numbers shown, no life taken), the retreat is the point.
    gInvincible = 1;
    const uint32_t map = gCurrentMap;
    const uint32_t experience = gMemberStats[0].experience, silver = gTalkVar[0];
    const bool allowed = f.fight != 1;
    std::set<std::string> seen;  // the battle messages that came up
    auto note = [&] {
        for (const BattleMessage* m = gBattleMsgs; m; m = m->next) seen.insert(m->text);
    };
    int presses = 0;
    bool leaving = false;
    for (int frame = 0; frame < 12000 && gInBattle == 1 && presses < 12; ++frame) {
        if (gDialogList != nullptr) FreeDialogList();
        leaving = leaving || fMenu == 104;
        if (SEL == 20 && fMenu == 1 && gRetreatState == 0 && gPanelOpenStep == 6) {
            ++presses;
            Press(kKeyRetreat);
            note();
            if (!allowed) {
                // Refused: the menu stays as it was, the battle goes on.
                EXPECT_EQ(gRetreatState, 0);
                EXPECT_EQ(fMenu, 1);
                EXPECT_EQ(SEL, 20);
                break;
            }
            EXPECT_NE(gRetreatState, 0) << "the press asks for the retreat";
            EXPECT_EQ(SEL, 0);
            continue;
        }
        Frames(1);
        note();
    }
    auto saw = [&](const char* text) { return seen.count(text) != 0; };
    if (!allowed) {
        EXPECT_TRUE(saw(kNoRetreatText));
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(gInBattle, 1u);
        return;
    }
    EXPECT_FALSE(saw(kNoRetreatText));
    EXPECT_TRUE(saw(kRetreatDoneText)) << presses << " presses";
    EXPECT_TRUE(leaving) << "the leaving page";
    for (int frame = 0; frame < 300 && gInBattle == 1; ++frame) Frames(1);
    ASSERT_EQ(gInBattle, 0u);
    Frames(2);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
    EXPECT_EQ(gCurrentMap, map) << "over, not lost: no talk 99";
    EXPECT_EQ(gMemberStats[0].experience, experience);
    EXPECT_EQ(gTalkVar[0], silver);
}

// The shrine guardian's quake (地震, its spell on the whole party): the
// spell's act (the enemy magic's, 6013) plays over the hero, and the hero
// loses what the number over him shows.
class SampleGuardianTest : public SampleFightsTest {};

TEST_F(SampleGuardianTest, TheGuardiansQuakePlaysOnThePartyAndTakesItsLife) {
    ASSERT_NO_FATAL_FAILURE(StartFightAtItsTurns(3, 31));
    gAutoAttack = 1;
    ManRole& hero = gManRoles[0];
    DrawRecorder drawn;
    bool quaking = false, quaked = false;
    int32_t lifeBefore = 0, numbersBefore = 0;
    std::vector<DrawCallInfo> over;  // the quake's frames drawn in its action
    for (int frame = 0; frame < 6000 && gInBattle == 1 && !quaked; ++frame) {
        if (gDialogList != nullptr) FreeDialogList();
        drawn.Clear();
        const bool acting = gCurRole.id == 0 && gMonActing == 1 && gMonRoles[0].GetCommand() == 0 &&
                            gMonRoles[0].GetSubCommand() == 2;
        if (acting && !quaking) {
            quaking = true;
            int32_t max = 0;
            hero.GetRoleLife(&lifeBefore, &max);
            numbersBefore = hero.shownCursor;
        }
        Frames(1);
        if (quaking) {
            for (const DrawCallInfo& c : drawn.Of(kSampleHexAct)) over.push_back(c);
            quaked = gCurRole.id != 0;
        }
    }
    ASSERT_TRUE(quaked) << "the guardian cast its quake";
    EXPECT_EQ(gMonHitAct[0], kSampleHexAct);
    // Its frames stand over the hero.
    int16_t hx = 0, hy = 0;
    HitPointOnScreen(&hero, &hx, &hy);
    const PicFrame* pic = GetTswPicture(kSampleHexAct, 0);
    ASSERT_NE(pic, nullptr);
    int onHero = 0;
    for (const DrawCallInfo& c : over)
        onHero += c.x <= hx && hx < c.x + pic->width && c.y <= hy && hy < c.y + pic->height ? 1 : 0;
    EXPECT_GE(onHero, 3) << over.size() << " frames of the quake drawn";
    // One number over the hero, and his life falls by it.
    int32_t life = 0, max = 0;
    hero.GetRoleLife(&life, &max);
    ASSERT_GT(hero.shownCursor, numbersBefore);
    const int32_t shown = hero.shown[numbersBefore].Amount();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(life, lifeBefore - shown);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

// The training fight as a player sees it: the straw dummy takes its turns
// and strikes the hero where it stands (its gauge fills like any role's):
// the hero's life falls and the number shows over him.
class SampleTrainingTest : public SampleFightsTest {};

TEST_F(SampleTrainingTest, TheDummyStrikesDuringTheFight) {
    ASSERT_NO_FATAL_FAILURE(StartFightAtItsTurns(1, 31));
    gAutoAttack = 1;
    ManRole& hero = gManRoles[0];
    MonRole& dummy = gMonRoles[0];
    int16_t homeX = 0, homeY = 0;
    dummy.GetHomePos(&homeX, &homeY);
    int32_t lifeBefore = 0, max = 0, life = 0;
    bool struck = false;
    for (int frame = 0; frame < 6000 && gInBattle == 1 && fMenu < 96 && !struck; ++frame) {
        if (gDialogList != nullptr) FreeDialogList();
        const bool striking = gCurRole.id == 0 && gMonActing == 1;
        if (!striking) hero.GetRoleLife(&lifeBefore, &max);
        Frames(1);
        if (striking) {
            // It strikes where it stands: no run-up to the hero.
            int16_t x = 0, y = 0;
            dummy.GetRolePos(&x, &y);
            EXPECT_EQ(x, homeX);
            EXPECT_EQ(y, homeY);
        }
        struck = striking && gCurRole.id != 0;
    }
    ASSERT_TRUE(struck) << "the dummy never struck";
    hero.GetRoleLife(&life, &max);
    EXPECT_LT(life, lifeBefore) << "its blow takes the hero's life";
    DrawRecorder drawn;
    Frames(4);
    EXPECT_GT(drawn.Count(9097), 0u) << "the number of its blow shows";
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EachFight, SampleFightsTest, ::testing::ValuesIn(kFights),
                         [](const ::testing::TestParamInfo<FightFacts>& info) {
                             return "Fight" + std::to_string(info.param.fight);
                         });

}  // namespace

namespace {

class SampleStagingTest : public SampleGameTest {
protected:
    // A new game's hero (with Mei beside him when `withMei`) in the
    // training fight, just started.
    void StartTrainingFight(bool withMei = false) {
        StartNewGame();
        FinishOpening();
        if (withMei) SetFlag(31);  // Mei fights too
        InitRandom(30);
        gFightRequest = kFightRequested | 1;
        Frames(1);
        ASSERT_EQ(gInBattle, 1u);
    }
    // Plays the fight's staging to its turns, its talk windows closed.
    static void PlayStaging() {
        for (int frame = 0; frame < kFrameLimit && gInBattle == 1 && FigScriptState().op != 1; ++frame) {
            if (gDialogList != nullptr) FreeDialogList();
            Frames(1);
        }
    }
    // The training fight with the hero and Mei, played to its turns.
    void StartWithMei() {
        ASSERT_NO_FATAL_FAILURE(StartTrainingFight(true));
        PlayStaging();
    }
    // A damage number of 1234 shown over the role.
    static void ShowNumber(Role& r) {
        r.PushShownNumber(9097);
        r.SetDamageDigits(1234);
        r.CommitShownNumber(1);
    }
    // Every picture of the dummy and the hero and every digit of a shown
    // number is drawn before the first piece of picture `box`.
    static void ExpectRolesDrawnBefore(const DrawRecorder& drawn, uint16_t box) {
        const size_t none = drawn.calls.size();
        size_t first = none, lastRole = 0;
        for (size_t i = 0; i < none; ++i) {
            const uint16_t n = drawn.calls[i].number;
            if (n == box && first == none) first = i;
            if (n == gMonRoles[0].spriteSet || n == gManRoles[0].spriteSet || n == 9097) lastRole = i;
        }
        ASSERT_LT(first, none) << "picture " << box << " is drawn";
        EXPECT_GT(drawn.Count(9097), 0u);
        EXPECT_LT(lastRole, first);
    }
};

// The training fight's staging as a player sees it: the hero's head slides
// in as the head picture (act 6017's), not as a second small figure of the
// hero's sprite set, which is drawn only where the hero stands; and every
// talk box, with its frame and its name box, stands inside the screen.
TEST_F(SampleStagingTest, TheTrainingFightsHeadAndTalkBoxesShowInsideTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartTrainingFight());
    DrawRecorder drawn;
    int headFrames = 0, boxFrames = 0, reading = 0;
    for (int frame = 0; frame < kFrameLimit && gInBattle == 1 && FigScriptState().op != 1; ++frame) {
        drawn.Clear();
        Frames(1);
        int16_t heroX = 0, heroY = 0;
        gManRoles[0].GetRolePos(&heroX, &heroY);
        // (A script step that runs no battle frame draws nothing at all.)
        if (!gRoleHeads.empty() && !drawn.calls.empty()) {
            ++headFrames;
            EXPECT_GT(drawn.Count(kSampleHeadAct), 0u) << "frame " << frame << ": the head picture";
            for (const DrawCallInfo& c : drawn.Of(gManRoles[0].spriteSet))
                EXPECT_LT(std::abs(c.x - heroX), 80) << "frame " << frame << ": the hero's figure away from the hero";
        }
        for (const DialogNode* n = gDialogList; n != nullptr; n = n->next) {
            ++boxFrames;
            const bool named = n->caption[0] != 0;
            EXPECT_GE(n->x - 16, 0) << n->text;
            EXPECT_LE(n->x + n->width + 16, 640) << n->text;
            EXPECT_GE(n->y - (named ? 31 : 16), 0) << n->text;
            EXPECT_LE(n->y + n->height + 16, 480) << n->text;
            // The window's right-hand pieces are drawn on the screen.
            const uint16_t window = n->frameAct && n->frameAct->picNumber ? n->frameAct->picNumber : 9034;
            for (const DrawCallInfo& c : drawn.Of(window)) {
                const PicFrame* piece = GetTswPicture(window, c.frame);
                if (piece == nullptr || (c.frame != 2 && c.frame != 5 && c.frame != 8)) continue;
                EXPECT_LE(c.x + piece->width, 640) << "piece " << c.frame << " of " << n->text;
            }
        }
        if (gDialogList != nullptr && ++reading >= 20) {
            FreeDialogList();
            reading = 0;
        }
    }
    EXPECT_GT(headFrames, 10);
    EXPECT_GT(boxFrames, 10);
}


// The command panels stand above every role, label and number: in a frame
// of the training fight with the hero's icon menu open, the dummy moved
// under the panel and a number shown over it, every picture of a role and
// every digit of a shown number is drawn before the panel's frame.
TEST_F(SampleStagingTest, TheCommandPanelStandsAboveEveryRoleAndNumber) {
    ASSERT_NO_FATAL_FAILURE(StartTrainingFight());
    PlayStaging();
    // The hero's turn: its icon menu opens.
    for (int frame = 0; frame < kFrameLimit && !(SEL != 0 && fMenu == 1 && gPanelOpenStep >= 6); ++frame) Frames(1);
    ASSERT_EQ(fMenu, 1);
    MonRole& dummy = gMonRoles[0];
    dummy.SetRolePos(330, 230);
    ShowNumber(dummy);
    DrawRecorder drawn;
    Frames(1);
    ExpectRolesDrawnBefore(drawn, 9095);
    EXPECT_GT(drawn.Count(dummy.spriteSet), 0u);
}

// The automatic attack as a player meets it in the training fight (the
// hero and Mei): A on the hero's icon menu asks for the target once (the
// target marker over the dummy); one confirm, and from then on every
// member's turn is an attack on it, with no key pressed and no menu opened.
TEST_F(SampleStagingTest, TheAutomaticAttackAsksForItsTargetOnceThenRunsByItself) {
    constexpr int kKeyAuto = 17;
    constexpr uint16_t kTargetMarker = 9103;
    ASSERT_NO_FATAL_FAILURE(StartWithMei());
    for (int frame = 0; frame < kFrameLimit && !(SEL != 0 && fMenu == 1 && gPanelOpenStep >= 6); ++frame) Frames(1);
    ASSERT_EQ(fMenu, 1);
    Press(kKeyAuto);
    EXPECT_EQ(gAutoAttack, 1);
    DrawRecorder drawn;
    Frames(20);
    EXPECT_EQ(fMenu, 3) << "the target choice waits for the player";
    EXPECT_GT(drawn.Count(kTargetMarker), 0u) << "its marker shows";
    Press(kKeyConfirm);
    std::set<int> attackers;
    int turns = 0, last = -1, menuFrames = 0;
    for (int frame = 0; frame < 3000 && gInBattle == 1 && fMenu < 96; ++frame) {
        if (gDialogList != nullptr) FreeDialogList();
        Frames(1);
        if (fMenu != 0 && fMenu < 96) ++menuFrames;  // (the result pages come at the end)
        if (gCurRole.id >= 20 && gCurRole.id != last) {
            attackers.insert(gCurRole.id);
            ++turns;
        }
        last = gCurRole.id;
    }
    EXPECT_EQ(menuFrames, 0) << "no menu opened between the attacks";
    EXPECT_GE(turns, 2);
    EXPECT_EQ(attackers, (std::set<int>{20, 21})) << "each member attacks by itself";
}

// The result pages stand above every role and number as well: in a frame of
// the training fight's victory page with the dummy moved under the page's
// title box and a number shown on the hero, every picture of a role and
// every digit is drawn before the page's first window piece, and on screen
// the dummy does not show inside the title box: the page's ground darkens
// what lies under it to an eighth and tints it blue (-8, -8, +10), so every
// pixel there is the ground's dark blue, whatever colour of the dummy lies
// under it (the ground was see-through, and the field and the scene's name
// showed through the page's header).
TEST_F(SampleStagingTest, TheResultPageStandsAboveEveryRoleAndNumber) {
    constexpr uint16_t kWindowPicture = 9034;
    // The victory page's title box inside its frame pieces, right of the
    // title's words (248..320) and above the pointer (320, 200).
    constexpr int kLeft = 326, kRight = 366, kTop = 174, kBottom = 194;
    ASSERT_NO_FATAL_FAILURE(StartTrainingFight());
    PlayStaging();
    fMenu = 100;  // the victory page
    for (int frame = 0; frame < 30; ++frame) Frames(1);
    ASSERT_EQ(fMenu, 100);
    ASSERT_EQ(gResults.ready, 1u) << "the page is open";
    MonRole& dummy = gMonRoles[0];
    dummy.SetRolePos(346, 230);
    ShowNumber(gManRoles[0]);
    DrawRecorder drawn;
    Frames(1);
    ExpectRolesDrawnBefore(drawn, kWindowPicture);

    // The dummy's body as drawn (its last plain draw; the shadow is mode 12).
    const DrawCallInfo* body = nullptr;
    for (const DrawCallInfo& c : drawn.calls)
        if (c.number == dummy.spriteSet && (c.flags & kModeBits) == 0) body = &c;
    ASSERT_NE(body, nullptr);
    const PicFrame* pic = GetTswPicture(body->number, body->frame);
    ASSERT_NE(pic, nullptr);
    int width = 0, height = 0, depth = 0;
    uint16_t* own = reinterpret_cast<uint16_t*>(DecodeRle(pic->data, int(pic->size), &width, &height, &depth));
    ASSERT_NE(own, nullptr);
    const std::vector<uint16_t>& screen = HeadlessLastFrame();
    const PlatLayoutMasks m = PlatMasksOf(PlatDisplayLayout());
    const auto channel = [](uint16_t p, uint16_t mask) {
        return (((p & mask) >> __builtin_ctz(mask)) << 5) >> __builtin_popcount(mask);
    };
    int seen = 0;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x) {
            int fx = x - body->x;
            const int fy = y - body->y;
            if (fx < 0 || fy < 0 || fx >= width || fy >= height) continue;
            if (body->flags & kFlagMirror) fx = width - 1 - fx;
            if (own[fy * width + fx] == uint16_t(gColourKey)) continue;
            ++seen;
            const uint16_t p = screen[size_t(y) * HeadlessFrameWidth() + x];
            EXPECT_EQ(channel(p, m.red), 0) << x << "," << y;
            EXPECT_EQ(channel(p, m.green), 0) << x << "," << y;
            EXPECT_GE(channel(p, m.blue), 10) << x << "," << y;
            EXPECT_LE(channel(p, m.blue), 13) << x << "," << y;
        }
    FreeMem(own);
    EXPECT_GT(seen, 40) << "the dummy stands under the title box";
}

// The name boxes at the top of the training fight, as the design places
// them: while the hero picks his target, the target's name box stands at
// (12, 14), the top left, frame after frame (its name at (14, 18)); the
// name of an action being done drops in at the top centre (a message that
// falls from above to x 227 + its centring, y 31). Two boxes at two places,
// not one box that moves.
TEST_F(SampleStagingTest, TheTargetBoxStaysTopLeftAndTheActionNameTopCentreAboveTheScenesName) {
    ASSERT_NO_FATAL_FAILURE(StartTrainingFight());
    PlayStaging();
    for (int frame = 0; frame < kFrameLimit && !(SEL != 0 && fMenu == 1 && gPanelOpenStep >= 6); ++frame) Frames(1);
    ASSERT_NE(SEL, 0);
    const std::string name = gMonRoles[0].name != nullptr ? gMonRoles[0].name : "";
    ASSERT_FALSE(name.empty());
    // The attack's target: the dummy, chosen.
    fMenu = 3;
    si = 1;
    Seld = 1;
    MS = 1;
    gTargetEnemy = 0;
    int shown = 0;
    for (int frame = 0; frame < 20; ++frame) {
        for (const TextDrawn& t : FrameTexts()) {
            if (t.text != name) continue;
            ++shown;
            EXPECT_EQ(t.left, 14) << "frame " << frame;
            EXPECT_EQ(t.top, 18) << "frame " << frame;
        }
    }
    EXPECT_GE(shown, 20) << "the target's name every frame";

    // An action's name, as the turn shows it.
    fMenu = 0;
    SEL = 0;
    static const char kAction[] = "\xA4\xF5\xB2\xC5";  // 火符, the fire charm
    ASSERT_EQ(AddBattleMessage(280, 0, 35, kAction, 0x40), 0);
    int dropped = 0;
    for (int frame = 0; frame < 12; ++frame) {
        for (const TextDrawn& t : FrameTexts())
            if (t.text == kAction && t.top == 31) {
                ++dropped;
                EXPECT_EQ(t.left, 227 + ((8 - 4 / 2) * 22) / 2) << "the top centre";
            }
    }
    EXPECT_GT(dropped, 0) << "the action's name at rest";
    // The scene's name stands below both (SampleScreensTest.ThePicturesCarryNoPlaceholderLabels).
}

// The training fight with the hero and Mei, played to its turns; then the
// frames until member `slot` commands (its icon menu open), every other
// member letting its turn pass (the digit 5).
class SampleCommandTest : public SampleStagingTest {
public:
    static void Scan(uint8_t code) {
        HeadlessQueueKey(code, true);
        Frames(1);
        HeadlessQueueKey(code, false);
        Frames(1);
    }
    static void Tap(int record) {
        Key(record, true);
        Frames(1);
        Key(record, false);
        Frames(1);
    }
    // A list's panel opens over a few frames: its cursor row is taken once
    // it shows.
    static void Settle() {
        for (int frame = 0; frame < 60 && Seld != 1; ++frame) Frames(1);
        Frames(10);
    }
    static bool Commanding(int slot) {
        for (int frame = 0; frame < kFrameLimit && gInBattle == 1; ++frame) {
            if (gDialogList != nullptr) FreeDialogList();
            const bool menu = SEL != 0 && fMenu == 1 && gPanelOpenStep >= 6;
            if (menu && SEL == kFirstManId + slot) return true;
            if (menu) Scan(kScanDefend);
            else Frames(1);
        }
        return false;
    }
    // The frames until member `slot`'s turn has come and gone, each frame's
    // draws handed to `seen`, the others letting their turns pass.
    template <typename F>
    static bool PlayTurnOf(int slot, F seen) {
        DrawRecorder drawn;
        bool performed = false;
        for (int frame = 0; frame < kFrameLimit && gInBattle == 1; ++frame) {
            if (gDialogList != nullptr) FreeDialogList();
            if (SEL != 0 && fMenu == 1 && gPanelOpenStep >= 6) Scan(kScanDefend);
            drawn.Clear();
            Frames(1);
            seen(drawn);
            if (gCurRole.id == kFirstManId + slot) performed = true;
            if (performed && gCurRole.id != kFirstManId + slot) return true;
        }
        return false;
    }
    static constexpr uint8_t kScanDigit2 = 0x03, kScanDigit3 = 0x04, kScanDefend = 0x06;
};

// The hero's Fire Charm on the straw dummy is cast from where he stands:
// from the command to the end of his turn his figure is drawn at home only
// (the spell borrowed the sword's run-up action, and a copy of the hero in
// his run-back pose stood beside the dummy and ran home while he charged),
// and the dummy loses life.
TEST_F(SampleCommandTest, TheFireCharmIsCastFromWhereTheHeroStands) {
    ASSERT_NO_FATAL_FAILURE(StartWithMei());
    ASSERT_TRUE(Commanding(0));
    Scan(kScanDigit2);
    ASSERT_EQ(fMenu, 2) << "the magic list";
    Settle();
    Tap(kKeyConfirm);  // its first row: the Fire Charm
    ASSERT_EQ(fMenu, 3) << "its target";
    Tap(kKeyConfirm);
    ManRole& hero = gManRoles[0];
    int16_t homeX = 0, homeY = 0;
    hero.GetHomePos(&homeX, &homeY);
    const uint32_t life = gMonRoles[0].MonLife();
    int away = 0;
    ASSERT_TRUE(PlayTurnOf(0, [&](const DrawRecorder& drawn) {
        for (const DrawCallInfo& c : drawn.Of(hero.spriteSet))
            away += std::abs(c.x - homeX) > 100 ? 1 : 0;
    }));
    EXPECT_EQ(gManHitAct[0], kSampleFireAct) << "the Fire Charm was cast";
    EXPECT_EQ(away, 0) << "draws of the hero away from home";
    EXPECT_LT(gMonRoles[0].MonLife(), life);
    EXPECT_TRUE(HeadlessMessageBoxes().empty()) << HeadlessMessageBoxes().front().text;
}

// Mei uses a Tonic on herself (60 below her maximum), `carried` of them in
// the bag: her life gained, and the frames of her turn she was marked hurt.
void UseTonicOnMei(int carried, int* gained, int* hurt) {
    constexpr uint16_t kTonic = 471;
    AddItem(&gInventory, kTonic, carried, 1);
    ManRole& mei = gManRoles[1];
    ASSERT_EQ(mei.member, 1u);
    mei.baseStats->gauge[0] = int16_t(mei.baseStats->gaugeMax[0] - 60);
    ASSERT_TRUE(SampleCommandTest::Commanding(1));
    SampleCommandTest::Scan(SampleCommandTest::kScanDigit3);
    ASSERT_EQ(fMenu, 4) << "the item list";
    SampleCommandTest::Settle();
    int entry = 0;
    for (int tab = 0; tab < 4 && entry == 0; ++tab) {
        const int32_t cursor = mei.itemCursor;
        for (int n = 1; n <= 99 && entry == 0; ++n) {
            const ItemRecord* item = mei.FindNthItem(uint32_t(gItemTab), n);
            if (item == nullptr) break;
            if (item->id == kTonic) entry = n;
        }
        mei.itemCursor = cursor;
        if (entry == 0) SampleCommandTest::Tap(kKeyRight);
    }
    ASSERT_NE(entry, 0) << "a tab holds the Tonic";
    for (int i = 0; i < 99 && ListEntry(gListTop, gListCursor) != entry; ++i)
        SampleCommandTest::Tap(ListEntry(gListTop, gListCursor) < entry ? kKeyDown : kKeyUp);
    SampleCommandTest::Tap(kKeyConfirm);
    ASSERT_EQ(fMenu, 3) << "its target: the member herself first";
    ASSERT_EQ(MS, 2);
    SampleCommandTest::Tap(kKeyConfirm);
    const int16_t life = mei.baseStats->gauge[0];
    *hurt = 0;
    ASSERT_TRUE(SampleCommandTest::PlayTurnOf(1, [&](const DrawRecorder&) { *hurt += mei.IsHurtMarked() ? 1 : 0; }));
    *gained = mei.baseStats->gauge[0] - life;
    EXPECT_TRUE(HeadlessMessageBoxes().empty()) << HeadlessMessageBoxes().front().text;
}

// A Tonic that Mei uses on herself heals her by its 40 without a hurt: she
// is never marked hurt (the hurt pose with its outline) while the heal's
// act plays on her.
TEST_F(SampleCommandTest, ATonicHealsMeiWithoutAHurt) {
    ASSERT_NO_FATAL_FAILURE(StartWithMei());
    int gained = 0, hurt = 0;
    ASSERT_NO_FATAL_FAILURE(UseTonicOnMei(2, &gained, &hurt));
    EXPECT_EQ(gained, 40);
    EXPECT_EQ(hurt, 0) << "frames Mei was marked hurt";
}

// The last Tonic of the bag heals as the first does: it left the list when
// it was chosen, and its act, and with it the heal, went too.
TEST_F(SampleCommandTest, TheLastTonicHealsAsAnyOther) {
    ASSERT_NO_FATAL_FAILURE(StartWithMei());
    int gained = 0, hurt = 0;
    ASSERT_NO_FATAL_FAILURE(UseTonicOnMei(1, &gained, &hurt));
    EXPECT_EQ(gained, 40);
    EXPECT_EQ(gManHitAct[1], kSampleHerbAct) << "the Tonic's act";
}

// The stat page of a level-up, frame by frame until it turns: every stat
// that rose shows its arrow and its value from the page's first frame; the
// values roll up from the old ones, stat after stat, and by the end every
// stat shows its new value.
TEST_F(SampleStagingTest, TheStatPageRollsEachRisenStatUpFromItsOldValue) {
    ASSERT_NO_FATAL_FAILURE(StartTrainingFight());
    PlayStaging();
    ManRole& hero = gManRoles[0];
    ASSERT_NE(hero.baseStats, nullptr);
    hero.baseStats->experience = 100;  // the sample's level 2
    ApplyLevelUps();
    ASSERT_EQ(gResultPick, 0);
    const MemberStats before = gOldStats, after = *hero.baseStats;
    const int oldValues[7] = {before.gaugeMax[0], before.gaugeMax[1], before.gaugeMax[2], before.stat[0],
                              before.stat[1],     before.stat[2],     before.stat[3]};
    const int newValues[7] = {after.gaugeMax[0], after.gaugeMax[1], after.gaugeMax[2], after.stat[0],
                              after.stat[1],     after.stat[2],     after.stat[3]};
    for (int k = 0; k < 7; ++k) ASSERT_GT(newValues[k], oldValues[k]) << "stat " << k << " rises";
    fMenu = 110;
    gResultTimer = 0;
    int firstRise[7] = {-1, -1, -1, -1, -1, -1, -1}, lastShown[7] = {};
    int pageFrames = 0;
    for (int frame = 0; frame < 1000 && fMenu == 110; ++frame) {
        const std::vector<TextDrawn> texts = FrameTexts();
        // The frames the page stands (it waits for the fight's last messages).
        bool page = false;
        for (const TextDrawn& t : texts) page |= t.left == 216 && t.top == 120;
        if (!page) continue;
        ++pageFrames;
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", stat " << k);
            const int y = 120 + 20 * k;
            bool arrow = false, value = false;
            for (const TextDrawn& t : texts) arrow |= t.left == 310 && t.top == y && t.text == kStatArrow;
            for (const TextDrawn& t : texts) {
                if (t.left != 344 || t.top != y) continue;
                const int shown = std::atoi(t.text.c_str());
                value = true;
                EXPECT_GE(shown, std::max(oldValues[k], lastShown[k])) << "it rolls up from the old value";
                EXPECT_LE(shown, newValues[k]);
                if (shown > oldValues[k] && firstRise[k] < 0) firstRise[k] = frame;
                lastShown[k] = shown;
            }
            EXPECT_TRUE(arrow) << "a risen stat shows its arrow";
            EXPECT_TRUE(value) << "and its value";
            if (pageFrames == 1) {
                EXPECT_EQ(lastShown[k], oldValues[k]) << "the value starts at the old one";
            }
        }
    }
    ASSERT_GT(pageFrames, 0);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lastShown[k], newValues[k]) << "the page turns showing the new value";
        if (k > 0) {
            EXPECT_GT(firstRise[k], firstRise[k - 1]) << "stat after stat";
        }
    }
}
}  // namespace

namespace {

// A lost fight runs talk 99 of the map's script (the shell starts it when
// the fight's script ends lost): the sample's wakes the party at the
// village's east gate, with one window to read.
class SampleLostFightTest : public SampleGameTest {};

TEST_F(SampleLostFightTest, TalkNinetyNineWakesThePartyAtTheEastGate) {
    StartNewGame();
    FinishOpening();
    StartLostFightTalk();
    Frames(2);
    EXPECT_FALSE(TalkIdle());
    int windows = 0;
    for (int frame = 0; frame < 600 && !TalkIdle(); frame += 2) {
        if (gDialogList != nullptr) {
            ++windows;
            Press(kKeyConfirm);
        } else {
            Frames(2);
        }
    }
    ASSERT_TRUE(TalkIdle());
    EXPECT_GE(windows, 1);
    Frames(4);
    EXPECT_EQ(gCurrentMap, 1u);
    EXPECT_EQ(gRole[gPlayerRole].x / 16, 46);
    EXPECT_EQ(gRole[gPlayerRole].y / 16, 12);
    EXPECT_TRUE(HeadlessMessageBoxes().empty()) << HeadlessMessageBoxes().front().text;
}

}  // namespace

namespace {

// The woods' random fight: walking in the woods starts no fight until story
// flag 12 opens the fight area; then walking starts fight 2 with its two
// enemies.
class SampleWoodsFightTest : public SampleGameTest {
protected:
    // Walks right and left in turns for `frames` frames, or until a fight
    // has started.
    static void WalkToAndFro(int frames) {
        for (int frame = 0; frame < frames && gInBattle == 0 && gFightRequest == 0; ++frame) {
            const int key = (frame / 24) % 2 == 0 ? kKeyRight : kKeyLeft;
            if (frame % 24 == 0) Key(key, true);
            Frames(1);
            if (frame % 24 == 23) Key(key, false);
        }
        Key(kKeyRight, false);
        Key(kKeyLeft, false);
    }
};

TEST_F(SampleWoodsFightTest, TheStoryFlagOpensTheWoodsFight) {
    StartNewGame();
    FinishOpening();
    SetFlag(300);  // the elder has asked: the east gate leads to the woods
    StartStoryTalk(140, uint16_t(gMapScriptGuid));
    for (int frame = 0; frame < 300 && !(gCurrentMap == 2 && TalkIdle()); ++frame) Frames(1);
    ASSERT_EQ(gCurrentMap, 2u);
    InitRandom(12);
    WalkToAndFro(600);
    EXPECT_EQ(gInBattle, 0u) << "no fight before the flag";
    EXPECT_EQ(gFightRequest, 0u);

    SetFlag(12);
    WalkToAndFro(3000);
    for (int frame = 0; frame < 5 && gInBattle == 0; ++frame) Frames(1);
    ASSERT_EQ(gInBattle, 1u) << "walking in the woods starts a fight";
    EXPECT_EQ(gSceneNo, 2);
    EXPECT_EQ(gBattleMonCount, 2u);
    EXPECT_TRUE(FigScriptState().staged);
}

}  // namespace
