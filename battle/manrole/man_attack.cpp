// The turn's command of a party role (weapon skill, strong attack, run-up)
// and its plain attack, played one frame a call.
#include <algorithm>
#include <cstring>

#include "base/errorbox.h"
#include "base/random.h"
#include "battle/battle_state.h"
#include "battle/effects/effect_layers.h"
#include "battle/hud/accumulator.h"
#include "battle/manrole/man_battle.h"
#include "battle/manrole/man_texts.h"
#include "battle/role/role_act.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_tint.h"
#include "draw/act_pack.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"
#include "world/party/item_list.h"

namespace {

constexpr uint8_t kRunUpBits = 0x8 | 0x20;   // the action's target byte: a run-up first
constexpr uint16_t kWeakenedSpriteSet = 250;
constexpr uint16_t kWeakenedAction = 166;
constexpr int kHitBlockFirst = 6;             // act blocks [6 + slot] show the hit on the target
constexpr int kHitSlots = kActMultiLast - kHitBlockFirst + 1;
constexpr uint16_t kHandledEvents = 0x1 | 0x2 | 0x4 | 0x8 | 0x40 | 0x400 | 0x800;
constexpr int16_t kShownCap = 9999;

bool NeedsRunUp(const ActionRecord& a) { return (ActionTargetByte(a) & kRunUpBits) != 0; }

// The follow-up of event 0x2 fades from this level by 2 a frame.
constexpr int32_t kFollowUpLevel = 16;
constexpr uint16_t kLayerFollowUp = 0x20;   // an act frame starts its follow-up as second-layer magic
constexpr uint16_t kFlySlots = 4;           // the fly slots of PlayActRecord

}  // namespace

void ManRole::CheckStrongAttack() {
    if (guard == 1 || spareFlag == 1 || skillBits != 0 || stackCount > 0 || (status & kStatusWeakened)) return;
    // Never twice running for the same role.
    if (gManBattle.lastStrongSprite != 0 && gManBattle.lastStrongSprite == spriteSet) return;
    bool strong = (statusDword & 0x1) || (effectBits & kEffectStrong);
    if (!strong) {
        const uint32_t done = gManBattle.plainAttacks;
        if (done >= gBattleManCount + 8)
            strong = true;
        else if (done >= 8)
            strong = Random(10) >= 6;
    }
    if (!strong) return;
    strongAttack = 1;
    gManBattle.plainAttacks = 0;
    gManBattle.lastStrongSprite = spriteSet;
}

int ManRole::PrepareManCommand() {
    if (subCommand != 2) std::memset(actionName, 0, sizeof actionName);
    if (command == 0) return 1;
    if (actionFlags & 0x2) {
        runPrepared = 1;
        if (storedCommand != 0) command = storedCommand;
        if (NeedsRunUp(action)) {
            subCommand = command;
            command = 200;
            return 1;
        }
        return 0;
    }
    if (command != 27 && stats != nullptr) skillAmount = stats->bonus[0];
    StartWeaponSkill(command);
    CheckStrongAttack();
    std::memset(&action, 0, sizeof action);
    ReadActionRecord(&action, 0);
    if (statusDword & 0x20) action.flags |= 0x100;
    const uint16_t weaponAction = weapon.w[kObjActionId];
    const bool runUpCommand = member == 1 && (command == 1 || command == 23 || command == 26);
    if (weaponAction == 0) {
        if (runUpCommand && NeedsRunUp(action)) {
            subCommand = command;
            command = 200;
        }
        return 0;
    }
    std::memset(&action, 0, sizeof action);
    ReadActionRecord(&action, (status & kStatusWeakened) ? kWeakenedAction : weaponAction);
    if (statusDword & 0x20) action.flags |= 0x100;
    if (!(effectBits & kEffectConfuse)) {
        if (!NeedsRunUp(action) && command != 23) return 1;
        if (runUpCommand && NeedsRunUp(action)) {
            subCommand = command;
            command = 200;
        }
    } else if (command == 1) {
        if (!(state & kStateBit28) && NeedsRunUp(action)) {
            subCommand = 1;
            command = 200;
        } else if ((state & kStateBit28) && (ActionTargetByte(action) & 0x4)) {
            facing = 1;
            SetRolePos(340, 320);
        }
    }
    return 1;
}

