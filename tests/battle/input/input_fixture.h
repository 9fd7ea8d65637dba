// Two members and two enemies in a battle whose command menu is up for
// member 0 (SEL 20), with helpers that write the key states frame by frame as
// the key update would.
#pragma once
#include <vector>

#include "base/input.h"
#include "battle/action/action_perform.h"
#include "battle/action/action_state.h"
#include "battle/battle_frame.h"
#include "battle/input/battle_input.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "battle/results/battle_results.h"
#include "battle/turn/targeting.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/input/mouse_at.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tools/obj_db_writer.h"
#include "world/org/count_list.h"
#include "world/walk/key_state.h"

class BattleInputTest : public ManRoleTest {
protected:
    void SetUp() override {
        ManRoleTest::SetUp();
        gInput.ReleaseDInput();
        ClearKeyStates();
        Party(0, 0);
        Party(1, 1);
        gBattle.partyMask = 0x3;
        Enemy(0);
        Enemy(1);
        gEnemyTargetOrder[0] = 0;
        gEnemyTargetOrder[1] = 1;
        SEL = 20;
        fMenu = kMenuIcons;
        gBattleEnding = 1;
        gPanelOpenStep = 6;
        gOpeningSlot = 0x80;
        ResetCommandFlags();
    }
    void TearDown() override {
        gInput.ReleaseDInput();
        ClearKeyStates();
        ManRoleTest::TearDown();
    }

    // One frame with record `k` held for `frames` frames (0: up) and the
    // others up, as the key update leaves them.
    static void Frame(int k, uint32_t frames) {
        ClearKeyStates();
        gKeyState[k].framesHeld = frames;
        gKeyState[k].state = frames != 0 ? 1 : 0;
        BattleKeyInput();
    }
    // One press of record `k` (a single frame).
    static void Press(int k) { Frame(k, 1); }

    // Member 0's talisman spirit, in party slot `slot` (its own record).
    ManRole& MembersSpirit(int slot = 2) {
        ManRole& spirit = Member(slot, slot);
        spirit.member = 0;
        spirit.spirit = 1;
        return spirit;
    }
    // Member 0's summoned guard, in party slot `slot` (its own record).
    ManRole& MembersGuard(int slot = 2) {
        ManRole& guard = Member(slot, slot);
        guard.member = 0;
        guard.SetGuardFlag(1);
        return guard;
    }
    // The magic and item lists of one entry each, the cursor on it at the
    // top.
    static void OneEntryLists() {
        gMagicCount = 1;
        gListCount = 1;
        gMagicCursor = gListCursor = 1;
        gMagicTop = gListTop = 0;
    }
    // Member 0 carrying the stack skill (code 39, treasure 700) at skill
    // value `value`, the fame lists otherwise empty.
    static ManRole& StackSkill(int value) {
        FreeFameLists();
        ManRole& r = gManRoles[0];
        r.treasureId[0] = 700;
        r.treasure[0].w[kObjAltWord] = 39;
        r.treasure[0].w[kObjGrowthMax] = 100;
        r.treasure[0].w[kObjCostWord] = 0;
        SetCountPercent(&gFameList3, 700, 100, value);
        return r;
    }
    // A hitting action: value 80 in element 4, follow-up act 7001, rate
    // 1000, with `flags`.
    static ActionSpec Hit(uint32_t flags) {
        ActionSpec a;
        a.value = 80;
        a.element = 4;
        a.followUp = 7001;
        a.rate = 1000;
        a.flags = flags;
        return a;
    }
};

// The icon menu of the base set-up, chosen entry by entry.
class IconChoiceTest : public BattleInputTest {
protected:
    // Icon entry 6 carries `code`, available.
    static void Extra(int code) {
        gExtraCount = 1;
        gExtraCodes[0] = code;
        gIconEnabled[6] = 1;
    }
    // Entry `entry` confirmed, by the mouse or the keyboard.
    static void ChooseEntry(int entry, bool mouse = false) {
        si = entry;
        Seld = 1;
        mMove = mouse ? 1 : 0;
        gPanelOpenStep = 6;
        DoMenuChoice();
    }
};
