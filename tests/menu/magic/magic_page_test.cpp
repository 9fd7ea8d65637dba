// The magic page: the shape of the list (headers, fillers, two columns, a
// view that never reorders the member's list), the cost rule, every refusal
// leaving the party as it was, the map magics, the member and target rows,
// and random play over the list.
#include "../equip/party_page_fixture.h"

#include <random>

#include "tests/support/screen_buffer.h"
#include "tools/maps_writer.h"
#include "world/map/map.h"
#include "world/map/map_load.h"
#include "world/story_flags.h"

namespace {

// Object ids for the test magics, above the ids the party fixture already uses; RowIds reports a
// filler as 0, so none of these can be 0.
enum : uint16_t {
    kHealOne = 460, kHealAll = 461, kHeader = 462, kBattleOnly = 463, kNoCost = 464, kModeOne = 465,
    kRevive = 466, kStaminaHeal = 467,
};
// The travel and exit magics are learned by their own ids, but their records go into WriteMon
// under these offset indexes.
constexpr uint32_t kTravelIndex = kMagicTravel - 5100, kExitIndex = kMagicExit - 5100;

// Builds one magic record: the test sets field 8 to 40, and sets use mode, action and cost from
// the arguments. The cases below expect mode 2 to be castable, mode 1 to be refused, kind 5 to
// stay off the list, and typeBits 0x80 to make a header row.
std::vector<uint8_t> Magic(const std::string& name, uint16_t kind, uint16_t mode, uint16_t action, uint16_t cost,
                           uint32_t typeBits = 0) {
    ObjFixedFields fixed{};
    fixed.kind = kind;
    return ObjectRecordBytes(name, typeBits, {{8, 40}, {11, mode}, {13, action}, {14, cost}}, fixed, name + " text");
}

// Action record 2. Its stream makes kHealAll reach every party member, as
// WholePartyMagicReachesEveryMemberInTheParty expects.
std::vector<uint8_t> WholePartyAction() { return TagStream().Tag(0).U32(40).U16(1).U16(0).Tag(3).End(); }

// The last destination given to the travel hook, and how many times it was called.
struct Travelled {
    int calls = 0;
    uint16_t map = 0, x = 0, y = 0;
};
Travelled gTravelled;
// Installed as gMagicTravelTo in SetUp, so exit and travel magics only record where they would go.
void RecordTravel(uint16_t map, uint16_t x, uint16_t y) {
    ++gTravelled.calls;
    gTravelled.map = map;
    gTravelled.x = x;
    gTravelled.y = y;
}

// Adds magic records, three party members with room in every gauge, and the travel hook to the
// party page fixture.
class MagicPageTest : public PartyPageTest {
protected:
    void SetUp() override {
        PartyPageTest::SetUp();
        // The cost word's high bit picks the gauge and its low bits give the amount, as the tests
        // expect. For example, 0x8005 takes 5 from gauge 1, and 0x4003 takes 3 from gauge 2.
        WriteMon({{kHealOne, Magic("Heal One", 17, 2, 1, 0x8005)},
                  {kHealAll, Magic("Heal All", 20, 2, 2, 0x4003)},
                  {kHeader, Magic("Header", 17, 0, 0, 0, 0x80)},
                  {kBattleOnly, Magic("Battle", 5, 2, 1, 0x8001)},
                  {kNoCost, Magic("No cost", 17, 2, 1, 0)},
                  {kModeOne, Magic("Mode one", 17, 1, 1, 0x8001)},
                  {kRevive, Magic("Revive", 17, 2, 3, 0x8002)},
                  {kStaminaHeal, Magic("Stamina heal", 17, 2, 1, 0x4007)},
                  {kTravelIndex, Magic("Travel", 17, 2, 0, 0x8008)},
                  {kExitIndex, Magic("Exit", 17, 2, 0, 0x4006)}},
                 {{1, ActionRecordBytes(40, 1, 0)}, {2, WholePartyAction()}, {3, ActionRecordBytes(40, 1, 0x8000)}});
        Party({0, 1, 2});
        // Every gauge is set to 100 out of 200, so a heal of 40 shows as 140 without reaching the
        // cap.
        for (MemberStats& m : gMemberStats)
            for (int g = 0; g < 3; ++g) {
                m.gaugeMax[g] = 200;
                m.gauge[g] = 100;
            }
        // Cleared for each test because gTravelled is a global that keeps its value from the last
        // test.
        gTravelled = Travelled{};
        gMagicTravelTo = RecordTravel;
    }
    void TearDown() override {
        // gCurrentMap and gTravelList are globals that outlive the fixture, and tests that use the
        // maps tables change them.
        gCurrentMap = 0;
        gTravelList.clear();
        PartyPageTest::TearDown();
    }
    static void Learn(int member, std::initializer_list<uint16_t> ids) {
        // ASSERT inside a helper only leaves the helper, so callers go on even after a failed
        // learn; the id is streamed to show which one failed.
        for (uint16_t id : ids) ASSERT_EQ(AddMagic(member, id), 1) << id;
    }
    // Returns the node pointers themselves. Comparing two of these vectors catches any relink,
    // reorder, copy or free of the member's list, not just changed ids.
    static std::vector<ItemRecord*> ListNodes(int member) {
        std::vector<ItemRecord*> out;
        for (ItemRecord* n = gMagicLists[member]; n; n = n->next) out.push_back(n);
        return out;
    }
    static std::vector<uint16_t> RowIds() {
        std::vector<uint16_t> out;
        // Filler rows have no node, so they read as 0 here.
        for (const MagicRow& r : gMagic.rows) out.push_back(r.kind == kRowFiller ? 0 : r.node->id);
        return out;
    }
    void OpenMagic() { Open(kPageMagic, kMagicFirstPageId); }
    // The cursor onto the row of magic `id` (in the left column or not).
    static void Point(uint16_t id) {
        for (size_t r = 0; r < gMagic.rows.size(); ++r) {
            if (gMagic.rows[r].node && gMagic.rows[r].node->id == id) {
                // Aligns top to a whole window so that row r falls inside it. For a window of 8
                // rows, row 13 gives top 8, cursor 5, and shown min(8, size − 8).
                gMagic.top = int(r) / kMagicWindowRows * kMagicWindowRows;
                gMagic.cursor = int(r) - gMagic.top;
                gMagic.shown = std::min(kMagicWindowRows, int(gMagic.rows.size()) - gMagic.top);
                return;
            }
        }
        // FAIL returns from this helper only, and the test that called it goes on.
        FAIL() << "no row of " << id;
    }
    // Exit group: head map 7 at (3, 4) over maps 2 and 5; travel entry
    // "Town" to map 9 at (10, 11) once map 9 was visited.
    void UseMapsTables() {
        MapsDatSpec spec;
        std::vector<uint8_t> exits, travel;
        // Each word is written little-endian, low byte first; the two 0xFFFF words close the
        // table.
        for (uint16_t w : {7, 3, 4, 2, 5, 0xFFFF, 0xFFFF}) exits.insert(exits.end(), {uint8_t(w), uint8_t(w >> 8)});
        const std::string name = "Town%Q";
        travel.assign(name.begin(), name.end());
        // The entry's name bytes come first, then its words: map 9, x 10, y 11, and a fourth word
        // of 9.
        for (uint16_t w : {9, 10, 11, 9, 0xFFFF, 0xFFFF}) travel.insert(travel.end(), {uint8_t(w), uint8_t(w >> 8)});
        spec.raw[kTableExitGroups] = exits;
        spec.raw[kTableTravel] = travel;
        // The image is kept in image_, so the gMapsImage pointer stays valid for the whole test.
        image_ = BuildMapsImage(spec);
        gMapsImage = image_.data();
        gMapsImageSize = uint32_t(image_.size());
        SetFlag(5009);
    }
    std::vector<uint8_t> image_;
};

TEST_F(MagicPageTest, HeadersFillALineAndTheListIsAViewInIdOrder) {
    // Learned out of id order so the test can tell that the rows are sorted while the member's
    // list keeps the order it was learned in.
    Learn(0, {kModeOne, kHealAll, kHeader, kBattleOnly, kHealOne, kNoCost});
    const std::vector<ItemRecord*> before = ListNodes(0);
    OpenMagic();
    // By id: 460, 461 | header 462 with a filler | 464, 465 (463 is not listed).
    EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kHealOne, kHealAll, kHeader, 0, kNoCost, kModeOne}));
    for (size_t r = 0; r < gMagic.rows.size(); ++r) {
        if (gMagic.rows[r].kind != kRowHeader) continue;
        EXPECT_EQ(r % 2, 0u) << "a header starts a line";
        EXPECT_EQ(gMagic.rows[r + 1].kind, kRowFiller) << "and fills it";
    }
    // Visits, rebuilds and member changes leave the member's list as it is.
    Press(kMenuKeyEnd);
    Press(kMenuKeyShift);
    Press(kMenuKeyShift);
    Press(kMenuKeyShift);
    Press(kMenuKeyEsc);
    // Same node pointers in the same order after the page was used and closed.
    EXPECT_EQ(ListNodes(0), before);
    OpenMagic();
    MagicLeave();
    EXPECT_EQ(ListNodes(0), before);
}

