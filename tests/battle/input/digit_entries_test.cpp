// Every digit of the main row and of the pad chooses its own entry of a
// full icon menu (the capture, the spirit and two treasure skills as
// entries 6 to 9), and what each entry opens.
#include "tests/battle/input/input_fixture.h"
#include "world/story_flags.h"

namespace {

constexpr int kUpKey = 4;

// SetUp gives member 0 what entries 6 to 9 need: capture allowed, flag 90 set, two treasures with
// skills and a full charge; TearDown clears the capture and the flag again.
class DigitEntriesPinTest : public BattleInputTest {
protected:
    void SetUp() override {
        BattleInputTest::SetUp();
        gCaptureAllowed = 1;
        SetFlag(90);
        ManRole& r = gManRoles[0];
        r.treasureId[0] = 700;
        r.treasure[0].w[17] = 21;
        r.treasure[0].w[14] = 0;
        r.treasureId[1] = 701;
        r.treasure[1].w[17] = 22;
        r.treasure[1].w[14] = 0;
        gMemberBattle[0].charge = kChargeFull;
    }
    void TearDown() override {
        gCaptureAllowed = 0;
        ClearFlag(90);
        BattleInputTest::TearDown();
    }
};

TEST_F(DigitEntriesPinTest, EachDigitChoosesItsEntry) {
    // Index k holds the key pressed for digit k, on the main row and on the pad; index 0 is
    // unused.
    constexpr uint8_t kRow[10] = {0, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
    constexpr uint8_t kPad[10] = {0, 0x47, 0x48, 0x49, 0x4B, 0x4C, 0x4D, 0x4F, 0x50, 0x51};
    struct Entry {
        int menu, sel, whole, capture, order;
    };
    // Entry 5 opens no menu and leaves SEL at 0, since it issues command 5 at once.
    const Entry entries[10] = {
        {},
        {kMenuTarget, 20, 0, 0, 0},  {kMenuMagic, 20, 0, 0, 0}, {kMenuItems, 20, 0, 0, 0},
        {kMenuSkills, 20, 0, 0, 0},  {kMenuNone, 0, 0, 0, 0},   {kMenuIcons, 20, 0, 1, 0},
        {kMenuIcons, 20, 0, 0, 1},   {kMenuTarget, 20, 0, 0, 0}, {kMenuTarget, 20, 1, 0, 0},
    };
    for (int pad = 0; pad < 2; ++pad) {
        for (int k = 1; k <= 9; ++k) {
            SCOPED_TRACE(testing::Message() << (pad ? "pad " : "row ") << k);
            // Each of the 18 presses starts again from the fixture's state, so no menu or digit
            // carries over.
            TearDown();
            SetUp();
            gInput.PressKey(pad ? kPad[k] : kRow[k]);
            Frame(kUpKey, 0);
            const Entry& e = entries[k];
            // Only a member still choosing (SEL 20) keeps the extra count of 4.
            EXPECT_EQ(gExtraCount, e.sel ? 4 : 0);
            EXPECT_EQ(gSavedEntry, k);
            EXPECT_EQ(fMenu, e.menu);
            EXPECT_EQ(SEL, e.sel);
            EXPECT_EQ(gWholeSide, e.whole);
            EXPECT_EQ(gCaptureMenuOpen, e.capture);
            EXPECT_EQ(gOrderMenuOpen, e.order);
            EXPECT_EQ(gChosenCommand[0], k == 5 ? 5 : 0);
            // Digit k sets bit k alone; digit 3, for example, gives 0x8.
            EXPECT_EQ(gBattleInput.digitsDown, 1u << k);
        }
    }
}

}  // namespace
