// The shop's model: the lists it builds, the caps on quantities, the money of
// a deal, the comparison with the members' equipment, and the hand-over to
// the equipment page and back.
#include "shop_fixture.h"

#include <cstring>

#include "base/input.h"
#include "menu/shop/shop_texts.h"
#include "platform/headless/headless.h"

namespace {

TEST_F(ShopTest, OpeningShowsTheChoiceAndLeavingFreesEverything) {
    OpenShop({kHerb});
    EXPECT_EQ(gShop.state, kShopChoosing);
    EXPECT_EQ(ShopChoiceOf(), kShopBuy);
    EXPECT_EQ(gMenuRequest, uint32_t(kMenuShop));
    EXPECT_EQ(gShop.memberCount, 2);
    Choose(kShopLeave);
    EXPECT_EQ(gShop.state, kShopClosed);
    EXPECT_EQ(gMenuRequest, 0u);
    EXPECT_EQ(gShopStockIds, nullptr);
    EXPECT_EQ(gShop.list, nullptr);
    EXPECT_TRUE(gShop.background.empty());
}

TEST_F(ShopTest, TheBuyListHoldsTheStockSortedByKindWithEveryQuantityZero) {
    OpenShop({kRing, kHerb, kMail, kSword, kTonic, kHerb});
    Choose(kShopBuy);
    ASSERT_EQ(gShop.state, kShopListing);
    // Keys: plain goods 0, weapons 1, body armour 0x40, accessories 2048; the
    // stock's order within a key; a repeated id is one row.
    EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kHerb, kTonic, kSword, kMail, kRing}));
    // Every row of a fresh buy list starts at zero, so the total is zero until a quantity is
    // raised.
    for (const ItemRecord* r = gShop.list; r; r = r->next) EXPECT_EQ(r->count, 0) << r->id;
    EXPECT_EQ(ShopTotal(), 0);
}

// The table ties kind flags to sort keys. 0x500 gets the same key as 0x400, so that bit wins when
// 0x100 is set too. std::hex names a failing kind in the form the table uses.
TEST_F(ShopTest, SortKeys) {
    const struct {
        uint32_t kind, key;
    } cases[] = {{0, 0},          {0x400, 2048},      {0x40000200, 0x40}, {0x80000200, 0x80},
                 {0x100, 1},      {0x20, 0x200000},   {0x500, 2048},      {0x8000, 0x80000000u}};
    for (const auto& c : cases) EXPECT_EQ(ShopSortKey(c.kind), c.key) << std::hex << c.kind;
}

// The stock holds one id the item table lacks. The list keeps only the herb and the sword. The
// only message box uses the stock caption, and its text carries "(999)".
TEST_F(ShopTest, AnUnknownStockIdIsReportedOnceAndLeftOut) {
    OpenShop({kHerb, kUnknown, kSword});
    Choose(kShopBuy);
    EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kHerb, kSword}));
    ASSERT_EQ(HeadlessMessageBoxes().size(), 1u);
    EXPECT_EQ(HeadlessMessageBoxes()[0].caption, kShopCaptionStock);
    EXPECT_NE(HeadlessMessageBoxes()[0].text.find("(999)"), std::string::npos);
}

// Three malformed stocks: the pointer freed and nulled, every word zero (the end mark comes
// first), and every word a herb with no end mark. The repeated herb still makes a single row, so
// the reading stops at the buffer's size.
TEST_F(ShopTest, StockListsThatAreMissingEmptyOrUnendedOpenSafely) {
    const struct {
        const char* name;
        int fill;         // -1 no list, else the id every word holds
        size_t rows;
    } cases[] = {{"no list", -1, 0}, {"only the end", 0, 0}, {"no end", kHerb, 1}};
    for (const auto& c : cases) {
        OpenShop({});
        if (c.fill < 0) {
            FreeMem(gShopStockIds);
            gShopStockIds = nullptr;
        } else {
            // Fills all kShopStockWords words, so no slot is left untouched.
            for (int i = 0; i < kShopStockWords; ++i) gShopStockIds[i] = uint16_t(c.fill);
        }
        Choose(kShopBuy);
        EXPECT_EQ(RowIds().size(), c.rows) << c.name;
        // An empty stock goes back to the choice.
        EXPECT_EQ(gShop.state, c.rows ? kShopListing : kShopChoosing) << c.name;
        // Clears the shop between cases so the next OpenShop starts fresh.
        ResetShop();
    }
}