TEST_F(MagicPageTest, AHeaderOnTheRightColumnPushesItToTheNextLine) {
    Learn(0, {kHealOne, kHeader});
    OpenMagic();
    // A header never takes the right column. After kHealOne's line a filler closes that line, and
    // the header starts the next line with its own filler.
    EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kHealOne, 0, kHeader, 0}));
}

TEST_F(MagicPageTest, AMemberWithoutFieldMagicShowsThePlaceholder) {
    Learn(0, {kBattleOnly});
    OpenMagic();
    ASSERT_EQ(gMagic.rows.size(), 1u);
    // With no castable magic the page shows one placeholder row and no empty list.
    EXPECT_EQ(gMagic.rows[0].node->id, kPlaceholderItem);
    const MemberStats before = gMemberStats[0];
    Press(kMenuKeySpace);
    EXPECT_EQ(gMagic.state, kMagicList);
    // Pressing Space on the placeholder must change nothing in the member's record, not even
    // padding bytes.
    EXPECT_EQ(std::memcmp(&before, &gMemberStats[0], sizeof before), 0);
}

// The description shows while the key is held, from before the page
// opened on.
TEST_F(MagicPageTest, TheDescriptionShowsWhileItsKeyIsHeld) {
    Learn(0, {kHealOne});
    OpenMagic();
    EXPECT_TRUE(DescriptionShownWhileHeld(12, {}, DrawMagicPage));
    EXPECT_EQ(gMagic.state, kMagicDescription);
}

