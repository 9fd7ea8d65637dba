// The result pages filmed frame by frame: each frame's lower-box height, the
// page's busy and ready marks and a digest of the whole screen (the boxes'
// darkened and tinted grounds, their frames, the texts in their colours),
// from the first frame until the lower box stands open.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/results/battle_results.h"
#include "battle/results/results_texts.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/hud/hud_film_fixture.h"
#include "world/org/obj_tables.h"
#include "world/talk_state.h"

namespace hud_film {
namespace {

// One filmed frame: the lower-box height, the busy and ready marks as ints, and the screen digest;
// the defaulted == lets EXPECT_EQ compare whole films row by row.
struct Row {
    int height, busy, ready;
    uint64_t screen;
    bool operator==(const Row&) const = default;
};
// GoogleTest calls this to print a Row in failure messages, in the same brace form as the tables
// below, so a differing row reads like a table entry.
void PrintTo(const Row& r, std::ostream* os) {
    char s[96];
    std::snprintf(s, sizeof s, "{%d, %d, %d, 0x%016llxull}", r.height, r.busy, r.ready, (unsigned long long)r.screen);
    *os << s;
}

class ResultFilms : public HudFilmTest {
protected:
    // The page setters write these globals, so they are cleared before the base teardown;
    // otherwise a role name or stats pointer from one page would carry into the next parameter.
    void TearDown() override {
        gManRoles[0].name = nullptr;
        gManRoles[0].baseStats = nullptr;
        gLearnedName[0] = 0;
        gTalkVar[0] = 0;
        HudFilmTest::TearDown();
    }
    // Films `show` for as many frames as `want` has rows.
    static void Film(const std::function<void()>& show, const std::vector<Row>& want) {
        std::vector<Row> got;
        // An empty `want` still films 12 frames, so the failure message shows what was drawn. Each
        // row reads the globals after its frame, so it holds the state that frame left.
        for (size_t f = 0; f < (want.empty() ? 12 : want.size()); ++f) {
            const Shot s = Frame(show);
            got.push_back({gResultHeight, int(gResults.busy), int(gResults.ready), s.screen});
        }
        EXPECT_EQ(got, want);
    }
    // A page's film: the frames while the lower box opens, then the open
    // box held for two frames.
    static std::vector<Row> Opening(std::vector<Row> rising, Row open) {
        rising.push_back(open);
        rising.push_back(open);
        return rising;
    }
};

void Named(const char* name) {
    // A static buffer keeps the name alive after the call; snprintf cuts names past 15 bytes, and
    // each call overwrites the last.
    static char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    gManRoles[0].name = buffer;
}

// A page's film: what stands before it, the page, the frames while its
// lower box opens, and the open box.
struct PageFilm {
    const char* name;
    // Runs once before filming to put the page's inputs in place.
    void (*set)();
    // Draws one frame of the page; Film calls it once per row.
    void (*show)();
    // Rows with busy 1 and ready 0, while the lower box grows.
    std::vector<Row> rising;
    // The row once the box stands open, busy 0 and ready 1; it is expected twice.
    Row open;
};

// Both talisman pages share these rising rows, digests included, and differ only in their open
// row. Heights climb by 7, 5, 3, 2, 1, 1, 1 and ease toward the open height of 32.
const std::vector<Row> kTalismanRise = {
    {10, 1, 0, 0xbf8289d3c97554b9ull},
    {17, 1, 0, 0x3b38d8367c527b23ull},
    {22, 1, 0, 0xcb456e431acbd479ull},
    {25, 1, 0, 0xed188ff13b0fe7a3ull},
    {27, 1, 0, 0x4152f4432638c183ull},
    {28, 1, 0, 0xf7f1c9cf4ef3d9d9ull},
    {29, 1, 0, 0xfc9465301a888a63ull},
    {30, 1, 0, 0xced4941bea1a2cf9ull},
};
// Shared by the one- and two-growth treasure pages, rising from 13 toward an open height of 40.
const std::vector<Row> kTreasureRise = {
    {13, 1, 0, 0xba1e03280e0799e9ull},
    {22, 1, 0, 0x1c192f12bfbc4883ull},
    {28, 1, 0, 0x2c1bdc54d9095563ull},
    {32, 1, 0, 0x51b2c60110c320a3ull},
    {34, 1, 0, 0x09c9c34f97df6743ull},
    {36, 1, 0, 0xf7fa2f4091d966e3ull},
    {37, 1, 0, 0x49358e5201027e69ull},
    {38, 1, 0, 0xd59951d11b4edf83ull},
};
// Shared by the new-arts and new-skills pages, rising from 10 toward an open height of 30.
const std::vector<Row> kLearnedRise = {
    {10, 1, 0, 0xa51db535c926a77bull},
    {16, 1, 0, 0x374315cb7c30931bull},
    {20, 1, 0, 0x74ab531dda1e19bbull},
    {23, 1, 0, 0x3352774727ca65b1ull},
    {25, 1, 0, 0x6dd12f025000d901ull},
    {26, 1, 0, 0x0d11f13d9290ec8bull},
    {27, 1, 0, 0x14f7164232cd7611ull},
    {28, 1, 0, 0xe45311fbf1ee3dfbull},
};

// Each entry is one parameter of the suite below, and its name becomes the test name.
const PageFilm kPageFilms[] = {
    {"TheVictoryPage",
     [] {
         gRewardExp = 1234;
         gRewardSilver = 56;
         gRewardTreasure = 7;
         fMenu = 100;
     },
     BattleResults,
     {
         {36, 1, 0, 0x270504651a1c0d59ull},
         {54, 1, 0, 0x3ceda23fc7dfa479ull},
         {63, 1, 0, 0xb3b292d6599de743ull},
         {67, 1, 0, 0x8f8587d166312003ull},
         {69, 1, 0, 0x9ffd0c293c3e7fe3ull},
         {70, 1, 0, 0xabaa13c2bdb15379ull},
         {71, 1, 0, 0x6395be1b88e5a5c3ull},
     },
     {72, 0, 1, 0xf98a720ef474eba9ull}},
    {"TheLevelUpPage",
     [] {
         // Points the role's stats at member 0 with level 9, and names it so the page has text to
         // draw.
         MemberStats& st = gMemberStats[0];
         st.level = 9;
         gManRoles[0].baseStats = &st;
         Named("AB");
         gResultPick = 0;
     },
     ShowLevelUp,
     {
         {10, 1, 0, 0xa8c0fdcba2dbaa49ull},
         {17, 1, 0, 0x44a66bf388fed4d3ull},
         {22, 1, 0, 0x6da95c9d855d2e89ull},
         {25, 1, 0, 0x19f6104bc7eebc53ull},
         {27, 1, 0, 0x58a6d46b404dee73ull},
         {28, 1, 0, 0xebdd118805650729ull},
         {29, 1, 0, 0xfb81e16d90008f93ull},
         {30, 1, 0, 0x759ec9ea9ea77a09ull},
     },
     {32, 0, 1, 0xcfcf78a3ae2a2059ull}},
    {"TheSpoilsPage",
     [] {
         // Two kinds of spoils; their longer box takes nine rising frames, from 16 to 46, before
         // opening at 48.
         gSpoilCount = 2;
         std::strcpy(gResults.spoilNames[0], "AXE");
         std::strcpy(gResults.spoilNames[1], "BOW");
         gSpoilCounts[0] = 3;
         gSpoilCounts[1] = 12;
     },
     ShowSpoils,
     {
         {16, 1, 0, 0x17b11cdfd34d08fbull},
         {26, 1, 0, 0xf9a5ddc76ff2a09bull},
         {33, 1, 0, 0xaca9138acb9e1a21ull},
         {38, 1, 0, 0x3acbe32a6df4a45bull},
         {41, 1, 0, 0x5f30087e7c23aea1ull},
         {43, 1, 0, 0x0ae9c1727b7ee381ull},
         {44, 1, 0, 0xc287b4412f9635bbull},
         {45, 1, 0, 0x913008e6fc6e3361ull},
         {46, 1, 0, 0x2e1bbbbf13dbc4dbull},
     },
     {48, 0, 1, 0x930d857759480d3bull}},
    {"TheDefeatPage",
     [] {},
     ShowDefeat,
     {
         {12, 1, 0, 0x55d493189f2ba459ull},
         {20, 1, 0, 0x701b8f429a3a10d9ull},
         {25, 1, 0, 0x1808fb5ae35eb123ull},
         {28, 1, 0, 0x6301cdeca8bb4b59ull},
         {30, 1, 0, 0x4cf5b2c54f3bb279ull},
         {32, 1, 0, 0x7c657e417ce2b399ull},
         {33, 1, 0, 0x33efcfbc56341da3ull},
         {34, 1, 0, 0xe703608d4b50d9b9ull},
     },
     {36, 0, 1, 0x1d6827dd62a8b509ull}},
    {"TheTalismanPageWithATalismanMade",
     [] {
         // A made talisman needs its name set, while the page with none made only clears the flag.
         gTalismanMade = 1;
         std::strcpy(gResults.talismanName, "TAL");
     },
     ShowTalismanResult, kTalismanRise, {32, 0, 1, 0xc5c41cdd889abfd9ull}},
    {"TheTalismanPageWithNoneMade", [] { gTalismanMade = 0; }, ShowTalismanResult, kTalismanRise,
     {32, 0, 1, 0x0c861374df1dd689ull}},
    {"TheTreasurePageOfOneGrowth",
     [] {
         gResultPick = 0;
         std::strcpy(gResults.learnedName, "RING");
     },
     ShowTreasureGrowth, kTreasureRise, {40, 0, 1, 0x073e72612fb03011ull}},
    {"TheTreasurePageOfTwoGrowths",
     [] {
         gResultPick = 0;
         std::strcpy(gResults.learnedName, "RING");
         std::strcpy(gResults.secondName, "CROWN");
     },
     ShowTreasureGrowth, kTreasureRise, {40, 0, 1, 0xe1465cc8e904017bull}},
    {"TheNewArtsPage",
     [] {
         Named("AB");
         gResultPick = 0;
         std::strcpy(gLearnedName, "FIRE");
     },
     ShowNewArts, kLearnedRise, {30, 0, 1, 0xdc77d39a9f556f6bull}},
    {"TheNewSkillsPage",
     [] {
         Named("AB");
         gResultPick = 0;
         std::strcpy(gResults.learnedName, "CUT");
     },
     ShowNewSkills, kLearnedRise, {30, 0, 1, 0xa4549d7b0da1b730ull}},
};

// Mixes the filming fixture with GoogleTest's parameter interface, so each PageFilm runs as its
// own test.
class ResultPageFilm : public ResultFilms, public ::testing::WithParamInterface<PageFilm> {};

TEST_P(ResultPageFilm, OpensItsLowerBox) {
    const PageFilm& p = GetParam();
    // Runs before Film, because the first frame already reads the page's inputs.
    p.set();
    Film(p.show, Opening(p.rising, p.open));
}

// GoogleTest test names may hold only letters, digits and underscores, which the names in
// kPageFilms keep.
INSTANTIATE_TEST_SUITE_P(Pages, ResultPageFilm, ::testing::ValuesIn(kPageFilms),
                         [](const ::testing::TestParamInfo<PageFilm>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hud_film
