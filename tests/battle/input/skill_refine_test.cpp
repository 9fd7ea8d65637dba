// The skill list and the talisman list chosen from the keyboard: the
// prepared action goes to the target on the first enemy, the list's own
// words stay, and an entry that names nothing is taken back.
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

constexpr uint16_t kBattleUse = 0x10;
enum : uint16_t { kRally = 100, kCharmStone = 200, kActionHit = 1 };

class SkillRefinePinTest : public BattleInputTest {
protected:
    void SetUp() override {
        BattleInputTest::SetUp();
        ObjFixedFields party;
        party.kind = 20;
        Table(
            {
                {kRally, ObjectRecordBytes("Rally", 0x10, {{11, kBattleUse}, {13, kActionHit}, {14, 0x8006}}, party)},
                {kCharmStone, ObjectRecordBytes("Stone", 0x8000000, {{11, kBattleUse}, {13, kActionHit}})},
            },
            {{kActionHit, ActionRecordBytes(Hit(0))}});
    }
    static void Choose(int menu, int cursor, int count) {
        fMenu = menu;
        gSkillCursor = gListCursor = cursor;
        gSkillCount = uint8_t(count);
        gListCount = uint16_t(count);
        gListTop = 0;
        Seld = 1;
        mMove = 0;
        gScrollStep = gScrollZone = 0;
        MS = 0;
        gPanelOpenStep = 6;
        gManHitAct[0] = 55;
        gKeyState[kKeyConfirm].framesHeld = 1;
        DoMenuChoice();
    }
};

TEST_F(SkillRefinePinTest, ASkillGoesToTheFirstEnemy) {
    Learn(0, kRally);
    SoundRecorder heard;
    Choose(kMenuSkills, 1, 1);
    ASSERT_EQ(fMenu, kMenuTarget);
    EXPECT_EQ(MS, 1);
    EXPECT_EQ(Seld, 1);
    EXPECT_EQ(gWholeSide, 0);
    EXPECT_EQ(gManCommands[0].commandSet, 0);
    EXPECT_EQ(gManCommands[0].sideFlag, 0);  // its action has no flag 2
    EXPECT_EQ(gManRoles[0].magicId, kRally);
    EXPECT_EQ(gManHitAct[0], 55);
    EXPECT_EQ(gPanelOpenStep, 0);
    EXPECT_EQ(gKeyState[kKeyConfirm].framesHeld, 2u);
    EXPECT_TRUE(heard.sounds.empty());
    // The second of two rows names no skill: taken back without a sound.
    Choose(kMenuSkills, 2, 2);
    EXPECT_EQ(fMenu, kMenuSkills);
    EXPECT_EQ(Seld, 0);
    EXPECT_EQ(MS, 0);
    EXPECT_TRUE(heard.sounds.empty());
}

TEST_F(SkillRefinePinTest, ATalismanGoesToTheFirstEnemy) {
    Bag(kCharmStone, 2);
    SoundRecorder heard;
    Choose(kMenuRefine, 1, 1);
    ASSERT_EQ(fMenu, kMenuTarget);
    EXPECT_EQ(MS, 1);
    EXPECT_EQ(Seld, 1);
    EXPECT_EQ(gManCommands[0].commandSet, 0);
    EXPECT_EQ(gManRoles[0].GetSelectedItemId(), kCharmStone);
    EXPECT_EQ(gManHitAct[0], 55);
    EXPECT_EQ(gPanelOpenStep, 0);
    EXPECT_TRUE(heard.sounds.empty());
    // The second of two cells holds nothing: refused with the sound.
    Choose(kMenuRefine, 2, 2);
    EXPECT_EQ(fMenu, kMenuRefine);
    EXPECT_EQ(Seld, 0);
    EXPECT_EQ(MS, 0);
    EXPECT_EQ(heard.Count(kSfxMenuRefused), 1);
}

}  // namespace
