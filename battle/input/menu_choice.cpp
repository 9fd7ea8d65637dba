// What a confirmed choice of the command menus does, state by state.
#include "battle/input/menu_choice.h"

#include "battle/results/battle_results.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/input.h"
#include "base/random.h"
#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/hud/hud_pieces.h"
#include "battle/input/battle_input.h"
#include "battle/input/input_common.h"
#include "battle/input/input_state.h"
#include "battle/input/input_texts.h"
#include "battle/manrole/man_battle.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_messages.h"
#include "battle/action/action_perform.h"
#include "battle/action/action_state.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/targeting.h"
#include "media/music.h"
#include "world/party/item_list.h"
#include "world/story_flags.h"

namespace {

// The word of a treasure record that ResetCommandFlags reads as the skill code it offers.
constexpr int kTreasureKindWord = 17;  // a treasure's skill kind
constexpr uint32_t kRefuseFlags = kMsgStrip | kMsgCentred;
constexpr uint16_t kRefuseLife = 20;
constexpr uint32_t kSummonAction = 0x10;  // the prepared item summons a guard
constexpr uint32_t kRefineAction = 0x20;  // the refining makes the stronger talisman
constexpr uint16_t kRefineLeftover = 768;
// The story flag that must be set before ResetCommandFlags offers the spirit's order entry.
constexpr int kStoryFlagSpirit = 90;
// A sub-menu's framed piece slides in from this far off its place, the
// offset halving each frame (7 frames).
constexpr int32_t kSubMenuSlide = 64;
// The two guard places, indexed by place - 1. In a mirrored battle SummonGuard uses 640 - x, so
// place 1 at x 375 moves to 265.
constexpr int16_t kGuardPlaceX[2] = {375, 400};
constexpr int16_t kGuardPlaceY[2] = {200, 350};

// The refusal shows the text as a short battle message and plays the refusal sound. It changes no
// menu state, so the callers simply return and the player can choose again.
void Refuse(const char* text) {
    AddBattleMessage(280, 10, kRefuseLife, text, kRefuseFlags);
    MenuSound(kSfxMenuRefused);
}

// mMove 1 marks a choice made with the mouse. On a keyboard choice, the choosers place the target
// cursor themselves through NextEnemyTarget.
bool MouseChose() { return mMove == 1; }

// Every list opened from the icon menu puts the pointer on this one point of the panel.
void PlaceMouseOnList() { gInput.SetMousePos(240, 198); }

// The first party role that is a spirit, or null when none is in the battle. The order and
// spirit-target writes go through it.
ManRole* SpiritRole() {
    for (uint32_t s = 0; s < gBattleManCount && s < uint32_t(kMaxManRoles); ++s)
        if (gManRoles[s].IsSpiritRole()) return &gManRoles[s];
    return nullptr;
}

// This counts the guards the battle start recorded, not the ones standing now; GuardStands checks
// the roles themselves.
int GuardCount() { return int(gBattleStart.guardCount); }

bool GuardStands() {
    for (uint32_t s = 0; s < gBattleManCount && s < uint32_t(kMaxManRoles); ++s)
        if (gManRoles[s].IsGuardRole() && !gManRoles[s].IsOut()) return true;
    return false;
}

void ClearAllHighlights() {
    ClearSideHighlights(0);
    ClearSideHighlights(1);
}

// The cursor on the first enemy standing along the target order from
// gEnemyPick on; false when none stands.
bool TargetFirstStanding() {
    const int n = int(std::min<uint32_t>(gBattleMonCount, kMaxMonRoles));
    // With no enemies n is 0: pick clamps to 1, the loop does not run, and the result is false.
    int pick = std::clamp(gEnemyPick, 1, std::max(1, n));
    for (int tries = 0; tries < n; ++tries) {
        const int e = EnemyAtPick(pick);
        if (EnemyStanding(e)) {
            gEnemyPick = pick;
            MarkEnemyTarget(e);
            return true;
        }
        // pick % n + 1 wraps n back to 1. With n 4, a walk from pick 3 tries 3, 4, 1 and 2, so
        // each position is tried once.
        pick = pick % n + 1;
    }
    return false;
}

// ---- State 1: the icon menu ----

// The entry's code acts (step 5 of the icon choice).
void ActOnCode(ManRole& role, int code) {
    switch (code) {
    // The target menu opens on the enemy at the remembered pick, or on index 0 when that pick
    // names none.
    case 1: {
        fMenu = kMenuTarget;
        const int e = EnemyAtPick(gEnemyPick);
        gTargetEnemy = e >= 0 ? e : 0;
        return;
    }
    case 2:
        fMenu = kMenuMagic;
        gMagicTop = 0;
        PlaceMouseOnList();
        return;
    case 3:
        fMenu = kMenuItems;
        gListCursor = 1;
        gListTop = 0;
        PlaceMouseOnList();
        return;
    case 4:
        fMenu = kMenuSkills;
        gSkillCursor = 1;
        PlaceMouseOnList();
        return;
    // These codes need neither a target nor a list: the command is taken at once and the menu
    // closes.
    case 5: case 28: case 32: case 34: case 35: case 36:
        IssueCommandNow(code);
        return;
    // ChooseIcon sets gCaptureMenuOpen to 128 once a capture way has been picked from the
    // two-entry sub-menu. Only then does code 6 go on to the target; otherwise it opens that
    // sub-menu on choice 1.
    case 6:
        if (gCaptureMenuOpen == 128) {
            // A capture way was chosen: the target follows.
            fMenu = kMenuTarget;
            gCaptureChoice = 1;
        } else {
            gCaptureMenuOpen = 1;
            gCaptureChoice = 1;
            // Each sub-menu slides in along a different one of SetPanelSlide's three offsets:
            // capture uses the second, the order menu the first, and the element row the third.
            SetPanelSlide(0, kSubMenuSlide, 0);
        }
        return;
    case 7:
        gOrderMenuOpen = 1;
        SetPanelSlide(kSubMenuSlide, 0, 0);
        if (const ManRole* spirit = SpiritRole()) gOrderCursor = std::clamp<int>(spirit->GetGhostOrder(), 1, 8);
        return;
    case 21: case 23: case 29: case 31: case 33: case 37:
        fMenu = kMenuTarget;
        return;
    // gWholeSide 1 makes the target menu take all enemies, and StepTarget then moves nothing. Seld
    // 1 means the next confirm is taken by ConfirmTarget at once, without an arming press.
    case 22: case 24:
        fMenu = kMenuTarget;
        gWholeSide = 1;
        Seld = 1;
        return;
    case 25:
        fMenu = kMenuTarget;
        // BattleKeyBack clears bit 0x10 again when the player backs out of the target menu.
        gControlWord |= 0x10;
        return;
    case 26:
        fMenu = kMenuTarget;
        gAimWord = 0;
        return;
    case 27: case 41:
        fMenu = code == 27 ? kMenuThrow : kMenuFusionList;
        gListCursor = 1;
        gListTop = 0;
        PlaceMouseOnList();
        return;
    case 30:
        fMenu = kMenuRefine;
        gListCursor = 1;
        PlaceMouseOnList();
        return;
    case 38:
        gElementMenuOpen = 1;
        gElementChoice = 1;
        SetPanelSlide(0, 0, kSubMenuSlide);
        return;
    // SEL is read first because IssueCommandNow clears it. The saved id marks the charging member,
    // whose icon menu then steps between two entries only.
    case 39: {
        const int id = SEL;
        IssueCommandNow(39);
        gChargingAlly = id;
        return;
    }
    case 40:
        // If a member is already recorded in gReleaseAlly, the entry goes on to the target.
        // Otherwise the commanding member is recorded and command 40 is taken at once.
        if (gReleaseAlly != -1) {
            fMenu = kMenuTarget;
            ClearExtraEntries();
        } else {
            gReleaseAlly = SEL;
            IssueCommandNow(40);
        }
        return;
    // An unknown code only plays the refusal sound and leaves fMenu as it was.
    default:
        (void)role;
        MenuSound(kSfxMenuRefused);
        return;
    }
}

void ChooseIcon() {
    // A choice is taken only once the panel's opening step has reached 6 and Seld has armed the
    // confirm.
    if (Seld != 1 || gPanelOpenStep != 6) return;
    ManRole* role = CommandingRole();
    if (role == nullptr) return;
    // An open sub-menu takes the confirm before the grid. Order cursor 1..7 sets the spirit's
    // order, and 8 goes on to choose the spirit's target. In both cases the sub-menu closes with
    // the cursor back on entry 7.
    if (gOrderMenuOpen) {
        ManRole* spirit = SpiritRole();
        if (gOrderCursor >= 1 && gOrderCursor <= 7) {
            if (spirit) spirit->SetGhostOrder(uint16_t(gOrderCursor));
        } else if (gOrderCursor == 8) {
            fMenu = kMenuSpiritTarget;
            TargetFirstStanding();
        }
        gOrderMenuOpen = 0;
        si = 7;
        return;
    }
    // Capture choice 2 opens the capture item list. Choice 1 records the way (128) and falls
    // through: entry 6 is then taken below, and ActOnCode sends code 6 on to the target.
    if (gCaptureMenuOpen == 1) {
        if (gCaptureChoice == 2) {
            fMenu = kMenuCaptureItems;
            gCaptureMenuOpen = 128;
            gListCursor = 1;
            gListTop = 0;
            return;
        }
        gCaptureMenuOpen = 128;
        si = 6;
    }
    if (gElementMenuOpen) {
        role->SetRoleElement(uint16_t(gElementChoice));
        gElementMenuOpen = 0;
        IssueCommandNow(38);
        return;
    }
    // A charging member has two entries. Entry 1 issues code 39 again when CanRaiseStackCount
    // allows it and refuses with the charge text otherwise. Entry 2 goes on as code 1, which opens
    // the target menu.
    const bool charging = gChargingAlly != -1 && SEL == gChargingAlly;
    if (si < 1 || si > kIconEntries) si = 1;
    // A charging member needs only entry 1 enabled. Any other member needs the entry to exist
    // (1..5 always, 6..9 up to the extra count) and to be enabled.
    if (charging ? (si == 1 && !gIconEnabled[1]) : (!IconEntryExists(si) || !gIconEnabled[si])) {
        MenuSound(kSfxMenuRefused);
        return;
    }
    Seld = 0;
    gWholeSide = 0;
    // gSavedEntry keeps the grid position because si is replaced by the code below. BattleKeyBack
    // restores si from it when the player backs out of the target menu or a list.
    gSavedEntry = si;
    int code = IconEntryCode(si);
    if (charging) {
        if (si == 1) {
            if (role->CanRaiseStackCount())
                IssueCommandNow(39);
            else
                Refuse(kChargeTooLowText);
            return;
        }
        code = 1;
    }
    si = code;
    const bool mouse = MouseChose();
    ActOnCode(*role, code);
    // The key bindings are reset after a mouse choice, and after any choice that does not end in
    // the target menu. A keyboard choice into the target menu instead puts the cursor on a
    // standing enemy, unless the whole side is taken.
    if (mouse || fMenu != kMenuTarget) ResetBattleKeyBindings();
    if (!mouse && fMenu == kMenuTarget && !gWholeSide) NextEnemyTarget();
    // si now holds the code. Codes 6 and 7 and the element row open sub-menus inside the same
    // panel, so they keep its opening step; any other choice restarts it.
    if (si != 6 && si != 7 && !gElementMenuOpen) gPanelOpenStep = 0;
}

// ---- Lists: the action is prepared and the target chosen ----

// The act a spell or item chosen from the magic or item list plays on its
// target (the action performance's hit act of the slot): the object's id
// word, as the battle script's use instruction takes it; -1 for any other
// list, which leaves the hit act as it is. Without it the hit act of an
// earlier action (or none) played, and a spell showed nothing on its
// target. Read before the choice takes the item: the last one of a kind
// leaves the list with it, and its act (and with it the heal) was lost.
int ListHitAct(ManRole& role, int entry) {
    const ItemRecord* e = nullptr;
    if (fMenu == kMenuMagic) e = role.FindNthMagic(uint32_t(gMagicTab), 0, entry);
    else if (fMenu == kMenuItems) e = role.FindNthItem(uint32_t(gItemTab), entry);
    else return -1;
    // An entry without a record gives act 0, which SetListHitAct still stores; only -1 leaves the
    // slot's act unchanged.
    return e != nullptr ? e->obj.w[kObjIdWord] : 0;
}
void SetListHitAct(int slot, int act) {
    // std::size bounds the slot by the hit-act table itself, so a -1 from CommandingSlot is
    // dropped as well.
    if (act < 0 || slot < 0 || slot >= int(std::size(gManHitAct))) return;
    gManHitAct[slot] = uint16_t(act);
}

// The entry the list panel keeps for the choice (gPanelEntry): the one its
// bar stands on, armed again for a cursor moved since the panel was drawn.
int ArmedEntry(int cursor, int top, int count) {
    ArmListEntry(cursor, top, count);
    return gPanelEntry;
}

void ChooseFromList() {
    ManRole* role = CommandingRole();
    const int slot = CommandingSlot();
    // A tab clicked with the mouse takes this confirm. The list switches to that tab and restarts
    // on row 1 at the top, and nothing is chosen.
    if ((fMenu == kMenuMagic || fMenu == kMenuItems) && gBattleInput.pendingTab >= 0) {
        const int tab = gBattleInput.pendingTab;
        gBattleInput.pendingTab = -1;
        if (fMenu == kMenuMagic) {
            gMagicTab = std::clamp(tab, 0, 2);
            gMagicCursor = 1;
            gMagicTop = 0;
        } else {
            gItemTab = std::clamp(tab, 0, 3);
            gListCursor = 1;
            gListTop = 0;
        }
        MenuSound(kSfxMenuStep);
        return;
    }
    // Nothing is chosen while Seld is unarmed or a scroll-bar step or zone is active.
    if (Seld != 1 || gScrollStep != 0 || gScrollZone != 0 || role == nullptr) return;
    Seld = 0;
    int entry = 0, count = 0;
    switch (fMenu) {
    // Magic and item lists take the entry the panel arms under the bar, and skills take the cursor
    // as the entry. Any other list that reaches here, the refine grid among them, takes
    // gListCursor as it stands, without adding a top row.
    case kMenuMagic: entry = ArmedEntry(gMagicCursor, gMagicTop, gMagicCount); count = gMagicCount; break;
    case kMenuItems: entry = ArmedEntry(gListCursor, gListTop, gListCount); count = gListCount; break;
    case kMenuSkills: entry = gSkillCursor; count = gSkillCount; break;
    default: entry = gListCursor; count = gListCount; break;
    }
    // For example, a list of 3 items with the cursor on row 5 arms 0 and is refused here.
    if (entry < 1 || entry > count) {
        MenuSound(kSfxMenuRefused);
        return;
    }
    int r = 0;
    const int hitAct = ListHitAct(*role, entry);
    switch (fMenu) {
    case kMenuMagic:
        if (!role->CheckActionCost(uint32_t(gMagicTab), entry)) return;
        r = role->SelectMagic(uint32_t(gMagicTab), 0, entry, nullptr);
        // A 65535 from SelectMagic ends the choice: the list stays open and Seld stays cleared.
        if (r == 65535) return;
        break;
    case kMenuItems: {
        uint16_t act = 65535;
        int flag = 0;
        if (!role->SelectItem(uint32_t(gItemTab), entry, &act, &flag)) {
            // A refused item on tab 1 only plays the sound. On other tabs the stamina text is
            // shown when SelectItem reported an act; an act left at 65535 shows nothing.
            if (gItemTab == 1)
                MenuSound(kSfxMenuRefused);
            else if (act != 65535)
                Refuse(kNoStaminaPointsText);
            return;
        }
        r = flag;
        // An item that summons a guard skips the target menu. If a guard was recorded at the
        // start, the place menu opens, starting on place 1 only when there were two guards and on
        // place 2 otherwise. With none, place 1 is summoned at once.
        if (role->actionFlags & kSummonAction) {
            if (GuardCount() >= 1) {
                fMenu = kMenuGuardPlace;
                gPlaceChoice = GuardCount() >= 2 ? 1 : 2;
                gPanelOpenStep = 0;
                ResetBattleKeyBindings();
            } else {
                SummonGuard(1, true);
            }
            return;
        }
        break;
    }
    case kMenuSkills:
        r = role->SelectMagic(0, 1, entry, nullptr);
        if (r == 65535) return;
        break;
    default: {
        uint16_t act = 65535;
        int flag = 0;
        if (!role->SelectItem(5, entry, &act, &flag)) {
            MenuSound(kSfxMenuRefused);
            return;
        }
        r = flag;
        break;
    }
    }
    SetListHitAct(slot, hitAct);
    StoredCommand& c = gManCommands[slot];
    c.extra = role->GetActionPresetWord();
    c.sideFlag = role->TestActionFlags(0x2) ? 1 : 0;
    // lurePending sends the target confirm into ConfirmTarget's lure branch, and it also keeps the
    // spell off the party side below.
    gBattleInput.lurePending = (fMenu == kMenuMagic && role->IsActionFlag17()) ? 1 : 0;
    const bool keyboard = !MouseChose();
    const int tab = fMenu == kMenuMagic ? gMagicTab : fMenu == kMenuItems ? gItemTab : -1;
    const bool list = fMenu == kMenuMagic || fMenu == kMenuItems;
    // Flag 0x1 takes a whole side, with MS set to the enemy count. commandSet 1 means
    // ConfirmTarget adds no targets to the count: here that holds for tab 2 of a list or a 0
    // result.
    if (role->TestActionFlags(0x1)) {
        gWholeSide = 1;
        Seld = 1;
        MS = int(gBattleMonCount);
        c.commandSet = (list && (tab == 2 || r == 0)) ? 1 : 0;
    } else {
        // The party side is chosen for a 0 result from magic tabs 1 and 2 (without a lure) or from
        // item tabs 1 to 3. A tab-0 spell or any non-zero result goes to the enemies.
        const bool party = r == 0 && ((fMenu == kMenuMagic && (tab == 1 || tab == 2) && !gBattleInput.lurePending) ||
                                      (fMenu == kMenuItems && tab >= 1 && tab <= 3));
        c.commandSet = party ? 1 : 0;
        if (party) {
            // With fewer than four members, the commanding slot is marked directly. With four,
            // TargetCommandingMember also sets gEnemyPick to the member's place in the pick order.
            if (MembersPresent() < 4) {
                MarkPartyTarget(slot);
                if (keyboard) Seld = 1;
            } else {
                TargetCommandingMember();
            }
        } else if (keyboard) {
            NextEnemyTarget();
        }
    }
    // Every successful choice that reaches here ends in the target menu, including a whole-side
    // one, and ConfirmTarget then takes it.
    fMenu = kMenuTarget;
    gPanelOpenStep = 0;
    ResetBattleKeyBindings();
}

// ---- Throw (27) and capture items (80) ----

void ChooseThrowOrCapture() {
    ManRole* role = CommandingRole();
    if (Seld != 1 || gScrollStep != 0 || gScrollZone != 0 || role == nullptr) return;
    // An empty capture list ignores the confirm and keeps Seld armed; the other lists go on and
    // are refused below.
    if (fMenu == kMenuCaptureItems && gListCount == 0) return;
    Seld = 0;
    const int entry = ArmedEntry(gListCursor, gListTop, gListCount);
    uint16_t act = 65535;
    int flag = 0;
    if (entry < 1 || entry > gListCount || !role->SelectItem(fMenu == kMenuThrow ? 4 : 6, entry, &act, &flag)) {
        MenuSound(kSfxMenuRefused);
        return;
    }
    // si 80 makes ConfirmTarget check that the target can be captured, and makes BattleKeyBack
    // return to the capture list. A throw keeps si 27 from ChooseIcon, which BattleKeyBack maps
    // back to the throw list.
    if (fMenu == kMenuCaptureItems) si = 80;
    fMenu = kMenuTarget;
    if (MouseChose())
        ResetBattleKeyBindings();
    else
        NextEnemyTarget();
}

// ---- Guard fusion ----

void ChooseFusionList() {
    ManRole* role = CommandingRole();
    const int slot = CommandingSlot();
    if (Seld != 1 || gScrollStep != 0 || gScrollZone != 0 || role == nullptr) return;
    Seld = 0;
    // Seld is cleared before the guard check, so after a refusal the confirm must be armed again.
    if (!GuardStands()) {
        Refuse(kNoGuardText);
        return;
    }
    const int entry = ArmedEntry(gListCursor, gListTop, gListCount);
    uint16_t act = 65535;
    int flag = 0;
    if (entry < 1 || entry > gListCount || !role->SelectItem(3, entry, &act, &flag)) {
        MenuSound(kSfxMenuRefused);
        return;
    }
    // The target starts on the first standing guard in slot order, and commandSet 1 keeps
    // ConfirmTarget from counting targets.
    for (uint32_t s = 0; s < gBattleManCount && s < uint32_t(kMaxManRoles); ++s) {
        if (gManRoles[s].IsGuardRole() && !gManRoles[s].IsOut()) {
            MS = int(s) + 1;
            break;
        }
    }
    gManCommands[slot].commandSet = 1;
    si = 41;
    fMenu = kMenuFusion;
    gPlaceChoice = 1;
    gPanelOpenStep = 0;
    ResetBattleKeyBindings();
}

void ChooseFusion() {
    ManRole* role = CommandingRole();
    if (role == nullptr) return;
    // gPlaceChoice (1 or 2) names a guard place. GuardPlaceSlot turns it into a party slot, which
    // must hold a guard role.
    const int g = GuardPlaceSlot(gPlaceChoice);
    if (g < 0 || uint32_t(g) >= gBattleManCount || !gManRoles[g].IsGuardRole()) {
        Refuse(kNoGuardText);
        return;
    }
    ManRole& guard = gManRoles[g];
    if (guard.IsFused()) {
        Refuse(kFusedText);
        return;
    }
    // The level check uses the selected item and the member's weapon-skill value for code 41. The
    // item is consumed and command 41 issued only after the guard passes.
    const uint16_t item = role->GetSelectedItemId();
    if (!guard.CheckGuardLevel(item, role->SelectRoleWeaponSkill(41))) {
        Refuse(kFusionTooLowText);
        return;
    }
    role->itemAct = role->ConsumeSelectedItem(3, 0);
    IssueCommandNow(41);
    // IssueCommandNow sets its own MS, so the guard's number is written after it and the command
    // aims at that guard.
    MS = g + 1;
}

// ---- Target ----

void ConfirmTarget() {
    if (MS == -1 || (SEL == 0 && gAutoAttack == 0)) return;
    // The first confirm on a target menu only arms Seld; the next one takes the target.
    if (Seld == 0) {
        Seld = 1;
        return;
    }
    ManRole* role = CommandingRole();
    const int slot = CommandingSlot();
    // Capture (si 6 or 80) needs the panel's capturable answer for the enemy under the cursor;
    // otherwise the confirm is refused and the menu stays.
    if ((si == 6 || si == 80) && !gBattleInput.targetCapturable) {
        MenuSound(kSfxMenuRefused);
        return;
    }
    if (role == nullptr) return;
    StoredCommand& c = gManCommands[slot];
    // A lure records the chosen enemy (MS - 1) as the lure mark and then aims the command at the
    // caster's own slot.
    if (gBattleInput.lurePending) {
        c.commandSet = 1;
        role->SetLureMark(uint16_t(MS - 1));
        MS = slot + 1;
        gBattleInput.lurePending = 0;
    }
    // Clearing SEL ends the member's command, and gLastSel keeps who chose for the charge and
    // release checks that follow.
    gLastCommand = si;
    gChosenCommand[slot] = si;
    gLastSel = SEL;
    SEL = 0;
    if (gChargingAlly == gLastSel) gChargingAlly = -1;
    if (gReleaseAlly == gLastSel && si == 40) gReleaseAlly = -1;
    role->SetCommandChosen(1);
    gCommandIssued = 1;
    fMenu = kMenuNone;
    mMove = 0;
    Seld = 0;
    if (gWholeSide) {
        c.wholeSide = 1;
        c.targetCount = 0;
        gChosenCommand[slot] = gLastCommand;
    }
    // For example, a whole-side choice with 3 enemies standing adds 3, and a single target adds 1.
    if (c.commandSet == 0) {
        // The player marked the targets: the turn does not count them again.
        c.targetCount += gWholeSide ? StandingEnemyCount() : 1;
        gOrder.targetsMarked = 1;
        // The enemy the player aimed at is the one the automatic roles
        // (the spirit, the guards) take first.
        if (!gWholeSide && EnemyStanding(MS - 1)) gLastPlayerTarget = MS;
    }
    // A refine (si 30) uses up the selected item. The command becomes 13 and the refine counter
    // rises when the action carries kRefineAction; otherwise the command becomes 3 and
    // kRefineLeftover is added to the loot.
    if (si == 30) {
        gChosenCommand[slot] = 3;
        role->ConsumeSelectedItem(5, 0);
        if (role->actionFlags & kRefineAction) {
            gChosenCommand[slot] = 13;
            ++gRefineCounter;
        } else {
            AddLootItem(kRefineLeftover, 0);
        }
    } else if (si == 4) {
        role->UseStoredCommand();
    }
    if (si == 27 || si == 80) {
        gListCursor = 1;
        gListTop = 0;
    }
    gCaptureMenuOpen = 0;
    ClearAllHighlights();
    gListCursor = 1;
    // Only a spell starts the member's action timer and lifts the stop here; other commands lift
    // it only under auto attack.
    if (si == 2) {
        Stop = mStop = 0;
        role->StartActionTimer();
    }
    ResetBattleKeyBindings();
    si = 1;
    ClearExtraEntries();
    if (gAutoAttack) Stop = mStop = 0;
}

// ---- State 7: the controlled enemy ----

void ChooseControlRow() {
    ManRole* role = CommandingRole();
    const int slot = CommandingSlot();
    if (role == nullptr) return;
    // Rows run: 1 attack, then each carried object, then each enemy skill, and the last row
    // (gControlRows) releases the enemy.
    if (gControlCursor >= gControlRows) {
        // The release is the member's command: its turn takes the chosen
        // command, so 99 goes there too, or the turn would repeat the
        // member's previous choice and the enemy would stay controlled.
        gLastCommand = 99;
        gChosenCommand[slot] = 99;
        role->SetCommandChosen(1);
        MS = slot + 1;
        gLastSel = SEL;
        SEL = 0;
        fMenu = kMenuNone;
        Seld = 0;
        gCommandIssued = 1;
        ClearExtraEntries();
        return;
    }
    // What the row stands for: attack, a carried object, or an attack object.
    int choice = 1;
    // For example, an enemy with carried objects in slots 0 and 2 and one skill in slot 1 has 5
    // rows. Rows 2 and 3 give the object ids, row 4 gives 0x8000 | 2, and row 5 releases.
    if (gControlCursor > 1 && gControlledEnemy >= 0 && uint32_t(gControlledEnemy) < gBattleMonCount) {
        MonRole& e = gMonRoles[gControlledEnemy];
        int row = 1;
        char name[32];
        for (int k = 0; k < 3 && choice == 1; ++k) {
            uint16_t id = 0;
            if (!e.GetCarriedObject(k, name, sizeof name, &id)) continue;
            if (++row == gControlCursor) choice = id;
        }
        for (int k = 0; k < 2 && choice == 1; ++k) {
            if (!e.GetMonSkillName(k, name, sizeof name)) continue;
            if (++row == gControlCursor) choice = 0x8000 | (k + 1);
        }
    }
    gBattleInput.controlChoice = choice;
    si = 25;
    fMenu = kMenuTarget;
    // With no enemy standing, the menu falls back to the icon grid.
    if (!TargetFirstStanding()) fMenu = kMenuIcons;
}

// ---- State 9: the spirit's target ----

void ConfirmSpiritTarget() {
    // The order cursor still holds 8 from the order menu, and the spirit's target is the enemy
    // under the cursor (0 when MS is 0 or less).
    if (ManRole* spirit = SpiritRole()) {
        spirit->SetGhostOrder(uint16_t(gOrderCursor));
        spirit->target = int16_t(std::max(0, MS - 1));
    }
    fMenu = kMenuIcons;
    si = 7;
    ClearSideHighlights(0);
}

// ---- The result pages ----


void ResetMenus() {
    // Brings the input back to no member, no menu and no highlight. gBattleEnding 0 makes
    // DoMenuChoice ignore any further confirm.
    gLastCommand = 0;
    si = 1;
    SEL = 0;
    gLastSel = 0;
    fMenu = kMenuNone;
    mMove = Seld = 0;
    ClearAllHighlights();
    gPanelOpenStep = 0;
    Stop = mStop = 0;
    gBattleEnding = 0;
    ResetBattleKeyBindings();
    ClearExtraEntries();
}

}  // namespace

