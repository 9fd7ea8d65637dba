// The enemy's performers: its attack (command 1), its special act
// (command 4) and its leaving the field (command 17), one frame a call.
//
// Every performer counts its calls, waiting ones too: an act that loops or
// never ends, a hold that is never released or an effect that never reports
// its end finishes the performance at the cap, with one trace. A failed act
// start shows one box and ends the performance; it is never retried on the
// next frame (that would be a box a frame). Act event flags latch in the
// act record until the player clears them: each is cleared as it is handled,
// so a hit lands once.
#include <algorithm>

#include "base/errorbox.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/action/action_state.h"
#include "battle/battle_state.h"
#include "battle/effects/effect_layers.h"
#include "battle/role/mon_battle.h"
#include "battle/role/mon_record.h"
#include "battle/role/mon_texts.h"
#include "battle/role/role_act.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_tint.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/tsw_pack.h"
#include "media/sound_bank.h"

namespace {

constexpr uint8_t kTeleportBit = 0x8;     // the action's target byte: vanish and appear at the target
constexpr int kHitBlock = 6;              // act block [6] shows the hit on the target
constexpr uint16_t kHandledEvents = 0x1 | 0x2 | 0x4 | 0x8 | 0x40 | 0x400 | 0x800;
constexpr uint16_t kFreezeEvent = 0x200;
constexpr int kRiseFrames = 32;           // the self-destructing strike's rise
constexpr int32_t kLeaveAct = 36;
constexpr int kLeaveSounds[2] = {47, 271};
constexpr int32_t kLeaveFadeOut = 7;      // out once the fade counter falls below it

constexpr int32_t kFollowUpLevel = 16;    // the follow-up of event 0x2 fades from here by 2 a frame
constexpr uint16_t kLayerFollowUp = 0x20;  // a hit act frame starts its follow-up as second-layer magic
constexpr uint32_t kModeTint = 16, kModeAlpha = 20;
constexpr int kRiseGap = 15;               // the rise's other two levels follow this far below

const char* NameOf(const Role* r) { return r->name != nullptr ? r->name : ""; }

// A frame of `rec` drawn where the role stands: plainly, then in `mode`
// (alpha `alpha` for mode 20, the tint words for mode 16). The role's body
// while its performer owns it.
void DrawBodyFrame(Role* r, const ActRecord& rec, uint32_t mode, int alpha, bool plainFirst) {
    const PicFrame* pic = rec.picNumber != 0 ? GetTswPicture(rec.picNumber, rec.picFrame) : nullptr;
    if (pic == nullptr || gBackPixels == nullptr) return;
    int32_t x, y;
    r->GetStandPoint(&x, &y);
    const bool mirrored = r->DrawsMirrored();
    const int32_t hotX = static_cast<int16_t>(rec.hotX);
    const int32_t left = mirrored ? x - (pic->width - hotX) : x - hotX;
    const int32_t top = y - static_cast<int16_t>(rec.hotY);
    const uint32_t flip = mirrored ? kFlagMirror : 0;
    if (plainFirst) DrawFrame(pic, left, top, flip, 0);
    gTintRed = r->blend[0];
    gTintGreen = r->blend[1];
    gTintBlue = r->blend[2];
    DrawFrame(pic, left, top, mode | flip, alpha);
    gTintRed = gTintGreen = gTintBlue = 0;
}

// The teleport before an action with run-up bit 0x8: the enemy vanishes at
// home, then appears at the target, once (performAppeared 0 not yet, 1
// vanishing, 2 appearing, 3 done). True once it stands at the target.
bool Teleport(MonRole* r, Role* t) {
    if (!(ActionTargetByte(r->action) & kTeleportBit) || r->performAppeared == 3) return true;
    if (r->performAppeared == 0) {
        r->performAppeared = 1;
        if (r->state & kStateBit28) r->facing = 1;
        r->player.targetX = r->player.targetY = 0;
    }
    if (r->performAppeared == 1) {
        // The half draws the body; the appearing half goes on in the same
        // frame, so the enemy never shows at home in between.
        if (r->RoleVanish() == 0) return false;
        r->performAppeared = 2;
    }
    if (r->RoleAppear(t) == 0) {
        r->player.bodyDrawn = 1;
        return false;
    }
    r->performAppeared = 3;
    if (r->player.targetX != 0 || r->player.targetY != 0) r->player.away = 1;
    return true;
}

// One frame of the follow-up act on the target in act block [6]: flown to
// it when the action's target byte has 0x1, else drawn on it; event 0x20
// starts its own follow-up as second-layer magic. True once it has ended.
bool StepHitAct(MonRole* r, Role* t) {
    ActBlock& onTarget = r->acts[kHitBlock];
    if (onTarget.Empty()) return true;
    bool done;
    if (ActionTargetByte(r->action) & 0x1) {
        int32_t x, y;
        r->GetStandPoint(&x, &y);
        done = r->PlayActRecord(t, kHitBlock, 0, -1, x, y, 0, 0, 0) == 1;
    } else {
        done = r->PlayActRecordAt(t, kHitBlock, 0, 0) == 1;
    }
    if (onTarget.rec.events & kLayerFollowUp) {
        onTarget.rec.events &= uint16_t(~kLayerFollowUp);
        if (onTarget.rec.followAct != 0) {
            int32_t x, y;
            r->ActTargetPoint(t, &x, &y);
            AddSecondLayerMagic(int(onTarget.rec.followAct), uint32_t(onTarget.rec.followQq), uint16_t(x),
                                uint16_t(y), r->DrawsMirrored() ? 1 : 0);
        }
    }
    if (done) onTarget.Clear();
    return done;
}

// The second-layer magic of the hit, drawn here unless the battle's action
// performance draws it this frame; its mark gives the target its hurt mark.
void StepSecondLayer(Role* t) {
    if (gActionFlags & kActionRunning) return;
    DrawSecondLayerMagic();
    if (t != nullptr && (GetSecondLayerMark() & (0x1 | 0x4))) t->SetHurtMark();
}

void GainGauge(Role* r) { r->gauge = uint16_t(std::min(int(r->gauge) + Random(120) + 10, 0xFFFF)); }

// One frame of the performer act's events; `hit` is set when the hit phase
// begins on this frame. A screen tint (event 0x8 with 0x400) starts the
// battle's action performance only for the special act (`startsAction`):
// the attack's tint is a flash and its hit phase, as the party's attack has
// it, so the hit the attack resolved stays gathered for its booking (the
// performance would start empty and clear it). True once the act has
// played out.
bool StepPerformAct(MonRole* r, Role* t, bool* hit, bool startsAction) {
    ActBlock& perform = r->acts[kActPerform];
    if (perform.Empty()) return true;
    // Frozen under the hold flag or while its frame asks (event 0x200).
    perform.freeze = (perform.rec.events & kFreezeEvent) ? 1 : 0;
    const bool ended = r->BeginRoleAct(t, kActPerform) == 1;
    if (perform.Empty()) return true;  // nothing to draw: ended, reported once
    ActRecord& a = perform.rec;
    const uint16_t ev = a.events;
    a.events = uint16_t(ev & ~kHandledEvents);
    if ((ev & 0x2) && a.followAct != 0) {
        ActBlock& follow = r->acts[kActFade];
        follow.Clear();
        follow.rec.act = int32_t(a.followAct);
        follow.rec.qq = int32_t(a.followQq);
        r->blendLevel = 0;
    }
    if (ev & 0x800) StartViewFollow(0);
    if (ev & 0x40) StartViewRecentre(0);
    if ((ev & 0x8) && (ev & 0x400)) {
        StartActTint(a.tint);
        if (startsAction) {
            gActionFlags |= kActionRunning;
            r->performEffect = 1;
        }
        *hit = true;
    }
    if (t != nullptr && (ev & 0x4)) t->SetHurtMark();
    if (t != nullptr && (ev & 0x1)) {
        // The hit: resolved on the target and shown above it.
        const int16_t amount = r->ResolveMonRoleAction(t);
        if (amount != -1) {
            t->SetDamageDigits(amount);
            t->CommitShownNumber(1);
            AddHitToActionLife(amount);
        }
        t->SetHurtMark();
        if (r->hitCounter < 0xFFFF) ++r->hitCounter;
        *hit = true;
    }
    // Played out, the act is not stepped again: its last frame's events are
    // never raised twice.
    if (ended) perform.Clear();
    return ended;
}

// The cap and the target test every performer makes first; true when the
// performance is to end now.
bool OverCap(MonRole* r, const char* what) {
    if (++r->performFrames <= kMonPerformFrameCap) return false;
    TraceHook("role: the %s of enemy sprite set %u did not end within %d frames", what, unsigned(r->spriteSet),
              kMonPerformFrameCap);
    return true;
}

}  // namespace

