// The result pages' numbers at their bounds: the experience a level asks
// for (one short, exactly, more), the level cap (one below, at, above), the
// rolls the stat page gets from a level-up (rises and falls), the rewards
// booked near their 32-bit and 16-bit tops, the technique points by the
// number of enemies, and the points a technique asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/settings.h"
#include "battle/battle_services.h"
#include "battle/hud/hud_state.h"
#include "battle/results/battle_results.h"
#include "battle/turn/turn_state.h"
#include "media/sound_bank.h"
#include "platform/headless/headless.h"
#include "tests/battle/results/results_fixture.h"
#include "platform/headless/headless_media.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/snd_writer.h"
#include "tools/obj_db_writer.h"
#include "world/org/count_list.h"
#include "world/party/item_list.h"
#include "world/talk_state.h"

namespace {

constexpr uint16_t kFirstTechnique = 50, kSecondTechnique = 51;

class ResultBounds : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        Table({{kFirstTechnique, Technique("Slash", kSecondTechnique, 3)},
               {kSecondTechnique, Technique("Cleave", kSecondTechnique, 0)}});
        // Member 1's levels 1..4: the next level's experience, the gauges
        // and the first four stats (the life falls at level 3, the spirit at
        // level 4).
        gObjFiles.level = BuildLevelDat({{{1, 1}, Level(100, {100, 50, 40}, {10, 20, 30, 40})},
                                         {{1, 2}, Level(250, {140, 53, 40}, {12, 20, 37, 41})},
                                         {{1, 3}, Level(500, {120, 60, 45}, {11, 25, 37, 50})},
                                         {{1, 4}, Level(1000, {130, 40, 45}, {15, 25, 40, 50})}});
        gObjFiles.levelOpen = true;
        gTalkVar[0] = 0;
    }
    void TearDown() override {
        gTalkVar[0] = 0;
        ResultsFixture::TearDown();
    }
    static std::vector<uint8_t> Level(uint32_t next, std::vector<int16_t> gauges, std::vector<uint16_t> stats) {
        LevelSpec s{};
        for (int g = 0; g < 3; ++g) s.gaugeMax[g] = gauges[size_t(g)];
        for (int k = 0; k < 4; ++k) s.stat[k] = stats[size_t(k)];
        s.nextExperience = next;
        return LevelRecordBytes(s);
    }
};

// A level is reached with exactly the experience its record asks for, not
// one less; a member at the cap (or above it) stays.
TEST_F(ResultBounds, ALevelNeedsItsExperienceAndStaysBelowTheCap) {
    struct Case {
        int level;
        uint32_t experience;
        uint16_t cap;
        int pick;  // -1: no level-up
    };
    const Case cases[] = {
        {1, 99, 60, -1}, {1, 100, 60, 0},  {1, 101, 60, 0},  {2, 249, 60, -1}, {2, 250, 60, 0},
        {1, 100, 1, -1}, {1, 100, 2, 0},   {2, 250, 2, -1},  {2, 250, 3, 0},   {3, 500, 2, -1},
        {4, 5000, 60, -1},  // no record for level 5: no level-up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " exp " << c.experience << " cap " << c.cap);
        ResetBattleResults();
        gLevelCap = c.cap;
        ManRole& r = Hero(c.level, c.experience);
        SoundRecorder heard;
        ApplyLevelUps();
        EXPECT_EQ(int(gResultPick), c.pick < 0 ? int(kNoPick) : c.pick);
        EXPECT_EQ(r.baseStats->level, c.pick < 0 ? c.level : c.level + 1);
        EXPECT_EQ(gResults.levelUpMark, c.pick < 0 ? 0u : 1u);
        EXPECT_EQ(heard.Count(299), c.pick < 0 ? 0 : 1);
        EXPECT_EQ(r.baseStats->experience, c.experience);
    }
}