// ---- Guard summon (states 4 and 5) ----

void SummonGuard(int place, bool fromItems) {
    ManRole* role = CommandingRole();
    // place is 1 or 2, the index into kGuardPlaceX and kGuardPlaceY.
    if (role == nullptr || place < 1 || place > 2) return;
    // From the list no guard stands: place 1 is the next free slot.
    const int slot = GuardPlaceSlot(place);
    if (slot < 0 || slot >= kMaxManRoles) {
        MenuSound(kSfxMenuRefused);
        return;
    }
    const uint16_t item = role->GetSelectedItemId();
    role->ConsumeSelectedItem(3, 0);
    CountItemUse(item);
    BattleSlot& b = gBattleStart.partySlots[slot];
    // From the place menu, a guard already standing in the slot is given back as loot before the
    // slot is rewritten, and kOptionGuardReturned is set.
    if (!fromItems && b.spriteSet != 0 && uint32_t(slot) < gBattleManCount && gManRoles[slot].IsGuardRole()) {
        AddLootItem(b.spriteSet, 0);
        gBattleOptions |= kOptionGuardReturned;
    }
    b.spriteSet = item;
    const int16_t x = kGuardPlaceX[place - 1];
    // For example, place 2 in a mirrored battle gets home 240, 350.
    b.homeX = gBattleMirrored ? int16_t(640 - x) : x;
    b.homeY = kGuardPlaceY[place - 1];
    b.side = 1;
    // The member remembers the slot: its summon sets the guard up there.
    role->guardSlot = slot;
    IssueCommandNow(15);
    // The guard item word of the place holds the item the guard came from:
    // the battle's end gives it back to the bag.
    SetAllyWaitMark(place, item);
    // Actor positions are collected again because the slot's home has changed.
    CollectActorPositions();
}