// The 60% is taken on the row's whole value, not on each piece. Two tonics at 33 are worth 66, and
// 66*60/100 gives 39, where 19 per tonic would give 38. Three herbs at 10 give 18, and one gem at
// 65535 gives 39321.
TEST_F(ShopTest, SellingPaysSixtyPercentRoundedDownPerRow) {
    const struct {
        uint16_t id;
        int quantity;
        uint32_t paid;
    } cases[] = {{kTonic, 1, 19}, {kTonic, 2, 39}, {kTonic, 3, 59}, {kHerb, 3, 18}, {kGem, 1, 39321}};
    for (const auto& c : cases) {
        ResetParty();
        Carry(c.id, 5);
        // A small purse of 100 makes the paid amount easy to read off.
        gTalkVar[0] = 100;
        OpenShop({});
        Choose(kShopSell);
        More(c.id, c.quantity);
        EXPECT_EQ(ShopTotal(), int64_t(c.paid)) << c.id << " x" << c.quantity;
        Deal();
        EXPECT_EQ(gTalkVar[0], 100 + c.paid) << c.id << " x" << c.quantity;
        // The bag keeps the pieces that were not sold.
        EXPECT_EQ(Held(c.id), 5 - c.quantity);
        ResetShop();
    }
}

// Three herbs are carried, two old and one new, so nine raises stop at 3. Selling them pays 18 and
// one tonic pays 19, added to the fixture's 1000. The herb record leaves both the bag and the
// list. The tonic row stays, reset to zero, and the state returns to the choice.
TEST_F(ShopTest, SellingIsCappedAtWhatTheBagHoldsAndTheLastOneRemovesTheRow) {
    Carry(kHerb, 2, 1);  // two, and one new
    Carry(kTonic, 4);
    OpenShop({});
    Choose(kShopSell);
    More(kHerb, 9);
    EXPECT_EQ(Row(kHerb)->count, 3);
    More(kTonic, 1);
    Deal();
    EXPECT_EQ(gTalkVar[0], 1000u + 18u + 19u);
    EXPECT_EQ(FindItem(gInventory, kHerb), nullptr);
    EXPECT_EQ(Held(kTonic), 3);
    EXPECT_EQ(Row(kHerb), nullptr);
    ASSERT_NE(Row(kTonic), nullptr);
    EXPECT_EQ(Row(kTonic)->count, 0);
    EXPECT_EQ(gShop.state, kShopChoosing);
}

// Once the last row is sold the list is null but the state stays on the list. Raising, moving down
// and confirming must then do nothing: the total stays 0 and no question opens.
TEST_F(ShopTest, SellingEverythingLeavesAnEmptyList) {
    Carry(kHerb, 1);
    OpenShop({});
    Choose(kShopSell);
    More(kHerb, 1);
    Deal();
    EXPECT_EQ(gShop.list, nullptr);
    EXPECT_EQ(gShop.state, kShopListing);
    ShopKeyMore();  // nothing under the cursor
    ShopKeyDown();
    EXPECT_EQ(ShopTotal(), 0);
    ShopConfirm();
    EXPECT_EQ(gShop.state, kShopListing);
}

