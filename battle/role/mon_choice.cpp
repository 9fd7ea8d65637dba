// The enemy's turn choice: a spell, a special, an item or the plain attack,
// from the slots, counts and chances of its record. A summoned guard chooses
// the same way from its own record.
#include <algorithm>
#include <cstring>

#include "base/random.h"
#include "base/text_convert.h"
#include "battle/role/mon_battle.h"
#include "battle/role/mon_record.h"
#include "battle/role/roles.h"
#include "battle/turn/bookkeeping.h"
#include "world/org/obj_tables.h"

namespace {

// The four ways a turn can go; any branch that picks nothing falls through to the plain attack at
// the end.
enum class Mode { Attack, Spells, Specials, Item };

constexpr uint32_t kMaskDispel = 0x10000;
constexpr uint32_t kMaskDebuffs = 0x8180000;
constexpr uint32_t kMaskInvisible = 0x10000000;
// An action with this flag becomes command 15, and is refused while gMonBattle.summonBlock is set.
constexpr uint32_t kFlagSummon = 0x1000;
constexpr uint8_t kMagicKindBit = 0x2;
constexpr uint8_t kApproachBit = 0x10;
constexpr uint16_t kSelfDestructKind = 0x8;

// Saturates both ways: 250 + 10 gives 255, and 3 - 5 gives 0.
uint8_t AddU8(uint8_t a, int b) { return uint8_t(std::clamp(int(a) + b, 0, 0xFF)); }
// Saturates at 0xFFFF instead of wrapping.
uint16_t AddU16(uint16_t a, uint32_t b) { return uint16_t(std::min<uint32_t>(uint32_t(a) + b, 0xFFFF)); }

// The act a chosen object's hit plays on each target: its id word, as for
// the party's spells and items and the script's prepared magic. (The
// object's own number names no act: objects are numbered below the acts.)
uint32_t HitActOf(const ObjRecord& object) { return object.w[kObjIdWord]; }

// A slot needs both an id and a count; slots outside 0..6 read 0, so they are never usable.
bool Usable(const ObjRecord& r, int s) { return MonSlotId(r, s) != 0 && MonSlotCount(r, s) != 0; }

// Takes one use from the slot; a count of 0 stays 0.
void UseOne(ObjRecord* r, int s) {
    const uint16_t c = MonSlotCount(*r, s);
    if (c > 0) SetMonSlotCount(r, s, uint16_t(c - 1));
}

}  // namespace

namespace {

// Reads object `id` and its action into the role; false when the role
// refuses it (the action is then cleared).
bool LoadChoice(Role* self, uint16_t id) {
    FreeRecordText(&self->actionObj);
    const bool read = ReadObjRecord(&self->actionObj, id) == 1;
    FreeRecordText(&self->actionObj);
    // The action is zeroed first, so a failed read or a refusal leaves no stale action behind.
    std::memset(&self->action, 0, sizeof self->action);
    if (!read) {
        // A failed read also empties the object record; a refusal keeps the object and clears only
        // the action.
        self->actionObj = ObjRecord{};
        return false;
    }
    ReadActionRecord(&self->action, self->actionObj.w[kObjActionId]);
    const ActionRecord& a = self->action;
    bool refused = false;
    const bool unique = self->objRecord != nullptr && (self->objRecord->typeBits & kObjUnique);
    // Only unique enemies refuse by status: a dispel when no ally is free of status, debuffs an
    // ally already has, an effect the enemy already carries, or any masked action while hunting.
    if (unique) {
        if ((a.mask & kMaskDispel) && FindAllyWithoutStatus() == 0) refused = true;
        if ((a.mask & kMaskDebuffs) && FindAllyWithStatus(a.mask & kMaskDebuffs) == 1) refused = true;
        if (a.mask != 0 && self->HasRoleEffect(a.mask)) refused = true;
        if (a.ailment != 0 && self->HasRoleEffect(a.ailment)) refused = true;
        if (a.mask != 0 && (self->state & kStateHunting)) refused = true;
    }
    if (self->guard == 1 && ((a.mask & kMaskInvisible) || self->IsActionSupportive())) refused = true;
    if ((a.flags & kFlagSummon) && gMonBattle.summonBlock != 0) refused = true;
    if (refused) std::memset(&self->action, 0, sizeof self->action);
    return !refused;
}

}  // namespace