// Entries 1..5 always exist, and 6..9 exist up to the extra count: with two extras, entries 6 and
// 7 exist and 8 does not.
bool IconEntryExists(int entry) {
    if (entry >= 1 && entry <= 5) return true;
    return entry >= 6 && entry <= kIconEntries && entry - 5 <= gExtraCount;
}

// Entries 1..5 are their own codes, and extras map to the code ResetCommandFlags stored for them.
int IconEntryCode(int entry) {
    if (entry >= 6 && entry <= kIconEntries) return gExtraCodes[entry - 6];
    return entry;
}

// Takes a command that needs no further choice. It becomes the member's chosen command, commandSet
// is set to 1 so ConfirmTarget's count is skipped, SEL is cleared and the menu closes; code 5 also
// ends the role's turn.
void IssueCommandNow(int code) {
    ManRole* role = CommandingRole();
    const int slot = CommandingSlot();
    if (role == nullptr) return;
    gLastCommand = code;
    gChosenCommand[slot] = code;
    role->SetCommandChosen(1);
    if (code == 5) role->SetRoleTurnOver();
    MS = SEL - 19;
    gManCommands[slot].commandSet = 1;
    gLastSel = SEL;
    SEL = 0;
    fMenu = kMenuNone;
    Seld = 0;
    gCommandIssued = 1;
    ClearExtraEntries();
}