TEST_F(MagicPageTest, LongListsStayInsideTheirRowsAndShowTheFirstCastableRow) {
    // Many headers before the first castable magic: 1000 rows in all.
    std::vector<uint8_t> header = Magic("H", 17, 0, 0, 0, 0x80);
    std::map<uint32_t, std::vector<uint8_t>> objects;
    // 499 headers (ids 1000 to 1498) and one heal at 1499. Each header fills a line with its
    // filler, so the list has 499 × 2 + 1 = 999 rows.
    for (uint32_t id = 1000; id < 1499; ++id) objects[id] = header;
    objects[1499] = Magic("Late heal", 17, 2, 1, 0x8001);
    WriteMon(objects, {{1, ActionRecordBytes(40, 1, 0)}});
    for (uint16_t id = 1000; id <= 1499; ++id) AddMagic(0, id);
    OpenMagic();
    ASSERT_EQ(gMagic.rows.size(), 999u);
    const MagicRow* row = MagicCursorRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->node->id, 1499);
    EXPECT_LT(gMagic.cursor, gMagic.shown);
    // Lines are two rows wide, so any top that starts a window is even.
    EXPECT_EQ(gMagic.top % 2, 0);
    // 400 Up presses and 200 PageUp presses, far more than needed to reach the top.
    for (int i = 0; i < 600; ++i) Press(i % 3 ? kMenuKeyUp : kMenuKeyPageUp);
    EXPECT_EQ(gMagic.top, 0);
    for (int i = 0; i < 1200; ++i) Press(i % 2 ? kMenuKeyDown : kMenuKeyRight);
    // The 600 Down and 600 Right presses end on the one castable row, because the cursor never
    // rests on a header or a filler.
    EXPECT_EQ(MagicCursorRow()->node->id, 1499);
}