// Returns 1 when the turn is decided as a spell, a magic or summoning special, or an item, or when
// bit 0x80 already marks a choice. Returns 0 for the plain attack, a physical special, or a role
// with no record.
uint32_t Role::ChooseMonAction(uint32_t* hitAct) {
    // An earlier choice flagged 0x80 stands; nothing is cleared or recounted.
    if (actionFlags & 0x80) return 1;
    std::memset(&action, 0, sizeof action);
    std::memset(actionName, 0, sizeof actionName);
    if (objRecord == nullptr) return 0;
    ObjRecord& rec = *objRecord;
    uint32_t idOut = 0;

    // The mode.
    const bool fired = (state & kStateTriggerFired) != 0;
    const uint16_t reaction = MonReactionCode();
    Mode mode;
    // A pending item outranks everything. A fired trigger picks by its reaction code: below 1001
    // specials, above 6000 spells, between a coin flip.
    if (choiceMode[kModePendingItem] != 0) {
        mode = Mode::Item;
    } else if (fired) {
        if (reaction < 1001)
            mode = Mode::Specials;
        else if (reaction > 6000)
            mode = Mode::Spells;
        else
            mode = Random(2) == 1 ? Mode::Specials : Mode::Spells;
    } else if (choiceMode[kModeByte] == 2) {
        mode = Mode::Spells;
    } else if (choiceMode[kModeByte] == 1) {
        mode = Mode::Specials;
    } else {
        // With mode byte neither 1 nor 2, the toggle alternates spells and specials from turn to
        // turn.
        choiceCounter[kChoiceToggle] ^= 1;
        mode = choiceCounter[kChoiceToggle] ? Mode::Spells : Mode::Specials;
    }
    // Confusion forces the attack even over a pending item, which then stays pending because it is
    // only cleared in the item branch.
    if (effectBits & kEffectConfuse) mode = Mode::Attack;
    // Right after a spell (since-last 0), with either counter nonzero, an unfired enemy is steered
    // from spells to specials.
    if (mode != Mode::Item && mode != Mode::Attack && !fired && choiceCounter[kChoiceSinceLast] == 0 &&
        (choiceCounter[kChoiceSpells] != 0 || choiceCounter[kChoiceSpecials] != 0))
        mode = Mode::Specials;

    const bool unique = (rec.typeBits & kObjUnique) != 0;
    // A unique enemy at or below half life gets +3 on its chance: life 500 of 1000 qualifies, 501
    // does not.
    const int bonus = unique && MonLife() <= MonLifeMax() / 2 ? 3 : 0;
    const int since = choiceCounter[kChoiceSinceLast];

    if (mode == Mode::Spells && ObjByteAt(rec, mon::kSpellChance) != 0 && !(status & kStatusSlowed)) {
        const int r = Random(10);
        // The roll picks the slot: 0..4 the first, 5..7 the second, anything higher the third.
        int s = mon::kCarriedSlot + (r <= 4 ? 0 : r <= 7 ? 1 : 2);
        uint16_t id = 0;
        bool fromReaction = false;
        // A fired reaction above 6000 is itself used as the object id on a roll below 2, and uses
        // up no slot.
        if (fired && reaction >= 6001 && Random(10) < 2) {
            id = reaction;
            fromReaction = true;
        }
        if (!fromReaction) {
            // After seven spells the third slot is forced if usable, and the spell counter
            // restarts.
            if (choiceCounter[kChoiceSpells] >= 7 && Usable(rec, mon::kCarriedSlot + 2)) {
                s = mon::kCarriedSlot + 2;
                choiceCounter[kChoiceSpells] = 0;
            }
            if (Usable(rec, s)) id = MonSlotId(rec, s);
        }
        // The roll must fall below since + spell chance + bonus; since 2, chance 3 and bonus 3
        // give 8, so rolls 0..7 cast.
        if (id != 0 && Random(10) < since + ObjByteAt(rec, mon::kSpellChance) + bonus && LoadChoice(this, id)) {
            idOut = HitActOf(actionObj);
            if (!fromReaction) UseOne(&rec, s);
            CopyBig5Bounded(actionName, sizeof actionName, actionObj.name);
            skillAmount = AddU16(skillAmount, ActionValue(action));
            actionFlags |= 0x80;
            const uint16_t wisdom = ObjWordAt(rec, mon::kWisdom);
            if (wisdom >= 50)
                action.word24 = AddU16(action.word24, uint32_t(action.word24) * (wisdom - 50u) / 100u);
            SetCommand((action.flags & kFlagSummon) ? 15 : 2);
            const int nth = fromReaction ? 0 : s - mon::kCarriedSlot;
            // A reaction spell counts as the first slot for its act parameter.
            actParam = nth == 0 ? 44 : nth == 1 ? 46 : 47;
            choiceCounter[kChoiceSinceLast] = 0;
            choiceCounter[kChoiceSpells] = AddU8(choiceCounter[kChoiceSpells], 1);
            choiceCounter[kChoiceSpecials] = AddU8(choiceCounter[kChoiceSpecials], 1);
            choiceMode[kModeSpellUsed] = 1;
            if (hitAct != nullptr) *hitAct = idOut;
            return 1;
        }
    } else if (mode == Mode::Specials && ObjByteAt(rec, mon::kSpecialChance) != 0) {
        int nth = Random(10) <= 6 ? 0 : 1;
        // After five specials the second attack slot is forced if usable; a fired reaction below
        // 1001 then overrides this to the first slot.
        if (choiceCounter[kChoiceSpecials] >= 5 && Usable(rec, mon::kAttackSlot + 1)) {
            nth = 1;
            choiceCounter[kChoiceSpecials] = 0;
        }
        if (fired && reaction != 0 && reaction < 1001) nth = 0;
        const int s = mon::kAttackSlot + nth;
        if (Usable(rec, s) && Random(10) < since + ObjByteAt(rec, mon::kSpecialChance) + bonus &&
            LoadChoice(this, MonSlotId(rec, s))) {
            idOut = HitActOf(actionObj);
            // Unlike a spell, a special replaces skillAmount instead of adding to it.
            skillAmount = ActionValue(action);
            UseOne(&rec, s);
            // A summoning special returns 1 without setting bit 0x80.
            if (action.flags & kFlagSummon) {
                SetCommand(15);
                if (hitAct != nullptr) *hitAct = idOut;
                return 1;
            }
            if (ActionTargetByte(action) & kMagicKindBit) {
                // A magic-kind special hands out its effect id as the hit act, not the object's id
                // word.
                if (hitAct != nullptr) *hitAct = ActionEffectId(action);
                actionFlags |= 0x80;
                SetCommand(2);
                actParam = nth == 0 ? 48 : 49;
                return 1;
            }
            // A physical special marks 1 or 2, which MonRoleAttack turns into act 48 or 49; the
            // approach bit sends it through command 200.
            specialMark = uint16_t(nth + 1);
            SetCommand(1);
            if (ActionTargetByte(action) & kApproachBit) {
                command = 200;
                subCommand = 1;
            }
            return 0;
        }
    } else if (mode == Mode::Item) {
        // A pending value of 2 picks the second item slot; the pending mark is cleared even when
        // the item fails and the turn falls to the attack.
        const int s = mon::kSpecialSlot + (choiceMode[kModePendingItem] == 2 ? 1 : 0);
        choiceMode[kModePendingItem] = 0;
        if (!(status & kStatusSlowed) && Usable(rec, s) && LoadChoice(this, MonSlotId(rec, s))) {
            idOut = HitActOf(actionObj);
            // Capped at INT16_MAX so the signed regeneration field cannot wrap.
            regenAmount[0] = int16_t(std::min<uint32_t>(ActionValue(action), INT16_MAX));
            UseOne(&rec, s);
            actionFlags |= 0x80;
            SetCommand(2);
            // The count stops one below kTrigMarked, so attacks and items alone never reach the
            // mark.
            if (triggerCounter[kTrigItems] < kTrigMarked - 1) ++triggerCounter[kTrigItems];
            if (hitAct != nullptr) *hitAct = idOut;
            return 1;
        }
    }

    // The plain attack.
    std::memset(&action, 0, sizeof action);
    std::memset(actionName, 0, sizeof actionName);
    // Any earlier branch that failed its roll, slot or refusal lands here with the plain attack's
    // action reread.
    ReadActionRecord(&action, MonAttackActionOf(rec));
    SetCommand(1);
    // Each counter from since-last through specials gains one, so the next spell or special roll
    // becomes likelier.
    for (int c = kChoiceSinceLast; c <= kChoiceSpecials; ++c) choiceCounter[c] = AddU8(choiceCounter[c], 1);
    if (triggerCounter[kTrigAttacks] < kTrigMarked - 1) ++triggerCounter[kTrigAttacks];
    skillAmount = AddU16(skillAmount, ObjWordAt(rec, mon::kAttack));
    if (ActionTargetByte(action) & kApproachBit) {
        command = 200;
        subCommand = 1;
    }
    // A self-destructing enemy's attack carries kind 8 in word20.
    if (state & kStateSelfDestruct) action.word20 = kSelfDestructKind;
    return 0;
}
