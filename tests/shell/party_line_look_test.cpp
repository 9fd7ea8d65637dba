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
#include "draw/rle.h"
#include "tests/world/script/talk_test_util.h"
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

namespace {

// A talk hangs one of the twelve shared icons over a role (0x47) and takes
// it off again (0x48): the map draws the icon's picture over the hero, 20
// pixels to the right of his frame's point, less the icon's own origin.
TEST_F(PartyLineLookTest, ATalksIconIsDrawnOverTheHeroUntilTheTalkTakesItOff) {
    StartNewGame();
    FinishOpening();
    constexpr int kIcon = 0;  // its picture is not the pointer's
    ASSERT_TRUE(LoadTalkCode("icon 65534 0\niconoff 65534"));
    TalkInstr icon;
    ASSERT_EQ(RunTalkInstrAt(0, &icon), TalkStep::kYield);
    const RoleRecord& hero = gRole[gPlayerRole];
    ASSERT_EQ(hero.extraAct, &gFreeActs[kIcon]);
    // The icon frame's opaque pixels that the back buffer shows where the
    // renderer puts it over the hero.
    const auto shown = [&](int* opaque) {
        const ActRecord& a = gFreeActs[kIcon];
        const PicFrame* pic = GetTswPicture(a.picNumber, a.picFrame);
        *opaque = 0;
        if (pic == nullptr) return 0;
        const int x0 = hero.x - gCamera.left + hero.drawOffsetX - int32_t(hero.act.hotX) + 20 - int32_t(a.hotX);
        const int y0 = hero.y - gCamera.top + hero.drawOffsetY - int32_t(hero.act.hotY) - int32_t(a.hotY);
        int same = 0;
        for (int y = 0; y < pic->height; ++y)
            for (int x = 0; x < pic->width; ++x) {
                uint16_t pixel = 0;
                if (!RleLookup(pic->data, pic->size, x, y, &pixel)) continue;
                ++*opaque;
                same += BackAt(x0 + x, y0 + y) == pixel ? 1 : 0;
            }
        return same;
    };
    Frames(1);
    int opaque = 0;
    EXPECT_EQ(shown(&opaque), opaque);
    EXPECT_GT(opaque, 0);  // the icon has a picture
    ASSERT_EQ(RunTalkInstrAt(icon.length), TalkStep::kYield);
    Frames(1);
    EXPECT_EQ(hero.extraAct, nullptr);
    EXPECT_LT(shown(&opaque), opaque / 2);
}

} // namespace