// The relic and the quest item never reach the sell list. The mail bought just before does reach
// it. The rows follow the sort keys: herb 0, sword 1, mail 0x40.
TEST_F(ShopTest, TheSellListLeavesOutWhatTheShopDoesNotBuyAndNeverHoldsTheStock) {
    Carry(kHerb, 1);
    Carry(kRelic, 1);
    Carry(kQuest, 1);
    Carry(kSword, 1);
    OpenShop({kMail, kRing, kHerb});
    // A purchase leaves the choice with the buy list built.
    Choose(kShopBuy);
    More(kMail, 1);
    Deal();
    // The mail purchase asks about equipping. Moving to the second answer and confirming turns it
    // down.
    ShopKeyMore();  // "give up" the equipping
    ShopConfirm();
    ASSERT_EQ(gShop.state, kShopChoosing);
    Choose(kShopSell);
    EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kHerb, kSword, kMail}));
    for (const ItemRecord* r = gShop.list; r; r = r->next) EXPECT_EQ(r->count, 0);
    // The stock's ring cannot be sold: the list has no ring to raise.
    More(kRing, 5);
    EXPECT_EQ(Row(kRing), nullptr);
}

// Both items share sort key 0, so the sell list keeps the bag's own order rather than the order
// they were carried in.
TEST_F(ShopTest, TheSellListKeepsTheBagsOrderWithinOneKind) {
    Carry(kTonic, 1);
    Carry(kHerb, 1);  // the bag: herb, tonic (both plain items, one sort key)
    OpenShop({kMail});
    Choose(kShopSell);
    EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kHerb, kTonic}));
}

// The cap counts the bag plus what members wear. 97 carried leaves room for 2, and one more worn
// leaves 1. Each ring costs 50, so 100000 less 50 per ring bought is what remains.
TEST_F(ShopTest, BuyingStopsWhereTheOwnedCountWouldPass99) {
    const struct {
        const char* name;
        int carried;
        bool equipped;
        int most;
    } cases[] = {{"empty bag", 0, false, 99}, {"97 carried", 97, false, 2}, {"97 and one worn", 97, true, 1},
                 {"99 carried", 99, false, 0}};
    for (const auto& c : cases) {
        ResetParty();
        if (c.carried) Carry(kRing, c.carried);
        if (c.equipped) Equip(1, 5, kRing);
        gTalkVar[0] = 100000;
        OpenShop({kRing});
        Choose(kShopBuy);
        // Asks for far more than the cap so that the cap alone decides the count.
        More(kRing, 120);
        EXPECT_EQ(Row(kRing)->count, c.most) << c.name;
        // Skips the deal when nothing can be bought.
        if (c.most > 0) {
            Deal();
            EXPECT_EQ(Held(kRing), c.carried + c.most) << c.name;
            EXPECT_EQ(gTalkVar[0], 100000u - 50u * uint32_t(c.most)) << c.name;
        }
        ResetShop();
    }
}

// With 25 coins and herbs at 10, two raises cost 20. A third would cost 30, so the no-money notice
// shows and the count stays 2. After the notice is dismissed, the deal pays 20 and leaves 5.
TEST_F(ShopTest, RaisingPastTheMoneyRefusesAndKeepsTheQuantity) {
    gTalkVar[0] = 25;
    OpenShop({kHerb});
    Choose(kShopBuy);
    More(kHerb, 2);
    EXPECT_EQ(gShop.state, kShopListing);
    ShopKeyMore();
    EXPECT_EQ(gShop.state, kShopNoMoney);
    EXPECT_EQ(Row(kHerb)->count, 2);
    ShopConfirm();
    EXPECT_EQ(gShop.state, kShopListing);
    Deal();
    EXPECT_EQ(gTalkVar[0], 5u);
    EXPECT_EQ(Held(kHerb), 2);
}

