// Enemy roles: set-up from the monster table, the choices the enemy step
// makes for them, the queries of the command menus and the results, and the
// battle script's setters. The monster block's offsets are in mon_record.h.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/random.h"
#include "base/text_convert.h"
#include "battle/role/mon_record.h"
#include "battle/role/mon_texts.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_messages.h"
#include "draw/act_pack.h"
#include "world/org/obj_tables.h"

namespace {

constexpr uint8_t kMagicKindBit = 0x2;   // the action's target byte: cast as magic
constexpr uint16_t kCapturableClasses = 11;

// True when the slot counts of slots first..first+count-1 are all zero; only the counts are read,
// never the ids, so a slot with an id and count 0 counts as empty.
bool AllZero(const ObjRecord& r, int first, int count) {
    for (int i = first; i < first + count; ++i)
        if (MonSlotCount(r, i) != 0) return false;
    return true;
}

// Reads object `id` into `to` (its text released: the role keeps no text);
// false and a zeroed record when the table has no such object.
bool ReadObjectOnly(ObjRecord* to, uint16_t id) {
    // The first release drops any text the record held before the read overwrites it; the second
    // drops the text the read brought in. Id 0 skips the read and yields false and a zeroed
    // record.
    FreeRecordText(to);
    const bool ok = id != 0 && ReadObjRecord(to, id) == 1;
    FreeRecordText(to);
    if (!ok) *to = ObjRecord{};
    return ok;
}

// The action record of an object's action id, read over a cleared record.
void ReadActionOf(ActionRecord* a, const ObjRecord& o) {
    // Cleared first, so any field the read leaves untouched is zero rather than left over from the
    // previous action.
    std::memset(a, 0, sizeof *a);
    ReadActionRecord(a, o.w[kObjActionId]);
}

}  // namespace

// ---- Set-up ----

namespace {

// What SetupMonRole and ReloadMonRecord share: the record, the maximum life,
// the block chance, the sprite set, the plain attack and the act-38 test.
void LoadMonData(MonRole* r, uint16_t id, uint16_t fallbackSprite) {
    // The result is ignored: for an unknown id the role goes on with a zeroed monster record.
    ReadObjectOnly(&r->monRecord, id);
    // The trigger code reads the enemy through objRecord, so it is pointed back at the role's own
    // record on every load.
    r->objRecord = &r->monRecord;
    r->SetMonLifeMax(MonLifeOf(r->monRecord));
    r->blockChance = MonBlockChanceOf(r->monRecord);
    // SetupMonRole passes the scene slot's sprite set as the fallback; ReloadMonRecord passes the
    // monster id itself.
    r->spriteSet = r->monRecord.w[kObjIdWord] != 0 ? r->monRecord.w[kObjIdWord] : fallbackSprite;
    r->actState = 0;
    std::memset(&r->action, 0, sizeof r->action);
    ReadActionRecord(&r->action, MonAttackActionOf(r->monRecord));

    // Whether the sprite set has an act 38: one step of a scratch block.
    ActBlock& probe = r->acts[kActSecond];
    // Block kActSecond is borrowed as scratch and cleared again afterwards, so the probe leaves no
    // act queued there.
    probe.Clear();
    probe.rec.act = r->spriteSet;
    probe.rec.qq = 38;
    r->noAct38 = TakeActData(&probe.rec) == 0 ? 1 : 0;
    probe.Clear();

    // What the enemy carries decides its choice; empty attack objects win.
    r->monChoice = 0;
    // The order matters: the second test overwrites the first. For example, carried counts 0,0,0
    // and attack counts 0,0 give 1, then 2.
    if (AllZero(r->monRecord, mon::kCarriedSlot, 3)) r->monChoice = 1;
    if (AllZero(r->monRecord, mon::kAttackSlot, 2)) r->monChoice = 2;

    // Nothing of the slot's previous enemy carries over.
    r->stealCheck[0] = r->stealCheck[1] = 0;
    r->specialMark = 0;
    r->skillAmount = 0;
    r->EndMonPerform();
    r->performFrames = 0;
    r->triggerFrames = 0;
}

}  // namespace