TEST_F(MagicPageTest, CostsArePaidWholeOrNotAtAll) {
    const struct {
        const char* name;
        uint16_t id;
        int16_t spirit, stamina;
        bool down;
        bool cast;
        int16_t spiritAfter, staminaAfter;
    } cases[] = {
        {"spirit cost", kHealAll, 100, 100, false, true, 100, 97},
        {"stamina cost", kStaminaHeal, 100, 100, false, true, 100, 93},
        {"exact stamina", kStaminaHeal, 0, 7, false, true, 0, 0},
        {"too little stamina", kStaminaHeal, 100, 6, false, false, 100, 6},
        {"no cost bit", kNoCost, 100, 100, false, false, 100, 100},
        {"use mode 1", kModeOne, 100, 100, false, false, 100, 100},
        {"caster down", kHealAll, 100, 100, true, false, 100, 100},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty list, so the only magic member 0 knows is the one under
        // test.
        FreeItemList(&gMagicLists[0]);
        Learn(0, {c.id});
        gMemberStats[0].gauge[1] = c.spirit;
        gMemberStats[0].gauge[2] = c.stamina;
        gMemberStats[0].status = c.down ? kStatusDown : 0;
        gMemberStats[1].gauge[0] = 100;
        OpenMagic();
        Point(c.id);
        Press(kMenuKeySpace);
        // One-member magics ask for a target; Down moves it from member 0 to member 1, who gets
        // the heal of 40.
        if (gMagic.state == kMagicTarget) {
            Press(kMenuKeyDown);
            Press(kMenuKeySpace);
        }
        EXPECT_EQ(gMemberStats[0].gauge[1], c.spiritAfter) << c.name;
        EXPECT_EQ(gMemberStats[0].gauge[2], c.staminaAfter) << c.name;
        EXPECT_EQ(gMemberStats[1].gauge[0], c.cast ? 140 : 100) << c.name;
        MagicLeave();
        // Member 2 paid nothing in this loop, so copying its record resets member 0's status and
        // gauges for the next case.
        gMemberStats[0] = gMemberStats[2];
    }
}

TEST_F(MagicPageTest, OneMemberMagicAsksForATargetInTheParty) {
    Learn(0, {kHealOne, kRevive});
    OpenMagic();
    Point(kHealOne);
    Press(kMenuKeySpace);
    ASSERT_EQ(gMagic.state, kMagicTarget);
    // Choosing a target opens one more level of the menu; Esc below goes back to the page level.
    EXPECT_EQ(gMenu.depth, 3);
    // The target stays within the members the panel shows.
    for (int i = 0; i < 5; ++i) Press(kMenuKeyDown);
    // The party has three members, so the target stops at index 2 and, going up, at 0.
    EXPECT_EQ(gMagic.target, 2);
    for (int i = 0; i < 5; ++i) Press(kMenuKeyUp);
    EXPECT_EQ(gMagic.target, 0);
    Press(kMenuKeyDown);
    // A member whose flag went away costs nothing.
    ClearFlag(31);
    Press(kMenuKeySpace);
    EXPECT_EQ(gMemberStats[0].gauge[1], 100);
    SetFlag(31);
    // A downed member is not healed, and costs nothing; a revive reaches it.
    gMemberStats[1].status = kStatusDown;
    gMemberStats[1].gauge[0] = 0;
    Press(kMenuKeySpace);
    EXPECT_EQ(gMemberStats[0].gauge[1], 100);
    EXPECT_EQ(gMemberStats[1].gauge[0], 0);
    Press(kMenuKeyEsc);
    EXPECT_EQ(gMagic.state, kMagicList);
    EXPECT_EQ(gMenu.depth, kDepthPage);
    Point(kRevive);
    Press(kMenuKeySpace);
    Press(kMenuKeyDown);
    Press(kMenuKeySpace);
    // 0x8002 takes 2 from gauge 1. Action 3 clears the down status and restores 40, where the
    // plain heal left the downed member at 0.
    EXPECT_EQ(gMemberStats[0].gauge[1], 98);
    EXPECT_FALSE(gMemberStats[1].status & kStatusDown);
    EXPECT_EQ(gMemberStats[1].gauge[0], 40);
}