void OpenIconMenu() {
    gHoverAlly = kNoHover;
    ManRole* role = CommandingRole();
    // A member held by an ailment gets no menu, though gHoverAlly is still cleared.
    if (role == nullptr || role->IsRoleHeldByAilment()) return;
    MenuSound(kSfxMenuOpen);
    Seld = 1;
    const int slot = CommandingSlot();
    // A member controlling an enemy gets the control menu instead: 2 rows (attack and release)
    // plus one for each carried object and each enemy skill.
    if (gController == slot && gControlledEnemy >= 0 && uint32_t(gControlledEnemy) < gBattleMonCount) {
        MonRole& e = gMonRoles[gControlledEnemy];
        char name[32];
        int rows = 2;
        for (int k = 0; k < 3; ++k) {
            uint16_t id = 0;
            rows += e.GetCarriedObject(k, name, sizeof name, &id) ? 1 : 0;
        }
        for (int k = 0; k < 2; ++k) rows += e.GetMonSkillName(k, name, sizeof name) ? 1 : 0;
        gControlRows = rows;
        fMenu = kMenuControl;
        return;
    }
    fMenu = kMenuIcons;
    si = 1;
    ResetCommandFlags();
}

void ResetCommandFlags() {
    // Entries 1..5 start enabled and each extra disabled. Each addExtra call fills the next of
    // entries 6..9 and sets that entry's enabled byte, stopping at four.
    for (int e = 1; e <= kIconEntries; ++e) gIconEnabled[e] = e <= 5 ? 1 : 0;
    ClearExtraEntries();
    ManRole* role = CommandingRole();
    if (role == nullptr) return;
    auto addExtra = [](int code, const char* name, bool enabled) {
        if (gExtraCount >= kExtraEntries) return;
        const int k = gExtraCount++;
        gExtraCodes[k] = code;
        if (name) std::snprintf(gExtraNames[k], kExtraNameBytes, "%s", name);
        gIconEnabled[6 + k] = enabled ? 1 : 0;
    };
    // Capture and the spirit's order are offered only to the member with id kFirstManId, and the
    // order entry only together with capture, so it lands on entry 7.
    if (SEL == kFirstManId && gCaptureAllowed) {
        addExtra(6, kCaptureLabel, true);
        if (IsFlag(kStoryFlagSpirit)) addExtra(7, kSpiritLabel, true);
    }
    // Each treasure adds its skill code when it lies within 21..49. Code 40 shows the release
    // label while a release is pending, 41 needs a standing guard, and 39 needs a weapon-skill
    // value of at least 10.
    for (int i = 0; i < 2; ++i) {
        if (role->treasureId[i] == 0) continue;
        const int code = role->treasure[i].w[kTreasureKindWord];
        if (code < 21 || code > 49) continue;
        const int n = code - kFirstSkillCode;
        const char* name = n < int(std::size(kSkillNames)) ? kSkillNames[n] : "";
        if (code == 40 && gReleaseAlly != -1) name = kReleaseLabel;
        bool enabled = true;
        if (code == 41 && !GuardStands()) enabled = false;
        if (code == 39 && role->SelectRoleWeaponSkill(39) < 10) enabled = false;
        if (!role->CanUseWeaponSkill(uint16_t(code))) enabled = false;
        addExtra(code, name, enabled);
    }
    if (gReleaseAlly != -1 && SEL == gReleaseAlly && role->SelectRoleWeaponSkill(40) != 100) gIconEnabled[2] = 0;
    if (!role->IsRoleStatus100Clear()) gIconEnabled[2] = 0;
    if (!role->IsChargeGaugeFull()) gIconEnabled[4] = 0;
    // With this status bit set, only entries 1 and 5 keep their flags.
    if (role->IsRoleStatusBit4())
        for (int e = 1; e <= kIconEntries; ++e) gIconEnabled[e] = (e == 1 || e == 5) ? gIconEnabled[e] : 0;
}