void ManRole::EndAttackActs(int slotIndex) {
    acts[kActPerform].Clear();
    acts[kActFade].Clear();
    acts[kHitBlockFirst].Clear();
    acts[kHitBlockFirst + 1].Clear();
    if (slotIndex >= 0 && slotIndex < kHitSlots) acts[kHitBlockFirst + slotIndex].Clear();
    for (int32_t& s : hitSlots) s = -1;
    blend[0] = 0;
    ready = 0;
    specialAct = 0;
    attackStarted = attackHitPhase = 0;
}

int ManRole::FinishAttack(int slotIndex) {
    EndAttackActs(slotIndex);
    attackFrames = 0;
    attackAppeared = 0;
    skillBits &= ~0x1u;
    if (gManBattle.plainAttacks < 0xFF) ++gManBattle.plainAttacks;
    strongAttack = 0;
    gStrongAttack = 0;
    return 1;
}

bool ManRole::AppearBeforeAttack(Role* t) {
    // A guard, or a role under effect 0x20, whose action needs a run-up
    // appears at its target instead of running there; once an attack.
    if (!(guard == 1 || (effectBits & kEffectConfuse)) || !NeedsRunUp(action) || attackAppeared == 2) return true;
    if (attackAppeared == 0) {
        attackAppeared = 1;
        if (state & kStateBit28) facing = 1;
        player.targetX = player.targetY = 0;
    }
    if (RoleAppear(t) == 0) return false;
    attackAppeared = 2;
    // It strikes where it appeared (an invisible role never appeared).
    if (player.targetX != 0 || player.targetY != 0) player.away = 1;
    return true;
}

bool ManRole::StartAttackAct() {
    if (spareFlag == 1) SetRolePos(320, 310);
    acting = 1;
    uint16_t set = spriteSet;
    int32_t act = 40;
    if (status & kStatusWeakened) {
        set = kWeakenedSpriteSet;
    } else if (member == 1 && (strongAttack == 1 || gStrongAttack == 1)) {
        act = 41;
        gStrongAttack = 1;
        if (weapon.w[kObjAltWord] != 0) action.followUp = weapon.w[kObjAltWord];
    }
    if (guard == 1 || spareFlag == 1) {
        if (specialMark == 1) act = 48;
        if (specialMark == 2) act = 49;
    }
    if (!StartBlockAct(&acts[kActPerform], set, act)) {
        ErrorBox(kAttackActCaption, kActErrorText, name != nullptr ? name : "", int(act));
        return false;
    }
    acts[kActPerform].freeze = holdFlag;
    attackStarted = 1;
    return true;
}

// One frame of the attack act, drawn where the role stands; its events of
// this frame are handled and cleared. True once the act has played out.
bool ManRole::StepAttackAct(Role* t, bool* hit) {
    ActBlock& perform = acts[kActPerform];
    if (perform.Empty()) return true;
    const bool ended = BeginRoleAct(t, kActPerform) == 1;
    ActRecord& r = perform.rec;
    const uint16_t ev = r.events;
    // Each event is handled on the frame it is raised, and cleared: a
    // latched hit would land again on every later frame.
    r.events = uint16_t(ev & ~kHandledEvents);
    if ((ev & 0x2) && r.followAct != 0) {
        ActBlock& follow = acts[kActFade];
        follow.Clear();
        follow.rec.act = int32_t(r.followAct);
        follow.rec.qq = int32_t(r.followQq);
        follow.freeze = (ev & 0x200) ? 1 : 0;
        blendLevel = 0;
    }
    if (ev & 0x800) StartViewFollow(1);
    if (ev & 0x40) StartViewRecentre(1);
    if ((ev & 0x8) && (ev & 0x400)) {
        StartActTint(r.tint);
        *hit = true;
    }
    if (ev & 0x4) t->SetHurtMark();
    if (ev & 0x1) {
        ApplyHit(t, 1);
        *hit = true;
    }
    // Once played out the act is not stepped again: its last frame's events
    // are never raised twice.
    if (ended) perform.Clear();
    return ended;
}