// A level-up keeps the stats from before for the stat page and gives each
// of the seven shown stats (three gauges, four stats) a roll of its rise;
// a fall rolls nothing, and the last two rolls are always 0.
TEST_F(ResultBounds, ALevelUpRollsEachRiseAndNoFall) {
    struct Case {
        int level;
        uint16_t rolls[9];
        int16_t gaugeMax[3];
        uint16_t stat[4];
        uint32_t next;
    };
    // From 500 / 100 / 100 and 50 / 50 / 50 / 50 (the member's own).
    const Case cases[] = {
        {1, {40, 3, 0, 2, 0, 7, 1, 0, 0}, {540, 103, 100}, {52, 50, 57, 51}, 250},
        {2, {0, 7, 5, 0, 5, 0, 9, 0, 0}, {480, 107, 105}, {49, 55, 50, 59}, 500},
        {3, {10, 0, 0, 4, 0, 3, 0, 0, 0}, {510, 80, 100}, {54, 50, 53, 50}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ResetBattleResults();
        ManRole& r = Hero(c.level, 100000);
        MemberStats& s = *r.baseStats;
        for (int k = 0; k < 4; ++k) s.stat[k] = 50;
        s.stat[7] = 9;
        const MemberStats before = s;
        for (uint16_t& roll : gStatRoll) roll = 77;
        ApplyLevelUps();
        ASSERT_EQ(gResultPick, 0);
        EXPECT_EQ(std::vector<uint16_t>(gStatRoll, gStatRoll + 9), std::vector<uint16_t>(c.rolls, c.rolls + 9));
        EXPECT_EQ(std::memcmp(&gOldStats, &before, sizeof before), 0);
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(s.gaugeMax[g], c.gaugeMax[g]) << g;
            EXPECT_EQ(s.gauge[g], c.gaugeMax[g]) << g;
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(s.stat[k], c.stat[k]) << k;
        EXPECT_EQ(s.stat[7], 9);
        EXPECT_EQ(s.nextExperience, c.next);
        EXPECT_EQ(s.level, c.level + 1);
    }
}

// Levels given outright: up to the level asked or the cap, whichever is
// lower, each adding the experience between its records; slots outside the
// party or without a member change nothing.
TEST_F(ResultBounds, LevelsGivenOutrightStopAtTheCapAndAddTheirExperience) {
    struct Case {
        int slot, toLevel;
        uint16_t cap;
        int level;
        uint32_t experience;
    };
    const Case cases[] = {
        {0, 1, 60, 1, 7},   {0, 2, 60, 2, 157}, {0, 3, 60, 3, 407},  {0, 4, 60, 4, 907},
        {0, 9, 60, 4, 907}, {0, 4, 3, 3, 407},  {0, 4, 2, 2, 157},  {-1, 4, 60, 1, 7},
        {10, 4, 60, 1, 7},  {1, 4, 60, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " to " << c.toLevel << " cap " << c.cap);
        ResetBattleResults();
        gLevelCap = c.cap;
        ManRole& r = Hero(1, 7);
        ApplyLevelUpsTo(c.slot, c.toLevel);
        EXPECT_EQ(r.baseStats->level, c.level);
        EXPECT_EQ(r.baseStats->experience, c.experience);
    }
}

// The booking near the tops: experience and silver stop at 2^32 - 1, the
// bonus is a whole percentage of the experience (rounded down), the
// treasures grow by at most 65535 at once.
TEST_F(ResultBounds, TheBookingStopsAtItsTops) {
    struct Case {
        uint32_t own, exp;
        uint16_t bonus;
        uint32_t silver, purse;
        uint16_t factor;
        uint32_t wantOwn, wantPurse;
    };
    const Case cases[] = {
        {5, 99, 1, 10, 0, 0, 5 + 99, 10},
        {5, 100, 1, 10, 0, 1, 5 + 101, 10},
        {5, 199, 1, 10, 0, 2, 5 + 200, 20},
        {0xFFFFFFF0u, 0xF, 0, 0xFFFFFFF0u, 0xF, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xFFFFFFF0u, 0x10, 0, 0xFFFFFFF0u, 0x10, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xFFFFFFF0u, 0xFFFFFFFFu, 0, 0x80000000u, 0, 2, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {1, 0x7FFFFFFFu, 0, 0x7FFFFFFFu, 0, 2, 0x80000000u, 0xFFFFFFFEu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.own << " + " << c.exp);
        ResetBattleResults();
        ManRole& r = Hero(1, c.own);
        gRewardExp = c.exp;
        gExpBonus = c.bonus;
        gRewardSilver = c.silver;
        gSilverFactor = c.factor;
        gTalkVar[0] = c.purse;
        Book();
        EXPECT_EQ(r.baseStats->experience, c.wantOwn);
        EXPECT_EQ(gTalkVar[0], c.wantPurse);
    }
}

// Technique points: one a victory, two against three enemies or more; none
// without a next technique or with only its learned mark.
TEST_F(ResultBounds, TechniquePointsByTheNumberOfEnemies) {
    struct Case {
        uint32_t enemies, next;
        uint32_t points;
    };
    const Case cases[] = {
        {0, kSecondTechnique, 5},  {1, kSecondTechnique, 5},  {2, kSecondTechnique, 5},
        {3, kSecondTechnique, 6},  {4, kSecondTechnique, 6},  {3, kNoTechnique, 4},
        {3, kTechniqueLearned, 4}, {3, kTechniqueLearned | kSecondTechnique, 6}, {2, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enemies << " enemies, next " << c.next);
        ResetBattleResults();
        Hero(1, 0);
        gMemberBattle[0] = MemberBattleRecord{0, 4, 9, c.next};
        gBattleMonCount = c.enemies;
        Book();
        EXPECT_EQ(gMemberBattle[0].techniquePoints, c.points);
        EXPECT_EQ(gMemberBattle[0].nextTechnique, c.next);
        EXPECT_EQ(gMemberBattle[0].pointsNeeded, 9u);
    }
    // The points stop at 2^32 - 1.
    ResetBattleResults();
    gMemberBattle[0] = MemberBattleRecord{0, 0xFFFFFFFFu, 9, kSecondTechnique};
    gBattleMonCount = 3;
    Book();
    EXPECT_EQ(gMemberBattle[0].techniquePoints, 0xFFFFFFFFu);
}

// A technique is learned once its points reach what it asks for (at least
// one), and the record then asks for its follow-up's points, marked known.
TEST_F(ResultBounds, ATechniqueIsLearnedAtItsPoints) {
    struct Case {
        uint32_t points, needed, next;
        bool learned;
        uint32_t wantPoints, wantNeeded, wantNext;
    };
    const uint32_t first = kFirstTechnique | kTechniqueLearned, second = kSecondTechnique | kTechniqueLearned;
    const Case cases[] = {
        {2, 3, first, false, 2, 3, first},
        {3, 3, first, true, 0, 3, second},
        {4, 3, first, true, 0, 3, second},
        {0, 0, first, false, 0, 0, first},
        {1, 0, first, true, 0, 3, second},
        {1, 1, second, true, 0, 0, kNoTechnique},  // its own follow-up: the last
        {0, 0, kNoTechnique, false, 0, 0, kNoTechnique},
        {3, 3, kFirstTechnique, true, 0, 3, second},  // unmarked, with no technique known: itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " of " << c.needed << ", next " << c.next);
        ResetBattleResults();
        FreeItemLists();
        Hero(1, 0);
        gMemberBattle[0] = MemberBattleRecord{0, c.points, c.needed, c.next};
        CollectNewSkills();
        EXPECT_EQ(int(gResultPick), c.learned ? 0 : int(kNoPick));
        EXPECT_EQ(gNewThing, c.learned ? 1 : 0);
        EXPECT_EQ(gMemberBattle[0].techniquePoints, c.wantPoints);
        EXPECT_EQ(gMemberBattle[0].pointsNeeded, c.wantNeeded);
        EXPECT_EQ(gMemberBattle[0].nextTechnique, c.wantNext);
        const uint16_t id = uint16_t(c.next & 0xFFFF);
        EXPECT_EQ(FindItem(gMagicLists[0], id) != nullptr, c.learned);
        if (c.learned) EXPECT_STREQ(gResults.learnedName, id == kFirstTechnique ? "Slash" : "Cleave");
    }
    // Unmarked with the first technique known: its follow-up is next, with
    // the points the known one names.
    ResetBattleResults();
    FreeItemLists();
    Hero(1, 0);
    AppendItemNode(&gMagicLists[0], NewItemNode(kFirstTechnique));
    gMemberBattle[0] = MemberBattleRecord{0, 2, 0, 7};
    CollectNewSkills();
    EXPECT_EQ(int(gResultPick), int(kNoPick));
    EXPECT_EQ(gMemberBattle[0].nextTechnique, kSecondTechnique | kTechniqueLearned);
    EXPECT_EQ(gMemberBattle[0].pointsNeeded, 3u);
    gMemberBattle[0].techniquePoints = 3;
    CollectNewSkills();
    EXPECT_EQ(gResultPick, 0);
    EXPECT_STREQ(gResults.learnedName, "Cleave");
    EXPECT_EQ(gMemberBattle[0].nextTechnique, kNoTechnique);
    EXPECT_NE(FindItem(gMagicLists[0], kSecondTechnique), nullptr);
}

}  // namespace

namespace {

// The victory's first state: a retreat and the automatic attack end, the
// result mark is set, every highlight goes; it leads to the victory page
// only with every enemy out or beaten (or the fight ended by force, or the
// rewards booked already), else the fight goes on with time running.
TEST_F(ResultBounds, TheVictoryStateChecksTheEnemiesAndClearsTheMarks) {
    struct Case {
        const char* what;
        int standing;  // -1: none; else the enemy left standing
        uint32_t forceEnd;
        uint8_t booked;
        bool victory;
    };
    const Case cases[] = {
        {"all out", -1, 0, 0, true},
        {"the first standing", 0, 0, 0, false},
        {"the last standing", 2, 0, 0, false},
        {"ended by force", 1, 1, 0, true},
        {"force 2", 1, 2, 0, false},
        {"booked", 1, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleResults();
        ManRole& hero = Hero(1, 0);
        ManRole& other = Member(1, 1);
        hero.highlight = other.highlight = 1;
        for (int i = 0; i < 3; ++i) {
            MonRole& e = gMonRoles[i];
            e.highlight = 1;
            e.out = i != c.standing ? 1 : 0;
        }
        gBattleMonCount = 3;
        gRetreatState = 0x4000;
        gAutoAttack = 1;
        gForceEnd = c.forceEnd;
        gResults.booked = c.booked;
        gResultTimer = 5;
        gResultHeight = 9;
        gResults.busy = gResults.ready = 1;
        Stop = mStop = 1;
        fMenu = 99;
        BattleResults();
        EXPECT_EQ(gRetreatState, 0);
        EXPECT_EQ(gAutoAttack, 0);
        EXPECT_EQ(gResults.resultMark, 1u);
        if (c.forceEnd != 1 && !c.booked)
            for (int i = 0; i < 3; ++i) EXPECT_EQ(gMonRoles[i].highlight, 0) << i;
        if (c.victory) {
            EXPECT_EQ(fMenu, 100);
            EXPECT_EQ(gResultTimer, 0);
            EXPECT_EQ(gResultHeight, 0);
            EXPECT_EQ(gResults.busy, 0u);
            EXPECT_EQ(gResults.ready, 0u);
            EXPECT_EQ(hero.highlight, 0);
            EXPECT_EQ(other.highlight, 0);
            EXPECT_EQ(Stop, 1);
        } else {
            EXPECT_EQ(fMenu, 0);
            EXPECT_EQ(Stop, 0);
            EXPECT_EQ(mStop, 0u);
            EXPECT_EQ(hero.highlight, 1);
            EXPECT_EQ(gResultTimer, 5);
        }
    }
}

// The victory page stops time and the turn; asked to end quickly, it books
// nothing and leaves on its twentieth frame.
TEST_F(ResultBounds, TheVictoryPageHoldsTheFightOrEndsQuickly) {
    ManRole& hero = Hero(1, 0);
    gRewardExp = 40;
    gManActing = 3;
    SEL = 21;
    Stop = mStop = GetCom = 0;
    Book();
    EXPECT_EQ(gManActing, 0);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(mStop, 1u);
    EXPECT_EQ(GetCom, 1);
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(gResultTimer, 1);
    EXPECT_EQ(hero.baseStats->experience, 40u);

    ResetBattleResults();
    hero.baseStats->experience = 0;
    gResults.quickEnd = 1;
    gLeaveBattle = 0;
    SEL = 21;
    fMenu = 100;
    for (int f = 1; f < 20; ++f) BattleResults();
    EXPECT_EQ(gLeaveBattle, 0u);
    EXPECT_EQ(gResultTimer, 19);
    BattleResults();
    EXPECT_EQ(gLeaveBattle, 1u);
    EXPECT_EQ(gResults.booked, 0u);
    EXPECT_EQ(hero.baseStats->experience, 0u);
    EXPECT_EQ(SEL, 21);
}

}  // namespace

namespace {

// A level the table lacks stops that member's level-ups with one trace per
// member, however often it is asked; another member's is told too.
TEST_F(ResultBounds, AMissingLevelIsToldOncePerMember) {
    auto told = [](int member) {
        int n = 0;
        const std::string want = "results: the level table has no record for member " + std::to_string(member);
        for (const std::string& t : HeadlessTraces()) n += t.find(want) != std::string::npos ? 1 : 0;
        return n;
    };
    ManRole& hero = Hero(4, 100000);
    ManRole& other = Member(1, 1);
    other.baseStats->level = 1;
    other.baseStats->experience = 100000;
    for (int k = 0; k < 3; ++k) ApplyLevelUps();
    EXPECT_EQ(told(1), 1);
    EXPECT_EQ(told(2), 1);
    EXPECT_EQ(gResults.levelTraced, 3u);
    EXPECT_EQ(hero.baseStats->level, 4);
    EXPECT_EQ(other.baseStats->level, 1);
    EXPECT_EQ(int(gResultPick), int(kNoPick));
    ApplyLevelUpsTo(0, 9);
    EXPECT_EQ(told(1), 1);
    ResetBattleResults();
    ApplyLevelUpsTo(0, 9);
    EXPECT_EQ(told(1), 2);
}

}  // namespace

namespace {

// A level-up silences the victory jingle under its own sound (299).
TEST_F(ResultBounds, ALevelUpSilencesTheJingle) {
    TempFolder folder{"results_level_sounds"};
    const std::vector<uint8_t> tone = BuildWaveFile(ToneSamples(440, 500, 22050, 2, 12000), 22050, 2);
    ASSERT_TRUE(WriteBytesToFile((folder / "all.snd").c_str(),
                                 BuildSoundPack({{299, tone, kSoundKindWholeFile}, {300, tone, kSoundKindWholeFile}})));
    ASSERT_TRUE(gSoundBank.OpenSound(folder.Path().c_str())) << gSoundBank.LastError();
    Hero(1, 0);
    gRewardExp = 100;
    Book();
    ASSERT_GE(gSoundBank.VoiceOf(300), 0);
    ApplyLevelUps();
    ASSERT_EQ(gResultPick, 0);
    EXPECT_EQ(gSoundBank.VoiceOf(300), -1);
    EXPECT_GE(gSoundBank.VoiceOf(299), 0);
    EXPECT_EQ(gSoundBank.BusyCount(), 1);
    ResetSoundBank();
    HeadlessAudioReset();
}

}  // namespace