TEST_F(MagicPageTest, ExitMagicPaysItsOwnCostAndLeavesTheMenu) {
    UseMapsTables();
    Learn(0, {kMagicExit});
    const struct {
        const char* name;
        uint32_t map;
        bool banner;
        bool travel;
    } cases[] = {{"exit group", 5, false, true}, {"no exit group", 3, false, false}, {"story banner", 5, true, false}};
    for (const auto& c : cases) {
        gTravelled = Travelled{};
        gMenuRequest = kMenuRoot;
        gCurrentMap = c.map;
        // The flag is set or cleared on every pass so that no case inherits the one before it.
        SetFlagTo(78, c.banner ? 1 : 0);
        gMemberStats[0].gauge[1] = gMemberStats[0].gauge[2] = 100;
        OpenMagic();
        Point(kMagicExit);
        Press(kMenuKeySpace);
        EXPECT_EQ(gTravelled.calls, c.travel ? 1 : 0) << c.name;
        // The stamina cost comes from stamina, never from spirit.
        EXPECT_EQ(gMemberStats[0].gauge[1], 100) << c.name;
        // 0x4006 takes 6 from gauge 2, and only when the exit actually happens.
        EXPECT_EQ(gMemberStats[0].gauge[2], c.travel ? 94 : 100) << c.name;
        if (c.travel) {
            // A request of 0 shows that the successful exit closed the menu.
            EXPECT_EQ(gMenuRequest, 0u);
            EXPECT_EQ(gTravelled.map, 7);
            EXPECT_EQ(gTravelled.x, 3);
            EXPECT_EQ(gMagic.state, kMagicClosed);
        } else {
            EXPECT_EQ(gMagic.state, kMagicExitRefused) << c.name;
            // Space dismisses the refusal and goes back to the list; MagicLeave then closes the
            // page so the next case opens it fresh.
            Press(kMenuKeySpace);
            EXPECT_EQ(gMagic.state, kMagicList);
            MagicLeave();
        }
    }
}

TEST_F(MagicPageTest, TravelMagicOffersTheVisitedPlaces) {
    UseMapsTables();
    Learn(0, {kMagicTravel});
    gMenuRequest = kMenuRoot;
    OpenMagic();
    Point(kMagicTravel);
    SetFlag(77);
    Press(kMenuKeySpace);
    EXPECT_EQ(gMagic.state, kMagicTravelRefused);
    // Esc from a refusal goes back to the list with the cursor still on kMagicTravel, so the next
    // Space tries again.
    Press(kMenuKeyEsc);
    ClearFlag(77);
    // A map whose record forbids leaving by travel refuses it as well.
    gEscapeAllowed = 0;
    Press(kMenuKeySpace);
    EXPECT_EQ(gMagic.state, kMagicTravelRefused);
    Press(kMenuKeyEsc);
    gEscapeAllowed = 1;
    // With both refusals lifted, the one table entry that qualifies is offered.
    Press(kMenuKeySpace);
    ASSERT_EQ(gMagic.state, kMagicTravelList);
    ASSERT_EQ(gTravelList.size(), 1u);
    EXPECT_EQ(gMemberStats[0].gauge[1], 100) << "nothing is paid before the place is chosen";
    Press(kMenuKeySpace);
    EXPECT_EQ(gTravelled.calls, 1);
    EXPECT_EQ(gTravelled.map, 9);
    EXPECT_EQ(gTravelled.y, 11);
    // 0x8008 takes 8 from gauge 1: 100 becomes 92, paid only once the place is chosen.
    EXPECT_EQ(gMemberStats[0].gauge[1], 92);
    EXPECT_EQ(gMenuRequest, 0u);
}