// savedSlot keeps the scene's copy, whose x and y serve as the held position.
void MonRole::SetupMonRole(const BattleSlot* slotRecord, uint16_t id) {
    slot = savedSlot = *slotRecord;
    extraLife = 0;
    side = slotRecord->side;
    LoadMonData(this, id, slotRecord->spriteSet);
    // SetRoleName stores the pointer, so the battle name points into monRecord and is not copied.
    SetRoleName(monRecord.name);
}

// Side, slots and name stay as they are; only the record-derived data and the extra life pool are
// redone.
void MonRole::ReloadMonRecord(uint16_t id) {
    extraLife = 0;
    LoadMonData(this, id, id);
}

// ---- Choices ----

uint32_t MonRole::HasMonSpecial() const {
    // The special slots count only until the trigger has fired.
    if (state & kStateTriggerFired) return 0;
    return (MonSlotId(monRecord, mon::kSpecialSlot) != 0 || MonSlotId(monRecord, mon::kSpecialSlot + 1) != 0) ? 1 : 0;
}

uint32_t MonRole::IsMonLifeLow() const {
    if (state & kStateTriggerFired) return 0;
    // A nonzero extra life pool (set by reaction 1012) replaces the record's life, and a negative
    // pool counts as 0. For example, with a maximum of 300 the threshold is 100: 99 is low and 100
    // is not.
    const uint32_t life = extraLife != 0 ? uint32_t(std::max(extraLife, 0)) : MonLifeOf(monRecord);
    return life < MonLifeMax() / 3 ? 1 : 0;
}

uint32_t MonRole::ChooseMonSpecial() {
    // A slowed enemy, or one whose switch byte is 0, never picks a special.
    if ((status & kStatusSlowed) || ObjByteAt(monRecord, mon::kSpecialSwitch) == 0) return 0;
    const int pick = Random(10) < 5 ? 0 : 1;
    // Draws below 5 pick the first special slot. If the picked slot is empty, the call fails
    // without trying the other slot.
    if (MonSlotId(monRecord, mon::kSpecialSlot + pick) == 0) return 0;
    choiceMode[kModePendingItem] = uint8_t(pick + 1);
    return 1;
}

void MonRole::PrepareMonMagic(uint16_t id, uint16_t* out) {
    ReadObjectOnly(&actionObj, id);
    if (out != nullptr) *out = actionObj.w[kObjIdWord];
    CopyBig5Bounded(actionName, sizeof actionName, actionObj.name);
    ReadActionOf(&action, actionObj);
    // Amounts add up across calls and stop at 0xFFFF. For example, 65000 + 1000 gives 65535.
    skillAmount = uint16_t(std::min<uint32_t>(uint32_t(skillAmount) + ActionSecondWord(action), 0xFFFF));
    SetCommand(2);
    actionFlags |= 0x80;
}

uint16_t MonRole::PrepareMonDefault() {
    // With no special marked, the plain attack is read afresh and its strength is the record's
    // attack (command 1, result 0).
    if (specialMark == 0) {
        std::memset(&action, 0, sizeof action);
        ReadActionRecord(&action, MonAttackActionOf(monRecord));
        skillAmount = ObjAttack(monRecord);
        SetCommand(1);
        return 0;
    }
    // A special marked earlier by PrepareMonAttack keeps its action: magic switches to command 2
    // and returns the follow-up act. A strike special returns 0 and leaves the command as it was.
    if (ActionTargetByte(action) & kMagicKindBit) {
        actionFlags |= 0x80;
        SetCommand(2);
        return action.followUp;
    }
    return 0;
}