void MonRole::EndMonPerform() {
    acts[kActPerform].Clear();
    acts[kActFade].Clear();
    acts[kHitBlock].Clear();
    acts[kHitBlock + 1].Clear();
    for (int32_t& s : hitSlots) s = -1;
    blend[0] = 0;
    ready = 0;
    specialAct = 0;
    performStarted = performHitPhase = performAppeared = performEffect = 0;
    riseFrames = 0;
    player.bodyDrawn = 0;
}

int MonRole::MonRoleAttack(Role* t) {
    if (OverCap(this, "attack") || t == nullptr) {
        if (t == nullptr) TraceHook("role: an enemy attack without a target");
        EndMonPerform();
        performFrames = 0;
        GainGauge(this);
        return 1;
    }
    if (repeatCount != 0) return 0;
    acting = 1;

    if (!performStarted) {
        if (!Teleport(this, t)) return 0;
        if (!(state & kStateSelfDestruct)) {
            const int32_t act = specialMark == 1 ? 48 : specialMark == 2 ? 49 : 40;
            if (!StartBlockAct(&acts[kActPerform], spriteSet, act)) {
                ActErrorBox(spriteSet, kAttackActCaption, kActErrorText, NameOf(this), int(act));
                EndMonPerform();
                performFrames = 0;
                return 1;
            }
        }
        performStarted = 1;
        CheckMonTrigger(27, 0);
    }

    if (state & kStateSelfDestruct) return SelfDestructStrike(t);

    bool hit = false;
    const bool ended = StepPerformAct(this, t, &hit, false);
    ActBlock& onTarget = acts[kHitBlock];
    if (hit && !performHitPhase) {
        performHitPhase = 1;
        onTarget.Clear();
        if (action.followUp != 0) onTarget.rec.act = action.followUp;
    }
    if (performHitPhase && blend[0] > -32) blend[0] = int16_t(std::max(-32, blend[0] - 4));
    const bool followDone = acts[kActFade].Empty() || PlayActRecordBlend(kActFade, kFollowUpLevel) == 1;
    const bool targetDone = StepHitAct(this, t);
    StepSecondLayer(t);
    const bool layersDone = IsSecondLayerMagicEmpty() == 1 && IsEffectListEmpty(&afterImages) == 1;
    if (!ended || !followDone || !targetDone || !layersDone) return 0;
    EndMonPerform();
    performFrames = 0;
    GainGauge(this);
    return 1;
}