// The travel magic's places stand in the item menu's travel box: a framed
// box at (400, 196), 162 x 208 (its fill 8 pixels beyond), 24 pixels an
// entry. The page drew a box of its own, 200 wide and one entry high.
TEST_F(MagicPageTest, TheTravelMagicShowsTheItemMenusTravelBox) {
    UseMapsTables();
    Learn(0, {kMagicTravel});
    OpenMagic();
    Point(kMagicTravel);
    Press(kMenuKeySpace);
    ASSERT_EQ(gMagic.state, kMagicTravelList);
    ScreenBuffer screen;
    ASSERT_NO_FATAL_FAILURE(screen.Open(true));
    ScreenBuffer::Fill(0x7FFF);
    DrawMagicPage();
    // Under the page's band (an eighth) the box's fill takes a quarter more.
    auto shade = [](uint16_t v, int s) {
        // Shifts each 5-bit channel of a 15-bit colour right by s. 0x7FFF shifted by 3 gives 3 per
        // channel, and 3 shifted by 2 more gives 0.
        return uint16_t(((v >> 10 & 31) >> s) << 10 | ((v >> 5 & 31) >> s) << 5 | ((v & 31) >> s));
    };
    const uint16_t band = shade(0x7FFF, 3), boxed = shade(band, 2);
    // The fill spans x 392 to 570 (400 − 8 to 400 + 162 + 8) and y 188 to 412 (196 − 8 to 196 +
    // 208 + 8).
    EXPECT_EQ(ScreenBuffer::At(395, 400), boxed) << "the box's fill reaches down to y 412";
    EXPECT_EQ(ScreenBuffer::At(565, 300), boxed) << "and right to x 570";
    EXPECT_EQ(ScreenBuffer::At(600, 200), band) << "nothing of a box right of x 570";
    EXPECT_EQ(ScreenBuffer::At(395, 420), 0x7FFF) << "nothing below the box and the band";
    screen.Close();
}

TEST_F(MagicPageTest, WholePartyMagicReachesEveryMemberInTheParty) {
    Learn(0, {kHealAll});
    // Member 2 is left out of the party, so only 0, 1 and 3 should be healed.
    Party({0, 1, 3});
    for (MemberStats& m : gMemberStats) m.gauge[0] = 10;
    OpenMagic();
    Point(kHealAll);
    Press(kMenuKeySpace);
    EXPECT_EQ(gMemberStats[0].gauge[0], 50);
    EXPECT_EQ(gMemberStats[1].gauge[0], 50);
    EXPECT_EQ(gMemberStats[2].gauge[0], 10);
    EXPECT_EQ(gMemberStats[3].gauge[0], 50) << "a fourth member is in the party too";
    // 0x4003 takes 3 from gauge 2, and only once, however many members are healed.
    EXPECT_EQ(gMemberStats[0].gauge[2], 97);
}

TEST_F(MagicPageTest, TheCasterIsThePartyMemberOfTheSelectedRow) {
    Learn(2, {kHealAll});
    Learn(3, {kHealOne});
    Party({2, 3});
    OpenMagic();
    // The caster is the first member in the party, not member 0.
    EXPECT_EQ(MagicCaster(), 2);
    EXPECT_EQ(RowIds(), std::vector<uint16_t>{kHealAll});
    // Shift steps to the next party member and rebuilds the rows from that member's magic; a
    // second Shift wraps back to the first member.
    Press(kMenuKeyShift);
    EXPECT_EQ(MagicCaster(), 3);
    EXPECT_EQ(RowIds(), std::vector<uint16_t>{kHealOne});
    Press(kMenuKeyShift);
    EXPECT_EQ(MagicCaster(), 2);
    // With an empty party, Shift and Space still run, and gMenu.member must read 0 afterwards.
    Party({});
    Press(kMenuKeyShift);
    Press(kMenuKeySpace);
    EXPECT_EQ(gMenu.member, 0);
}

