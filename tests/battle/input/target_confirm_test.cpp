// The target's confirm by the command it issues: the refining's two
// outcomes, the stored command's use, the capture's refusal, and the list
// words the throw and the lure leave for their next opening.
#include "battle/action/action_perform.h"
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

constexpr uint16_t kLeftover = 768;
constexpr uint16_t kTalisman = 500;

class TargetConfirmPinTest : public BattleInputTest {
protected:
    void SetUp() override {
        BattleInputTest::SetUp();
        Table({{kLeftover, ObjectRecordBytes("Leftover", 0x4, {})}, {kTalisman, ObjectRecordBytes("Talisman", 0x4, {})}});
    }
    // The bag's count (old and new) of `id`; 0 when absent.
    static int InBag(uint16_t id) {
        for (ItemRecord* n = gInventory; n != nullptr; n = n->next)
            if (n->id == id) return n->count + n->newCount;
        return 0;
    }
    // Member 0's target confirm for command `code`.
    static void Confirm(int code) {
        SEL = 20;
        fMenu = kMenuTarget;
        si = code;
        MS = 1;
        Seld = 1;
        mMove = 0;
        DoMenuChoice();
    }
};

// The refining: the chosen talisman is used; with the stronger talisman's
// flag the command is 13 and the refinings counted, else it is 3 and the
// leftover goes to the bag.
TEST_F(TargetConfirmPinTest, TheRefiningsTwoOutcomes) {
    struct Case {
        uint8_t flags;
        int chosen, leftover;
        uint32_t counter;
    };
    const Case cases[] = {{0x00, 3, 1, 5}, {0x20, 13, 0, 6}, {0x21, 13, 0, 6}, {0x10, 3, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags));
        TearDown();
        SetUp();
        Bag(kTalisman, 2);
        ManRole& r = gManRoles[0];
        r.selectedItemId = kTalisman;
        r.actionFlags = c.flags;
        gRefineCounter = 5;
        Confirm(30);
        EXPECT_EQ(gChosenCommand[0], c.chosen);
        EXPECT_EQ(gLastCommand, 30);
        EXPECT_EQ(gRefineCounter, c.counter);
        EXPECT_EQ(InBag(kLeftover), c.leftover);
        EXPECT_EQ(InBag(kTalisman), 1);
        EXPECT_EQ(r.selectedItemId, 0);
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(si, 1);
    }
    // Any other command: no talisman used, no leftover, its own code.
    for (int code : {3, 29, 31}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        Bag(kTalisman, 2);
        gManRoles[0].selectedItemId = kTalisman;
        gRefineCounter = 5;
        Confirm(code);
        EXPECT_EQ(gChosenCommand[0], code);
        EXPECT_EQ(gRefineCounter, 5u);
        EXPECT_EQ(InBag(kLeftover), 0);
        EXPECT_EQ(InBag(kTalisman), 2);
        EXPECT_EQ(gManRoles[0].selectedItemId, kTalisman);
    }
}

// The skill entry's confirm (4) runs the member's stored command; no other
// does.
TEST_F(TargetConfirmPinTest, TheSkillConfirmUsesTheStoredCommand) {
    for (int code : {3, 4, 5}) {
        SCOPED_TRACE(code);
        ManRole& r = gManRoles[0];
        r.storedCommand = 405;
        r.command = 9;
        r.actionFlags = 0;
        r.runPrepared = 0;
        Confirm(code);
        const bool used = code == 4;
        EXPECT_EQ(r.command, used ? 405 : 9);
        EXPECT_EQ(r.actionFlags, used ? 0x2 : 0);
        EXPECT_EQ(r.runPrepared, used ? 1u : 0u);
        EXPECT_EQ(gChosenCommand[0], code);
    }
}

// The capture (6) and the lure (80) need a capturable target: without one
// the confirm is refused with the sound and nothing is issued.
TEST_F(TargetConfirmPinTest, TheCaptureNeedsACapturableTargetTable) {
    struct Case {
        int code, capturable;
        bool refused;
    };
    const Case cases[] = {{5, 0, false}, {6, 0, true}, {6, 1, false}, {7, 0, false},
                          {79, 0, false}, {80, 0, true}, {80, 1, false}, {81, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << ", capturable " << c.capturable);
        gBattleInput.targetCapturable = uint8_t(c.capturable);
        gChosenCommand[0] = 0;
        gCommandIssued = 0;
        SoundRecorder heard;
        Confirm(c.code);
        EXPECT_EQ(heard.Count(kSfxMenuRefused), c.refused ? 1 : 0);
        EXPECT_EQ(SEL, c.refused ? 20 : 0);
        EXPECT_EQ(fMenu, c.refused ? kMenuTarget : kMenuNone);
        EXPECT_EQ(si, c.refused ? c.code : 1);
        EXPECT_EQ(Seld, c.refused ? 1 : 0);
        EXPECT_EQ(gChosenCommand[0], c.refused ? 0 : c.code);
        EXPECT_EQ(gCommandIssued, c.refused ? 0u : 1u);
    }
    gBattleInput.targetCapturable = 0;
}

// The throw (27) and the lure (80) open their list on its first row next
// time; every confirm puts the list cursor on row 1.
TEST_F(TargetConfirmPinTest, TheListWordsAfterTheConfirm) {
    gBattleInput.targetCapturable = 1;
    for (int code : {1, 26, 27, 28, 79, 80, 81}) {
        SCOPED_TRACE(code);
        gListTop = 4;
        gListCursor = 6;
        Confirm(code);
        EXPECT_EQ(gListTop, code == 27 || code == 80 ? 0 : 4);
        EXPECT_EQ(gListCursor, 1);
        EXPECT_EQ(gChosenCommand[0], code);
    }
    gBattleInput.targetCapturable = 0;
}

// A magic's confirm starts the member's action timer and lets time run; the
// others leave both.
TEST_F(TargetConfirmPinTest, TheMagicsConfirmStartsTheActionTimer) {
    for (int code : {1, 2, 3}) {
        SCOPED_TRACE(code);
        ManRole& r = gManRoles[0];
        r.action.word24 = 7;
        r.actionTimer = 0;
        Stop = mStop = 1;
        Confirm(code);
        EXPECT_EQ(r.actionTimer, code == 2 ? 2400 : 0);
        EXPECT_EQ(Stop, code == 2 ? 0u : 1u);
        EXPECT_EQ(mStop, code == 2 ? 0u : 1u);
    }
}

}  // namespace