uint32_t MonRole::PrepareMonAttack(uint16_t kind, uint16_t* out) {
    // Kind 1 uses attack slot 1; every other kind uses attack slot 2.
    const int s = kind == 1 ? mon::kAttackSlot : mon::kAttackSlot + 1;
    ObjRecord object{};
    ReadObjectOnly(&object, MonSlotId(monRecord, s));
    ReadActionOf(&action, object);
    // This replaces skillAmount, unlike PrepareMonMagic, which adds to it.
    skillAmount = ActionSecondWord(action);
    if (!(ActionTargetByte(action) & kMagicKindBit)) {
        // Only strikes set specialMark, so PrepareMonDefault keeps this action later.
        specialMark = kind;
        SetCommand(1);
        return 1;
    }
    if (out != nullptr) *out = action.followUp;
    actionFlags |= 0x80;
    SetCommand(2);
    return 0;
}

int MonRole::MonTryEscape(uint16_t level) {
    const uint8_t chance = ObjByteAt(monRecord, mon::kEscapeChance);
    // A result of -1 means no escape.
    if ((status & kStatusNoRetreat) || chance == 0) return -1;
    Random(12);  // drawn and not used: the sequence of draws is the design's
    // While confused: half the draws give no escape, then 3 in 10 escape. The rest fail with a
    // message; this is the only path that returns 0.
    if (effectBits & kEffectConfuse) {
        if (Random(2) == 0) return -1;
        if (Random(10) < 3) return 1;
        char who[kObjNameBytes];
        CopyBig5Bounded(who, sizeof who, name != nullptr ? name : "");
        std::snprintf(messageText, sizeof messageText, "%s%s", who, kEscapeFailedText);
        AddBattleMessage(280, 10, 40, messageText, kMsgStrip | kMsgCentred);
        return 0;
    }
    // An enemy that took something escapes on draws 0..7, and only once, because the flag is
    // cleared.
    if (state & kStateFleeOnce) {
        if (Random(10) >= 8) return -1;
        state &= ~kStateFleeOnce;
        return 1;
    }
    // For example, level 20 against enemy level 12 gives d = 8, a 50% roll. With d = 5 the
    // record's chance is out of 10. Below 5 there is no roll and no event 19.
    const int d = int(level & 0xFF) - int(ObjLevel(monRecord));
    bool escaped = false;
    if (d >= 11)
        escaped = Random(100) < 80;
    else if (d >= 6)
        escaped = Random(100) < 50;
    else if (d == 5)
        escaped = Random(10) < chance;
    else
        return -1;
    if (escaped) return 1;
    // A failed roll counts as trigger event 19.
    CheckMonTrigger(19, 0);
    return -1;
}

uint32_t MonRole::IsMonEmptyHanded() const {
    // Each steal-check byte pairs with one group of slots; either group alone being empty is
    // enough.
    if (stealCheck[0] == 1 && AllZero(monRecord, mon::kCarriedSlot, 3)) return 1;
    if (stealCheck[1] == 1 && AllZero(monRecord, mon::kAttackSlot, 2)) return 1;
    return 0;
}

uint32_t MonRole::GetMonAttackPlusLife() const { return uint32_t(ObjAttack(monRecord)) + MonLifeOf(monRecord); }

void MonRole::GetActionValues(uint16_t* value, uint8_t* duration) const {
    if (value != nullptr) *value = ActionValue(action);
    if (duration != nullptr) *duration = action.duration;
}

// This clears per-turn state only; the prepared action's other fields and specialMark stay.
void MonRole::ClearMonTurn() {
    action.word24 = 0;
    actionTimer = 0;
    specialAct = 0;
    acted = 0;
    commandChosen = 0;
    std::memset(actionName, 0, sizeof actionName);
}

// ---- Queries ----

uint32_t MonRole::IsCapturable() const {
    // The enemy must have the capturable bit, must not be unique, and its class word must be
    // 0..10.
    return (monRecord.typeBits & kObjCapturable) && !(monRecord.typeBits & kObjUnique) &&
                   ObjWordAt(monRecord, mon::kClass) < kCapturableClasses
               ? 1
               : 0;
}

