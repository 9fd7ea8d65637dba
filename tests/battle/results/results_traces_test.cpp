// What the result pages tell when their art or the level table fails them:
// the window act that cannot be played once per battle (the boxes' grounds
// still drawn, the texts still shown), and a missing level record once per
// member.
#include <string>
#include <vector>

#include "battle/results/battle_results.h"
#include "battle/results/results_texts.h"
#include "battle/turn/turn_state.h"
#include "draw/widgets.h"
#include "platform/headless/headless.h"
#include "tests/battle/hud/hud_film_fixture.h"

namespace hud_film {
namespace {

class ResultsWithoutWindow : public HudFilmTest {
protected:
    void AddArt(std::vector<TswEntryData>& pictures, std::vector<PackEntryData>& acts) override {
        HudFilmTest::AddArt(pictures, acts);
        std::erase_if(acts, [](const PackEntryData& a) { return a.index == 110; });
    }
    static int Told() {
        int n = 0;
        for (const std::string& t : HeadlessTraces())
            n += t.find("results: the window act 9110 cannot be played") != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(ResultsWithoutWindow, TheBoxesGroundsAndTextsStayAndTheFailureIsToldOnce) {
    ResetBattleResults();
    std::vector<Shot> shots;
    for (int f = 0; f < 12; ++f) shots.push_back(Frame(ShowDefeat));
    EXPECT_EQ(Told(), 1);
    EXPECT_TRUE(shots.back().calls.empty());
    EXPECT_EQ(shots.back().texts, (std::vector<Drawn>{{kDefeatTitle, 260, 180}, {kDefeatText, 254, 216}}));
    // The title box's ground: an eighth of the ground under it, tinted blue.
    Fill(kGround);
    FillMenuRect(200, 172, 240, 32, 0, 0, 0, kFillEighth);
    FillMenuRect(200, 172, 240, 32, -8, -8, 10, kFillAdd);
    FillMenuRect(200, 208, 240, 36, 0, 0, 0, kFillEighth);
    FillMenuRect(200, 208, 240, 36, -8, -8, 10, kFillAdd);
    std::vector<uint16_t> want;
    for (int x : {199, 200, 300, 439, 440})
        for (int y : {171, 172, 190, 203, 204, 207, 208, 230, 243, 244}) want.push_back(At(x, y));
    Fill(kGround);
    ShowDefeat();
    std::vector<uint16_t> got;
    for (int x : {199, 200, 300, 439, 440})
        for (int y : {171, 172, 190, 203, 204, 207, 208, 230, 243, 244}) got.push_back(At(x, y));
    EXPECT_EQ(got, want);
    EXPECT_EQ(Told(), 1);
    // A new battle tells it again.
    ResetBattleResults();
    ShowDefeat();
    EXPECT_EQ(Told(), 2);
}

}  // namespace
}  // namespace hud_film