int MonRole::SelfDestructStrike(Role* t) {
    // The strike that destroys the enemy: no act; its frame glows with a
    // rising blend (the other two levels 15 below it), then it stands on
    // the target and is defeated.
    acts[kActPerform].Clear();
    ++riseFrames;
    blend[0] = int16_t(riseFrames);
    blend[1] = blend[2] = int16_t(riseFrames - kRiseGap);
    player.bodyDrawn = 1;
    DrawBodyFrame(this, acts[kActWaitDraw].rec, kModeTint, 0, true);
    if (riseFrames < kRiseFrames) return 0;
    int16_t x, y;
    t->GetRolePos(&x, &y);
    SetRolePos(x, y);
    defeated = 1;
    SetDefeatEffectOverride(2);
    SetMonLife(0);
    gMonBattle.selfDestruct = 1;
    for (int i = kActPerform; i <= kActSecond; ++i) acts[i].Clear();
    acts[kHitBlock + 1].Clear();
    ClearActPlayerAreas();
    EndMonPerform();
    performFrames = 0;
    GainGauge(this);
    return 1;
}

int MonRole::MonSpecialAct(Role* t) {
    if (OverCap(this, "special act") || t == nullptr) {
        if (t == nullptr) TraceHook("role: an enemy special act without a target");
        EndMonPerform();
        performFrames = 0;
        return 1;
    }
    acting = 1;
    if (!performStarted) {
        if (!Teleport(this, t)) return 0;
        const int32_t act = int32_t(std::min<uint32_t>(specialAct, 0x7FFFFFFF));
        if (!StartBlockAct(&acts[kActPerform], spriteSet, act)) {
            ActErrorBox(spriteSet, kMonSpecialActCaption, kActErrorText, NameOf(this), int(act));
            EndMonPerform();
            performFrames = 0;
            return 1;
        }
        performStarted = 1;
    }
    bool hit = false;
    const bool ended = StepPerformAct(this, t, &hit, true);
    if (!acts[kActFade].Empty()) PlayActRecordBlend(kActFade, kFollowUpLevel);
    // The battle reports the end of the effect the act started; an act that
    // started none (no event 0x8) is over when it has played out.
    const bool over = (gActionFlags & kActionOver) || (ended && !performEffect);
    if (!over || IsEffectListEmpty(&afterImages) == 0) return 0;
    for (uint32_t& f : actFlags) f = 0;
    EndMonPerform();
    performFrames = 0;
    return 1;
}

int MonRole::MonLeaveAct() {
    if (!performStarted) {
        performStarted = 1;
        // The leave fades the enemy out even when its act cannot play.
        if (!StartBlockAct(&acts[kActFade], spriteSet, kLeaveAct))
            TraceHook("role: enemy sprite set %u has no act %d to leave with", unsigned(spriteSet), int(kLeaveAct));
        for (int s : kLeaveSounds) PlaySfx(s, int(gSfxVolume));
        fadeCounter = 15;
    }
    // The enemy is drawn in its leaving act, fading with the counter; its
    // wait pose is not drawn meanwhile.
    ActBlock& leave = acts[kActFade];
    player.bodyDrawn = 1;
    if (!leave.Empty()) {
        leave.rec.hold = holdFlag != 0 ? 1 : 0;
        if (TakeActData(&leave.rec) == 0) {
            leave.Clear();
        } else {
            DrawBodyFrame(this, leave.rec, kModeAlpha, std::clamp<int32_t>(fadeCounter, 0, 16), false);
            if (leave.rec.done) leave.Clear();
        }
    }
    if (--fadeCounter >= kLeaveFadeOut) return 0;
    out = 1;
    player.bodyDrawn = 0;
    EndMonPerform();
    performFrames = 0;
    return 1;
}