uint32_t MonRole::IsMonUnique() const { return (monRecord.typeBits & kObjUnique) ? 1 : 0; }

uint8_t MonRole::GetMonClass() const { return ObjByteAt(monRecord, mon::kTint); }

uint16_t MonRole::GetMonElement() const {
    // Returns the first nonzero element, counted from 1. For example, percentages 0,0,20,0,0 give
    // 3; all zero gives 0.
    for (int e = 0; e < 5; ++e)
        if (MonElementOf(monRecord, e) != 0) return uint16_t(e + 1);
    return 0;
}

uint32_t MonRole::GetCarriedObject(int slotIndex, char* nameOut, size_t nameSize, uint16_t* id) {
    if (slotIndex < 0 || slotIndex > 2) return 0;
    const uint16_t object = MonSlotId(monRecord, mon::kCarriedSlot + slotIndex);
    if (object == 0) return 0;
    // Reading the name overwrites actionObj, and with it any object a magic preparation left
    // there.
    ReadObjectOnly(&actionObj, object);
    if (nameOut != nullptr) CopyBig5Bounded(nameOut, nameSize, actionObj.name);
    if (id != nullptr) *id = object;
    return 1;
}

uint32_t MonRole::GetMonSkillName(int slotIndex, char* nameOut, size_t nameSize) {
    if (slotIndex < 0 || slotIndex > 1) return 0;
    const uint16_t object = MonSlotId(monRecord, mon::kAttackSlot + slotIndex);
    if (object == 0) return 0;
    ReadObjectOnly(&actionObj, object);
    if (nameOut != nullptr) CopyBig5Bounded(nameOut, nameSize, actionObj.name);
    return 1;
}

void MonRole::GetMonRewards(uint32_t* experience, uint32_t* silver) const {
    uint32_t e = ObjWordAt(monRecord, mon::kExperience);
    // Integer arithmetic: 100 becomes 130 and 7 becomes 9.
    if (state & kStateTriggerFired) e += e * 30 / 100;
    if (experience != nullptr) *experience = e;
    if (silver != nullptr) *silver = ObjWordAt(monRecord, mon::kSilver);
}

uint16_t MonRole::RollMonDrop() {
    const uint16_t drop = ObjWordAt(monRecord, mon::kDropObject);
    if (drop == 0) return 0;
    // The drop chance byte counts out of 20. For example, chance 5 drops on draws below 5.
    return Random(20) < ObjByteAt(monRecord, mon::kDropChance) ? drop : 0;
}

// ---- The battle script's setters ----

void MonRole::SetMonElements(const uint16_t values[5]) {
    // Only each value's low byte is kept, read as signed; for example, 200 becomes -56.
    for (int e = 0; e < 5; ++e) SetMonElementOf(&monRecord, e, int8_t(uint8_t(values[e])));
}

void MonRole::SetMonCarried(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t e, uint16_t f) {
    // Arguments alternate id and count per slot. A zero leaves that field unchanged, so these
    // setters can change slots but cannot empty them.
    const uint16_t ids[3] = {a, c, e}, counts[3] = {b, d, f};
    for (int i = 0; i < 3; ++i) {
        if (ids[i] != 0) SetMonSlotId(&monRecord, mon::kCarriedSlot + i, ids[i]);
        if (counts[i] != 0) SetMonSlotCount(&monRecord, mon::kCarriedSlot + i, counts[i]);
    }
}

void MonRole::SetMonAttackItems(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    // Same rule as SetMonCarried: a zero argument keeps the record's value.
    if (a != 0) SetMonSlotId(&monRecord, mon::kAttackSlot, a);
    if (b != 0) SetMonSlotCount(&monRecord, mon::kAttackSlot, b);
    if (c != 0) SetMonSlotId(&monRecord, mon::kAttackSlot + 1, c);
    if (d != 0) SetMonSlotCount(&monRecord, mon::kAttackSlot + 1, d);
}