// A total exactly equal to the money is affordable, when it is raised and
// when the purchase is made; one coin less is not.
TEST_F(ShopTest, ATotalEqualToTheMoneyIsAffordable) {
    const struct {
        uint32_t money;
        int held;        // herbs (10 each) after three raises and the deal
        uint32_t left;
    } cases[] = {{30, 3, 0}, {29, 2, 9}, {31, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        gTalkVar[0] = c.money;
        OpenShop({kHerb});
        Choose(kShopBuy);
        More(kHerb, 3);
        EXPECT_EQ(Row(kHerb)->count, c.held);
        // A refused raise leaves the notice up, and it must be dismissed before the deal.
        if (gShop.state == kShopNoMoney) ShopConfirm();
        Deal();
        EXPECT_EQ(Held(kHerb), c.held);
        EXPECT_EQ(gTalkVar[0], c.left);
        ResetShop();
        // Empties the bag so each case starts from no herbs.
        FreeItemList(&gInventory);
    }
    // At the purchase itself: money set to the total after the question.
    gTalkVar[0] = 1000;
    OpenShop({kHerb});
    Choose(kShopBuy);
    More(kHerb, 3);
    ShopConfirm();
    ASSERT_EQ(gShop.state, kShopAsking);
    gTalkVar[0] = 30;
    // Moves the answer off "give up", which ShopKeyMore selects, so the confirm buys.
    ShopKeyLess();
    ShopConfirm();
    EXPECT_EQ(Held(kHerb), 3);
    EXPECT_EQ(gTalkVar[0], 0u);
}

// The fixture's 1000 coins pass the raises. The purse is then cut below the 30 asked while the
// question is open. The confirm must fall to the no-money notice and change neither the purse nor
// the bag.
TEST_F(ShopTest, APurchaseChecksTheMoneyAgainWhenItIsMade) {
    OpenShop({kHerb});
    Choose(kShopBuy);
    More(kHerb, 3);
    ShopConfirm();
    ASSERT_EQ(gShop.state, kShopAsking);
    gTalkVar[0] = 29;  // less than the 30 asked, which would wrap the money
    ShopConfirm();
    EXPECT_EQ(gShop.state, kShopNoMoney);
    EXPECT_EQ(gTalkVar[0], 29u);
    EXPECT_EQ(Held(kHerb), 0);
}

// Giving up clears every row's quantity and leaves the purse and the bag as they were.
TEST_F(ShopTest, GivingUpTheQuestionClearsTheQuantities) {
    OpenShop({kHerb, kTonic});
    Choose(kShopBuy);
    More(kHerb, 2);
    More(kTonic, 1);
    ShopConfirm();
    ShopKeyMore();  // "give up"
    ShopConfirm();
    EXPECT_EQ(gShop.state, kShopListing);
    EXPECT_EQ(ShopTotal(), 0);
    EXPECT_EQ(gTalkVar[0], 1000u);
    EXPECT_EQ(gInventory, nullptr);
}

// The counts are written straight into the rows to go beyond any cap. 65535*32767 + 33*32767 is
// 2148424656, which is more than a signed 32-bit value holds. Switching the choice bits to sell
// takes 60% of each row, rounded down.
TEST_F(ShopTest, TheTotalDoesNotOverflow) {
    OpenShop({kGem, kTonic});
    Choose(kShopBuy);
    Row(kGem)->count = 32767;
    Row(kTonic)->count = 32767;
    EXPECT_EQ(ShopTotal(), int64_t(65535) * 32767 + int64_t(33) * 32767);
    gShop.flags = (gShop.flags & ~kShopChoiceBits) | kShopSell;
    EXPECT_EQ(ShopTotal(), int64_t(65535) * 32767 * 60 / 100 + int64_t(33) * 32767 * 60 / 100);
}

// Each cancel undoes one step. The question returns to the list with the count kept. The list
// returns to the choice and is freed. The choice closes the shop. No money or item changes hands
// along the way.
TEST_F(ShopTest, CancelStepsBackOneStateAtATime) {
    OpenShop({kHerb});
    Choose(kShopBuy);
    More(kHerb, 1);
    ShopConfirm();
    ASSERT_EQ(gShop.state, kShopAsking);
    ShopCancel();
    EXPECT_EQ(gShop.state, kShopListing);
    EXPECT_EQ(Row(kHerb)->count, 1);
    ShopCancel();
    EXPECT_EQ(gShop.state, kShopChoosing);
    EXPECT_EQ(gShop.list, nullptr);
    ShopCancel();
    EXPECT_EQ(gShop.state, kShopClosed);
    EXPECT_EQ(gMenuRequest, 0u);
    EXPECT_EQ(gInventory, nullptr);
    EXPECT_EQ(gTalkVar[0], 1000u);
}

// ---- The comparison ------------------------------------------------------------------------

TEST_F(ShopTest, TheComparisonReplacesOneSlotOnACopyOfTheStats) {
    Equip(0, 0, kOldSword);
    Equip(0, 5, kRing);
    Equip(0, 6, kRing);   // both accessory slots hold a ring
    Equip(1, 5, kRing);   // member 1: the second accessory slot is free
    gMemberStats[1].status = kStatusDown;
    Equip(1, 0, kOldSword);
    // Snapshots each member's stats as bytes so the check can show the comparison works on a copy.
    std::vector<uint8_t> before[2];
    for (int m = 0; m < 2; ++m) WriteMemberStats(gMemberStats[m], before[m]);
    const struct {
        uint16_t id;
        int32_t attack[2], defence[2];
        bool fits[2];
    } cases[] = {
        {kSword, {7, 7}, {0, 0}, {true, true}},     // replaces the old sword (a downed member's counts too)
        {kBigRing, {7, 10}, {-1, 0}, {true, true}}, // member 0: one ring replaced; member 1: the free slot
        {kMail, {0, 0}, {8, 8}, {true, true}},
        {kHerb, {0, 0}, {0, 0}, {false, false}},
    };
    for (const auto& c : cases) {
        ItemRecord* item = NewItemNode(c.id);
        // ShopEnter comes first so that gShop.members is filled before the comparison.
        ShopEnter();
        ShopCompare(item);
        for (int m = 0; m < 2; ++m) {
            EXPECT_EQ(gShop.members[m].member, m);
            EXPECT_EQ(gShop.members[m].fits, c.fits[m]) << c.id << " member " << m;
            EXPECT_EQ(gShop.members[m].attack, c.attack[m]) << c.id << " member " << m;
            EXPECT_EQ(gShop.members[m].defence, c.defence[m]) << c.id << " member " << m;
            std::vector<uint8_t> after;
            WriteMemberStats(gMemberStats[m], after);
            EXPECT_EQ(after, before[m]) << "member " << m << " stats changed";
        }
        FreeItemNode(item);
    }
    // Slot 5 is the first accessory slot. The 0x200 kind alone has no slot and gives -1.
    EXPECT_EQ(ShopSlotFor(0x400), 5);
    EXPECT_EQ(ShopSlotFor(0x40000200 | 0x8000), 2);
    EXPECT_EQ(ShopSlotFor(0x200), -1);
}

// No old sword is worn here, so the sword's full 12 attack shows. The third member lacks its fit
// bit, so it gets fits false and a zero change.
TEST_F(ShopTest, AMemberWithoutTheFitBitShowsNoChange) {
    SetFlag(32);  // member 2 joins; the sword is for members 0 and 1
    OpenShop({kSword});
    Choose(kShopBuy);
    ASSERT_EQ(gShop.memberCount, 3);
    EXPECT_TRUE(gShop.members[0].fits);
    EXPECT_EQ(gShop.members[0].attack, 12);
    EXPECT_FALSE(gShop.members[2].fits);
    EXPECT_EQ(gShop.members[2].attack, 0);
}

// ---- The equipment page and back ----------------------------------------------------------

int gStandInEnters = 0;

// Leaves the return request only on a visit that came from the shop; otherwise it closes the menu.
void StandInCancel() {
    // As the equipment page's cancel on a visit from the shop.
    gMenuRequest = (gMenuRequest & kMenuFromShop) ? kShopReturnRequest : 0;
}

// The game frame's branch between the menu and the shop.
void MenuOrShopFrame() {
    // Dispatches on the kind bits alone, so flag bits such as kMenuFromShop do not change the
    // branch.
    const uint32_t kind = gMenuRequest & kMenuKindMask;
    if (kind == kMenuShop) ShopFrame();
    else if (kind == kMenuRoot) MenuFrame();
}

TEST_F(ShopTest, BuyingEquipmentAndAnsweringYesOpensTheEquipmentPageWhoseCancelReturns) {
    MenuPage equip{};
    equip.firstId = 36;
    equip.lastId = 41;
    equip.enter = [] { ++gStandInEnters; };
    equip.slots.cancel = StandInCancel;
    gStandInEnters = 0;
    RegisterMenuPage(kPageEquip, equip);
    InitMenu();
    OpenShop({kSword, kHerb});
    Choose(kShopBuy);
    More(kSword, 1);
    Deal();
    ASSERT_EQ(gShop.state, kShopAskEquip);
    ShopConfirm();  // "confirm" is chosen
    EXPECT_EQ(gMenuRequest, kShopEquipRequest);
    EXPECT_EQ(gShop.state, kShopChoosing);
    MenuOrShopFrame();  // the framework opens the page for the shop's visit
    EXPECT_EQ(gStandInEnters, 1);
    EXPECT_EQ(gMenu.pageIndex, kPageEquip);
    EXPECT_EQ(gMenuRequest, kMenuFromShop | kMenuRoot);
    Hold(kMenuKeyEsc);
    MenuOrShopFrame();  // the page's cancel
    // Releasing between presses lets the next Esc count as a new press and not a repeat.
    Release(kMenuKeyEsc);
    EXPECT_EQ(gMenuRequest, kShopReturnRequest);
    MenuOrShopFrame();  // the shop goes on where it was
    EXPECT_EQ(gMenuRequest, uint32_t(kMenuShop));
    EXPECT_EQ(gShop.state, kShopChoosing);
    EXPECT_NE(gShopStockIds, nullptr);
    EXPECT_EQ(Held(kSword), 1);
    EXPECT_EQ(gTalkVar[0], 880u);
    Choose(kShopBuy);
    EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kHerb, kSword}));
    // And the keys close it.
    Hold(kMenuKeyEsc);
    MenuOrShopFrame();
    Release(kMenuKeyEsc);
    EXPECT_EQ(gShop.state, kShopChoosing);
    Hold(kMenuKeyEsc);
    MenuOrShopFrame();
    EXPECT_EQ(gMenuRequest, 0u);
    EXPECT_EQ(gShopStockIds, nullptr);
}

