// The cost check of a chosen magic at its bounds: the spirit or stamina held
// against the cost (equal is enough, one short is refused with its message
// and the refusal sound 140), and a role without a member record, which can
// pay for nothing but a free magic.
#include "battle/manrole/man_texts.h"
#include "battle/screen/battle_messages.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

constexpr uint16_t kBattleUse = 0x10;
constexpr uint16_t kAction = 1;
// Magic ids: spirit 6 (cost word 0x8006), stamina 30 (0x401E), free (0).
enum : uint16_t { kSpirit6 = 100, kStamina30 = 101, kFreeMagic = 102 };

class CostCheckPinTest : public ManRoleTest {
protected:
    void SetUp() override {
        ManRoleTest::SetUp();
        ObjFixedFields one;
        one.kind = 17;
        const auto magic = [&](const char* name, uint16_t cost) {
            return ObjectRecordBytes(name, 0x10, {{11, kBattleUse}, {13, kAction}, {14, cost}}, one);
        };
        Table({{kSpirit6, magic("Spark", 0x8006)}, {kStamina30, magic("Dash", 0x401E)}, {kFreeMagic, magic("Calm", 0)}},
              {{kAction, ActionRecordBytes(40, 0, 0)}});
        for (uint16_t id : {kSpirit6, kStamina30, kFreeMagic}) Learn(0, id);
    }
};

TEST_F(CostCheckPinTest, TheGaugeHeldAgainstTheCost) {
    struct Case {
        const char* what;
        int n;
        int16_t spirit, stamina;
        bool noRecord;
        int ok;
        const char* refusal;
    };
    const Case cases[] = {
        {"spirit 6 of 5", 1, 5, 100, false, 0, kNoSpiritText},
        {"spirit 6 of 6", 1, 6, 100, false, 1, nullptr},
        {"spirit 6 of 7", 1, 7, 100, false, 1, nullptr},
        {"spirit 6 without a record", 1, 100, 100, true, 0, nullptr},
        {"stamina 30 of 29", 2, 100, 29, false, 0, kNoStaminaText},
        {"stamina 30 of 30", 2, 100, 30, false, 1, nullptr},
        {"stamina 30 of 31", 2, 0, 31, false, 1, nullptr},
        {"stamina 30 without a record", 2, 100, 100, true, 0, nullptr},
        {"no cost without a record", 3, 0, 0, true, 0, nullptr},
        {"no cost with nothing held", 3, 0, 0, false, 0, nullptr},
        {"no cost with everything held", 3, 100, 100, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBattleMessages();
        ManRole& r = Party(0, 0, 500, 100, 100);
        gMemberStats[0].gauge[1] = c.spirit;
        gMemberStats[0].gauge[2] = c.stamina;
        if (c.noRecord) r.baseStats = nullptr;
        SoundRecorder heard;
        EXPECT_EQ(r.CheckActionCost(0, c.n), c.ok);
        if (c.refusal != nullptr) {
            ASSERT_NE(gBattleMsgs, nullptr);
            EXPECT_STREQ(gBattleMsgs->text, c.refusal);
            ASSERT_EQ(heard.sounds.size(), 1u);
            EXPECT_EQ(heard.sounds[0].id, 140);
        } else {
            EXPECT_EQ(gBattleMsgs, nullptr);
            EXPECT_TRUE(heard.sounds.empty());
        }
        r.baseStats = &gMemberStats[0];
    }
}

}  // namespace
