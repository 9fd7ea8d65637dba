// The act a party role's attack starts: act 40 of its own sprite set; a
// member's strong attack (its own or the battle's) act 41, taking the
// weapon's strong-attack act as its follow-up; a weakened role the weakened
// set's act 40; a guard or a spare member acts 48 or 49 by its attack kind,
// a spare member from its fixed place. The role acts, the attack has started
// and the act freezes with the role's hold.
#include <map>

#include "base/settings.h"
#include "draw/act_pack.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"

namespace {

// Builds one sprite set's act data with a slot for every number from 0 to the highest key, filled
// only where the map names a stream; for keys 40, 41, 48 and 49 that is 50 slots, 46 of them
// empty. The map must not be empty, since its last key sizes the list.
std::vector<uint8_t> Entry(const std::map<int, const char*>& streams) {
    std::vector<ActStreamData> slots(size_t(streams.rbegin()->first + 1), ActStreamData{false, {}});
    for (const auto& [qq, text] : streams) slots[size_t(qq)] = ActStreamData{true, ActWords(text)};
    return BuildActData(slots);
}

class AttackActPins : public ManRoleTest {
protected:
    // Set 1 holds acts 40, 41, 48 and 49 and the weakened set 250 holds only act 40, all with the
    // same one-frame stream, so the cases tell the chosen act apart only by its set and number.
    void SetUp() override {
        ManRoleTest::SetUp();
        ResetActPacks();
        const char* const one = "SD 0 PA 0 O2";
        const std::vector<PackEntryData> entries = {
            {1, Entry({{40, one}, {41, one}, {48, one}, {49, one}})},
            {250, Entry({{40, one}})},
        };
        ASSERT_TRUE(WriteBytesToFile((install / "all_char.act").c_str(), BuildActPack(entries)));
        std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install.Path().c_str());
    }
    // The cases set the global strong attack, so it is zeroed here to keep it from leaking into
    // later tests.
    void TearDown() override {
        ResetActPacks();
        gStrongAttack = 0;
        ManRoleTest::TearDown();
    }
    TempFolder install{"attackact"};
};

TEST_F(AttackActPins, TheActByRoleKindAndStrength) {
    struct Case {
        const char* what;
        uint32_t member;
        uint8_t guard, spare;
        uint8_t strong, battleStrong;
        bool weakened;
        uint16_t attackKind;
        uint16_t altWord;
        uint32_t hold;
        int32_t set, act;
        int battleStrongAfter;
        uint16_t followUpAfter;  // from 5
        bool moved;
    };
    // Fields run in Case order; the last three columns are the battle's strong attack after the
    // call, the follow-up after it and whether the role was moved. With a weapon word of 0 the
    // follow-up stays 5, and with no member a strong attack stays a plain act 40.
    const Case cases[] = {
        {"plain", 1, 0, 0, 0, 0, false, 0, 77, 0, 1, 40, 0, 5, false},
        {"own strong attack", 1, 0, 0, 1, 0, false, 0, 77, 0, 1, 41, 1, 77, false},
        {"the battle's strong attack", 1, 0, 0, 0, 1, false, 0, 77, 0, 1, 41, 1, 77, false},
        {"strong, no strong-attack act", 1, 0, 0, 1, 0, false, 0, 0, 0, 1, 41, 1, 5, false},
        {"strong but no member", 0, 0, 0, 1, 0, false, 0, 77, 0, 1, 40, 0, 5, false},
        {"weakened and strong", 1, 0, 0, 1, 0, true, 0, 77, 0, 250, 40, 0, 5, false},
        {"held", 1, 0, 0, 0, 0, false, 0, 77, 1, 1, 40, 0, 5, false},
        {"guard, kind 1", 0, 1, 0, 0, 0, false, 1, 77, 0, 1, 48, 0, 5, false},
        {"guard, kind 2", 0, 1, 0, 0, 0, false, 2, 77, 0, 1, 49, 0, 5, false},
        {"guard, kind 0", 0, 1, 0, 0, 0, false, 0, 77, 0, 1, 40, 0, 5, false},
        {"guard, kind 3", 0, 1, 0, 0, 0, false, 3, 77, 0, 1, 40, 0, 5, false},
        {"spare, kind 1", 1, 0, 1, 0, 0, false, 1, 77, 0, 1, 48, 0, 5, true},
        {"spare, kind 2", 1, 0, 1, 0, 0, false, 2, 77, 0, 1, 49, 0, 5, true},
        {"spare, kind 0", 1, 0, 1, 0, 0, false, 0, 77, 0, 1, 40, 0, 5, true},
        {"strong spare, kind 1", 1, 0, 1, 1, 0, false, 1, 77, 0, 1, 48, 1, 77, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh services and packs, so an act or a strong attack from the
        // case before cannot decide this one.
        ResetBattleServices();
        ResetActPacks();
        gStrongAttack = c.battleStrong;
        ManRole& r = Party(0, 0);
        r.spriteSet = 1;
        r.member = c.member;
        r.guard = c.guard;
        r.spareFlag = c.spare;
        r.strongAttack = c.strong;
        if (c.weakened) r.status |= kStatusWeakened;
        r.specialMark = c.attackKind;
        r.weapon.w[kObjAltWord] = c.altWord;
        // The follow-up starts at 5 so a strong attack shows up as the weapon's word 77 replacing
        // it.
        r.action.followUp = 5;
        r.holdFlag = c.hold;
        r.acting = 0;
        r.attackStarted = 0;
        // A spare member is expected to leave this place for its fixed one at (320, 310); every
        // other role stays at (100, 200).
        r.SetRolePos(100, 200);
        ASSERT_TRUE(r.StartAttackAct());
        EXPECT_EQ(r.acts[kActPerform].rec.act, c.set);
        EXPECT_EQ(r.acts[kActPerform].rec.qq, c.act);
        EXPECT_EQ(r.acts[kActPerform].freeze, c.hold);
        EXPECT_EQ(int(gStrongAttack), c.battleStrongAfter);
        EXPECT_EQ(r.action.followUp, c.followUpAfter);
        EXPECT_EQ(r.acting, 1u);
        EXPECT_EQ(r.attackStarted, 1u);
        EXPECT_EQ(r.slot.homeX, c.moved ? 320 : 100);
        EXPECT_EQ(r.slot.homeY, c.moved ? 310 : 200);
    }
}

}  // namespace