// Turning down the equipping keeps the shop request, so the shop stays open at the choice.
TEST_F(ShopTest, GivingUpTheEquippingStaysInTheShop) {
    OpenShop({kMail});
    Choose(kShopBuy);
    More(kMail, 1);
    Deal();
    ASSERT_EQ(gShop.state, kShopAskEquip);
    ShopKeyMore();
    ShopConfirm();
    EXPECT_EQ(gShop.state, kShopChoosing);
    EXPECT_EQ(gMenuRequest, uint32_t(kMenuShop));
}

// Clearing the request from outside leaves the old list allocated. The next OpenShop must free it
// and build only from the new stock.
TEST_F(ShopTest, AShopLeftOpenByAVisitThatNeverCameBackIsFreedByTheNext) {
    OpenShop({kHerb});
    Choose(kShopBuy);
    gMenuRequest = 0;  // the menu was closed from elsewhere
    OpenShop({kTonic});
    EXPECT_EQ(gShop.list, nullptr);
    Choose(kShopBuy);
    EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kTonic}));
}

// ---- Keys and mouse through the frame -------------------------------------------------------

TEST_F(ShopTest, TheFrameTakesKeysWithTheMenusRepeatRule) {
    OpenShop({kHerb, kTonic});
    // Return on the opening choice takes its default, buy.
    Hold(kMenuKeyReturn);
    ShopFrame();
    Release(kMenuKeyReturn);
    ASSERT_EQ(gShop.state, kShopListing);
    // Right held: the first frame, then every second frame from the 8th.
    int raised = 0;
    // A held key acts on its first frame and then on every second frame from the 8th. Over 12
    // frames that is frames 1, 8, 10 and 12, for a count of 4.
    for (int frame = 1; frame <= 12; ++frame) {
        Hold(kMenuKeyRight);
        ShopFrame();
        raised = Row(kHerb)->count;
    }
    Release(kMenuKeyRight);
    EXPECT_EQ(raised, 1 + 3);  // frames 1, 8, 10, 12
    Hold(kMenuKeyDown);
    ShopFrame();
    Release(kMenuKeyDown);
    EXPECT_EQ(ShopCursorRecord()->id, kTonic);
}