// One frame of the action's follow-up act on the target in act block
// [6 + slot]: flown to it when the action's target byte has 0x1, else drawn
// on it. A frame with event 0x20 starts its own follow-up as second-layer
// magic at the target. True once it has ended (or there is none).
bool ManRole::StepAttackHitAct(Role* t, int slotIndex) {
    const int block = kHitBlockFirst + slotIndex;
    ActBlock& onTarget = acts[block];
    if (onTarget.Empty()) return true;
    bool done;
    if (ActionTargetByte(action) & 0x1) {
        int32_t x, y;
        GetStandPoint(&x, &y);
        done = PlayActRecord(t, block, slotIndex % kFlySlots, -1, x, y, 0, 0, 0) == 1;
    } else {
        done = PlayActRecordAt(t, block, 0, 0) == 1;
    }
    if (onTarget.rec.events & kLayerFollowUp) {
        onTarget.rec.events &= uint16_t(~kLayerFollowUp);
        if (onTarget.rec.followAct != 0) {
            int32_t x, y;
            ActTargetPoint(t, &x, &y);
            AddSecondLayerMagic(int(onTarget.rec.followAct), uint32_t(onTarget.rec.followQq), uint16_t(x),
                                uint16_t(y), DrawsMirrored() ? 1 : 0);
        }
    }
    if (done) onTarget.Clear();
    return done;
}

int ManRole::ManRoleAttack(Role* t, int slotIndex) {
    // Every call counts, waiting ones too: an act that never ends, a wait
    // that is never released or effects that never end finish the attack at
    // the cap, once traced.
    if (++attackFrames > kAttackFrameCap) {
        TraceHook("manrole: the attack of sprite set %u did not end within %d frames", unsigned(spriteSet),
                  kAttackFrameCap);
        return FinishAttack(slotIndex);
    }
    if (t == nullptr || slotIndex < 0 || slotIndex >= kHitSlots) {
        TraceHook("manrole: an attack without a target (slot %d)", slotIndex);
        return FinishAttack(slotIndex);
    }
    if (repeatCount != 0 || holdFlag == 1) return 0;

    if (!attackStarted) {
        if (!AppearBeforeAttack(t)) return 0;
        if (!StartAttackAct()) return FinishAttack(slotIndex);
    }

    bool hit = false;
    const bool ended = StepAttackAct(t, &hit);
    ActBlock& onTarget = acts[kHitBlockFirst + slotIndex];
    if (hit && !attackHitPhase) {
        attackHitPhase = 1;
        onTarget.Clear();
        if (action.followUp != 0) onTarget.rec.act = action.followUp;
    }
    if (attackHitPhase && blend[0] > -32) blend[0] = int16_t(std::max(-32, blend[0] - 4));
    const bool followDone = acts[kActFade].Empty() || PlayActRecordBlend(kActFade, kFollowUpLevel) == 1;
    const bool targetDone = StepAttackHitAct(t, slotIndex);
    // The second-layer magic of the hit: drawn here unless the battle's
    // action performance draws it this frame; its mark gives the target its
    // hurt mark (the attack's damage is its act's own hit).
    if (!(gActionFlags & kActionRunning)) {
        DrawSecondLayerMagic();
        if (GetSecondLayerMark() & (0x1 | 0x4)) t->SetHurtMark();
    }
    const bool layersDone = IsSecondLayerMagicEmpty() == 1 && IsEffectListEmpty(&afterImages) == 1;
    if (!ended || !followDone || !targetDone || !layersDone) return 0;

    if ((skillBits & 0x1) && extraStrike > 0) {
        // Skill 21 strikes once more.
        --extraStrike;
        EndAttackActs(slotIndex);
        return 0;
    }
    return FinishAttack(slotIndex);
}