void ChooseConfusedCommand(int id) {
    const int slot = id - kFirstManId;
    if (slot < 0 || slot >= kMaxManRoles || uint32_t(slot) >= gBattleManCount) return;
    SEL = id;
    ManRole& role = gManRoles[slot];
    // r 0 takes entry 5 as if the member had chosen it, r 2 issues command 17, and any other r
    // issues command 1 with a drawn target.
    const int r = Random((gBattleOptions & kOptionBit200) ? 2 : 3);
    if (r == 0) {
        // The confused member's menu counts as shown: its choice is taken.
        gBattleEnding = 1;
        si = 5;
        gPanelOpenStep = 6;
        fMenu = kMenuIcons;
        Seld = 1;
        ResetCommandFlags();
        DoMenuChoice();
        return;
    }
    if (r == 2) {
        IssueCommandNow(17);
        Stop = mStop = 1;
        return;
    }
    IssueCommandNow(1);
    Stop = mStop = 1;
    if (StandingEnemyCount() == 0) return;
    int able = 0;
    for (uint32_t s = 0; s < gBattleManCount && s < uint32_t(kMaxManRoles); ++s) {
        const ManRole& m = gManRoles[s];
        able += (m.IsPartyMemberRole() && !m.IsOut() && !m.IsRoleHeldByAilment()) ? 1 : 0;
    }
    const int party = int(gBattleManCount);
    // When more than one party member can act and Random(2) gives 1, the attack is aimed at
    // another party role that is neither out nor a spirit.
    if (able > 1 && Random(2) == 1) {
        // The draw is bounded: with no other member to strike the attack
        // stays on the enemies.
        for (int tries = 0; tries < 64; ++tries) {
            const int t = Random(party);
            const ManRole& m = gManRoles[t];
            if (m.IsOut() || m.IsSpiritRole() || t == slot) continue;
            gManCommands[slot].commandSet = 1;
            role.SetRoleStateBit28();
            MS = t + 1;
            return;
        }
    }
    // Otherwise an enemy is struck: the drawn index walks forward to the first one not out, and
    // the StandingEnemyCount check above ensures one exists.
    gManCommands[slot].commandSet = 0;
    const int n = int(std::min<uint32_t>(gBattleMonCount, kMaxMonRoles));
    int e = Random(n);
    for (int tries = 0; tries < n && gMonRoles[e].IsOut(); ++tries) e = (e + 1) % n;
    MS = e + 1;
}

// The confirm is dispatched by fMenu, and nothing is taken unless gBattleEnding is 1. ResetMenus
// clears it, and the confused member's choice sets it.
void DoMenuChoice() {
    if (gBattleEnding != 1) return;
    switch (fMenu) {
    case kMenuIcons: ChooseIcon(); return;
    case kMenuMagic: case kMenuItems: case kMenuSkills: case kMenuRefine: ChooseFromList(); return;
    case kMenuThrow: case kMenuCaptureItems: ChooseThrowOrCapture(); return;
    case kMenuFusionList: ChooseFusionList(); return;
    case kMenuFusion: ChooseFusion(); return;
    case kMenuGuardPlace: SummonGuard(gPlaceChoice, false); return;
    case kMenuTarget: ConfirmTarget(); return;
    case kMenuControl: ChooseControlRow(); return;
    case kMenuSpiritTarget: ConfirmSpiritTarget(); return;
    case kMenuReset: ResetMenus(); return;
    default:
        if (fMenu >= kMenuResultFirst && fMenu <= kMenuResultLast) ConfirmResultPage();
        return;
    }
}