TEST_F(ShopTest, TheMouseChoosesRowsRaisesAndRuns) {
    OpenShop({kHerb, kTonic});
    // Each click lasts one frame, and its key state is wiped afterwards so it is never seen as
    // held.
    auto click = [](int x, int y, int key = kMenuKeyMouseLeft) {
        gKeyInput.mouseX = x;
        gKeyInput.mouseY = y;
        gKeyState[key].state = 1;
        gKeyState[key].framesHeld = 1;
        ShopFrame();
        gKeyState[key] = KeyState{};
    };
    click(290, 330);  // "buy"
    ASSERT_EQ(gShop.state, kShopListing);
    // y 91 lands in the second row, the tonic. The later clicks at x 410 and 390 hit that row's
    // plus and minus.
    click(200, 61 + 25 + 5);  // the second row
    EXPECT_EQ(ShopCursorRecord()->id, kTonic);
    click(410, 61 + 25 + 5);  // its "+"
    click(410, 61 + 25 + 5);
    click(390, 61 + 25 + 5);  // its "-"
    EXPECT_EQ(Row(kTonic)->count, 1);
    click(460, 410);  // "run"
    EXPECT_EQ(gShop.state, kShopAsking);
    click(260, 240);  // "confirm"
    EXPECT_EQ(Held(kTonic), 1);
    // One tonic at 33 leaves 967 of 1000. The right button then acts as cancel from the choice and
    // closes the shop.
    EXPECT_EQ(gTalkVar[0], 967u);
    click(300, 300, kMenuKeyMouseRight);
    EXPECT_EQ(gShop.state, kShopClosed);
    EXPECT_EQ(gMenuRequest, 0u);
}

TEST_F(ShopTest, EveryStateDrawsAFrame) {
    // A real 640x480 back buffer lets each state's drawing run. Several states are forced
    // directly, since only the drawing is under test.
    gBackBuffer = CreateSurface(640, 480);
    ASSERT_NE(gBackBuffer, nullptr);
    Carry(kHerb, 3);
    OpenShop({kHerb, kSword, kMail, kRing, kTonic, kGem, kOldSword, kBigRing, kQuest, kRelic, 3, 4, 7, 8, 9});
    ShopFrame();
    Choose(kShopBuy);
    More(kSword, 1);
    ShopFrame();
    ShopConfirm();
    ShopFrame();  // the question
    gShop.state = kShopNoMoney;
    ShopFrame();
    gShop.state = kShopAskEquip;
    ShopFrame();
    gShop.state = kShopListing;
    ShopKeyPageDown();
    ShopKeyPageDown();
    ShopFrame();
    // The saved background holds one entry per pixel of the 640x480 buffer.
    EXPECT_EQ(gShop.background.size(), size_t(640 * 480));
    EXPECT_EQ(gShop.state, kShopListing);
}

} // namespace
