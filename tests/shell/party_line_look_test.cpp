// The hero and his companion on the map, as the map's rules draw them: the
// renderer walks the rows from the top down and, inside a row, its bucket
// from first to last; a companion takes the player's cell when the game is
// saved, and inside one bucket the roles run in descending GUID order, so
// the player (GUID 1) comes last. After a load Mei stands on the hero's cell
// and is drawn first, under him, until he walks; walking north she follows a
// row below him, is drawn after him and stands in front of his legs, as a
// figure nearer the viewer does.
#include "sample_game.h"

#include <algorithm>

#include "menu/save/save_state.h"
#include "tools/sample_art.h"
#include "world/map/draw_order.h"
#include "world/map/map_render.h"
#include "world/role/role_def.h"
#include "world/role/role_record.h"

namespace {

constexpr uint16_t kMeiGuid = 11;
constexpr uint16_t kMeiColour = ArtRgb(28, 8, 18);  // her figure's body (roles.txt, figure 2)

class PartyLineLookTest : public SampleGameTest {
protected:
    // The GUIDs of the bucket of `row` (plane 0) in drawing order.
    static std::vector<uint16_t> Bucket(int row) {
        std::vector<uint16_t> guids;
        for (RoleRecord* r = DrawOrderBucket(0, row); r != nullptr; r = r->drawNext) guids.push_back(r->guid);
        return guids;
    }
    static bool OnCell(const RoleRecord& r) { return r.x % 16 == 0 && r.y % 16 == 0; }
};

TEST_F(PartyLineLookTest, TheCompanionIsUnderTheHeroOnHisCellAndInFrontOfHimARowBelow) {
    StartNewGame();
    FinishOpening();
    PlayStoryTalk(110, 10);  // the elder's errand
    PlayStoryTalk(120, 11);  // Mei joins
    ASSERT_EQ(gPartyCount, 2u);
    ASSERT_TRUE(WriteSaveSlot(0).ok);
    ASSERT_TRUE(ReadSaveSlot(0).ok);
    Frames(3);
    uint32_t mei = 0;
    ASSERT_TRUE(FindRole(kMeiGuid, &mei));
    const RoleRecord& hero = gRole[gPlayerRole];
    ASSERT_EQ(gRole[mei].x, hero.x);
    ASSERT_EQ(gRole[mei].y, hero.y) << "a load puts the companion on the player's cell";
    const int row = hero.y / 16;
    EXPECT_EQ(Bucket(row), (std::vector<uint16_t>{kMeiGuid, 1})) << "the player last in his bucket";
    const int heroShown = PresentedCount(0, 0, 640, 480, kArtHeroColour);
    EXPECT_GT(heroShown, 100);
    EXPECT_EQ(PresentedCount(0, 0, 640, 480, kMeiColour), 0) << "Mei under the hero";

    // North until both stand on cells again, Mei behind him.
    Key(kKeyUp, true);
    for (int frame = 0; frame < 200 && hero.y > (row - 3) * 16; ++frame) Frames(1);
    Key(kKeyUp, false);
    for (int frame = 0; frame < 200 && !(OnCell(hero) && OnCell(gRole[mei]) && gRole[mei].y == hero.y + 16); ++frame)
        Frames(1);
    Frames(2);
    ASSERT_EQ(gRole[mei].x, hero.x);
    ASSERT_EQ(gRole[mei].y, hero.y + 16) << "Mei a cell behind him";
    const auto holds = [](const std::vector<uint16_t>& bucket, uint16_t guid) {
        return std::find(bucket.begin(), bucket.end(), guid) != bucket.end();
    };
    EXPECT_TRUE(holds(Bucket(hero.y / 16), 1));
    EXPECT_TRUE(holds(Bucket(hero.y / 16 + 1), kMeiGuid)) << "her row after his: drawn after him";
    EXPECT_GT(PresentedCount(0, 0, 640, 480, kMeiColour), 100) << "Mei in front";
    const int heroNow = PresentedCount(0, 0, 640, 480, kArtHeroColour);
    EXPECT_GT(heroNow, 0) << "his upper body shows";
    EXPECT_LT(heroNow, heroShown) << "his legs behind her";
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

} // namespace
