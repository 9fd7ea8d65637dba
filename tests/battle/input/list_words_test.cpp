// The words a list choice leaves for the turn: the action's preset word and
// side flag in the member's stored command, the item list's refusals by
// tab, and the fusion issued on its place.
#include "battle/battle_start.h"
#include "battle/input/input_texts.h"
#include "tests/battle/input/input_fixture.h"
#include "tests/battle/input/refusal_strip.h"
#include "tests/support/sound_recorder.h"

namespace {

constexpr uint16_t kBattleUse = 0x10;
enum : uint16_t {
    kPlain = 100, kPreset = 101, kSided = 102, kTonic = 200, kIdol = 300,
    kActionPlain = 1, kActionPreset = 2, kActionSided = 3, kActionHeal = 4,
};

class ListWordsPinTest : public BattleInputTest {
protected:
    void SetUp() override {
        BattleInputTest::SetUp();
        ObjFixedFields magic;
        magic.kind = 17;
        ObjFixedFields idol;
        idol.level = 4;
        ActionSpec preset = Hit(0);
        preset.preset = 0x123;
        Table(
            {
                {kPlain, ObjectRecordBytes("Plain", 0x10, {{11, kBattleUse}, {13, kActionPlain}, {14, 0x8006}}, magic)},
                {kPreset, ObjectRecordBytes("Preset", 0x10, {{11, kBattleUse}, {13, kActionPreset}, {14, 0x8006}}, magic)},
                {kSided, ObjectRecordBytes("Sided", 0x10, {{11, kBattleUse}, {13, kActionSided}, {14, 0x8006}}, magic)},
                {kTonic, ObjectRecordBytes("Tonic", 0x1, {{11, kBattleUse}, {13, kActionHeal}, {14, 0x4000 | 30}})},
                {kIdol, ObjectRecordBytes("Idol", 0x800, {{11, kBattleUse}, {13, kActionPlain}}, idol)},
            },
            {{kActionPlain, ActionRecordBytes(Hit(0))},
             {kActionPreset, ActionRecordBytes(preset)},
             {kActionSided, ActionRecordBytes(Hit(0x2))},
             {kActionHeal, ActionRecordBytes(40, 0, 0)}});
    }
    static void Choose(int menu) {
        fMenu = menu;
        OneEntryLists();
        Seld = 1;
        mMove = 0;
        gScrollStep = gScrollZone = 0;
        DoMenuChoice();
    }
};

// The magic's action sets the stored command's extra word (its preset, bit
// 15 dropped) and its side flag (action flag 2); a plain one clears both.
TEST_F(ListWordsPinTest, ThePresetWordAndTheSideFlag) {
    struct Case {
        uint16_t id;
        int extra, side;
    };
    const Case cases[] = {{kPlain, 0, 0}, {kPreset, 0x123, 0}, {kSided, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TearDown();
        SetUp();
        Learn(0, c.id);
        gMagicTab = 0;
        gManCommands[0].extra = 77;
        gManCommands[0].sideFlag = 1 - c.side;
        Choose(kMenuMagic);
        ASSERT_EQ(fMenu, kMenuTarget);
        EXPECT_EQ(gManCommands[0].extra, c.extra);
        EXPECT_EQ(gManCommands[0].sideFlag, c.side);
    }
}

// An item that cannot be used: on tab 1 the sound alone; on another tab
// that lists it the stamina message (at (280, 10), 20 frames, strip and
// centred) with the sound; nothing listed there, nothing at all.
TEST_F(ListWordsPinTest, TheItemListsRefusalsByTab) {
    struct Case {
        int tab;
        int sounds, messages;
    };
    const Case cases[] = {{2, 1, 1}, {1, 1, 0}, {0, 0, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        TearDown();
        SetUp();
        Bag(kTonic, 3);
        gMemberStats[0].gauge[2] = 0;
        gItemTab = c.tab;
        SoundRecorder heard;
        Choose(kMenuItems);
        EXPECT_EQ(fMenu, kMenuItems);
        EXPECT_EQ(Seld, 0);
        EXPECT_EQ(heard.Count(kSfxMenuRefused), c.sounds);
        EXPECT_EQ(heard.sounds.size(), size_t(c.sounds));
        EXPECT_EQ(Messages(), c.messages);
        if (c.messages) {
            ExpectRefusalStrip(kNoStaminaPointsText);
        }
    }
}

// The fusion on a place whose guard is within reach of the item's level:
// the item is used, the command 41 issued and aimed at the guard.
TEST_F(ListWordsPinTest, TheFusionIsIssuedOnItsGuard) {
    struct Case {
        int place, guardLevel;
        bool fused;
    };
    const Case cases[] = {{1, 3, true}, {2, 3, true}, {1, 4, false}, {1, 9, true}, {1, 8, false}, {1, 10, false}, {1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << c.place << ", guard level " << c.guardLevel);
        TearDown();
        SetUp();
        for (int s = 2; s < 4; ++s) {
            ManRole& g = MembersGuard(s);
            g.statsCopy.level = uint8_t(c.guardLevel);
        }
        Bag(kIdol, 2);
        ManRole& r = gManRoles[0];
        r.selectedItemId = kIdol;
        r.itemAct = 9;
        gPlaceChoice = c.place;
        fMenu = kMenuFusion;
        SoundRecorder heard;
        DoMenuChoice();
        if (c.fused) {
            EXPECT_EQ(gChosenCommand[0], 41);
            EXPECT_EQ(gLastCommand, 41);
            EXPECT_EQ(MS, c.place + 2);
            EXPECT_EQ(r.itemAct, kIdol);
            EXPECT_EQ(r.selectedItemId, 0);
            EXPECT_EQ(SEL, 0);
            EXPECT_EQ(fMenu, kMenuNone);
            EXPECT_EQ(Messages(), 0);
            EXPECT_TRUE(heard.sounds.empty());
        } else {
            EXPECT_EQ(gChosenCommand[0], 0);
            EXPECT_EQ(r.itemAct, 9);
            EXPECT_EQ(SEL, 20);
            EXPECT_EQ(fMenu, kMenuFusion);
            ExpectRefusalStrip(kFusionTooLowText);
            EXPECT_EQ(heard.Count(kSfxMenuRefused), 1);
        }
    }
}

}  // namespace