TEST_F(MagicPageTest, LeftAndRightStayOnCastableRows) {
    Learn(0, {kHealOne, kHealAll, kHeader, kNoCost});
    OpenMagic();
    Point(kHealOne);
    // Rows are 460 and 461, then the header with its filler, then 464.
    Press(kMenuKeyRight);
    EXPECT_EQ(MagicCursorRow()->node->id, kHealAll);
    Press(kMenuKeyDown);  // the header's line: its left column
    EXPECT_EQ(MagicCursorRow()->kind, kRowHeader);
    Press(kMenuKeyRight);
    // Right from the header would land on its filler, so the cursor stays in the left column.
    EXPECT_EQ(gMagic.cursor % 2, 0) << "a filler is never chosen";
    Press(kMenuKeyDown);
    EXPECT_EQ(MagicCursorRow()->node->id, kNoCost);
    Press(kMenuKeyRight);
    EXPECT_EQ(MagicCursorRow()->node->id, kNoCost) << "no row past the last";
}

// Random keys and clicks: the lists keep their nodes and order, and the
// caster's gauges only ever drop by whole costs it could pay.
TEST_F(MagicPageTest, RandomPlayKeepsTheListsAndPaysOnlyWholeCosts) {
    UseMapsTables();
    gCurrentMap = 5;
    // A fixed seed makes every run press the same keys and click the same points.
    std::mt19937 rng(99);
    for (int m = 0; m < 3; ++m) Learn(m, {kHealOne, kHealAll, kHeader, kNoCost, kStaminaHeal, kMagicExit, kMagicTravel});
    // Member 3 learned nothing; its empty list is checked as well.
    std::vector<ItemRecord*> lists[4];
    for (int m = 0; m < 4; ++m) lists[m] = ListNodes(m);
    // Space appears twice, so it is drawn twice as often as any other key.
    const int keys[] = {kMenuKeyDown, kMenuKeyUp, kMenuKeyLeft, kMenuKeyRight, kMenuKeyPageDown, kMenuKeyPageUp,
                        kMenuKeySpace, kMenuKeySpace, kMenuKeyShift, kMenuKeyEnd, kMenuKeyEsc, kKeyDescription};
    for (int round = 0; round < 30; ++round) {
        gMenuRequest = kMenuRoot;
        OpenMagic();
        for (int step = 0; step < 50 && gMagic.state != kMagicClosed; ++step) {
            int16_t before[4][3];
            for (int m = 0; m < 4; ++m)
                for (int g = 0; g < 3; ++g) before[m][g] = gMemberStats[m].gauge[g];
            // About one draw in five is a click somewhere in x 236 to 635 and y 110 to 409, with
            // the third argument true about one time in seven.
            if (rng() % 5 == 0) Click(236 + int(rng() % 400), 110 + int(rng() % 300), rng() % 7 == 0);
            else Press(keys[rng() % std::size(keys)]);
            for (int m = 0; m < 4; ++m) {
                EXPECT_GE(gMemberStats[m].gauge[1], 0);
                EXPECT_GE(gMemberStats[m].gauge[2], 0);
                // One action pays at most one cost. The allowed sums are the low bits of the costs
                // these members learned: 5, 3, 7, 6 and 8.
                const int spent = (before[m][1] - gMemberStats[m].gauge[1]) + (before[m][2] - gMemberStats[m].gauge[2]);
                EXPECT_TRUE(spent <= 0 || spent == 5 || spent == 3 || spent == 7 || spent == 6 || spent == 8)
                    << "round " << round << " spent " << spent;
            }
        }
        // A round can end with the page still open; both calls make sure it is closed before the
        // lists are compared.
        if (gMagic.state != kMagicClosed) LeaveMenuFromPage();
        if (gMagic.state != kMagicClosed) MagicLeave();
        for (int m = 0; m < 4; ++m) EXPECT_EQ(ListNodes(m), lists[m]) << "round " << round;
        // Gauges are refilled each round so later rounds can still pay every cost.
        for (MemberStats& s : gMemberStats) s.gauge[1] = s.gauge[2] = 100;
    }
}

} // namespace
