/*
 * Implements the talk machine's flow opcodes: jumps, story flags, the story clock, sleep, choice
 * and random branching, map tests, switching talks and role value bytes. RegisterTalkFlowOps
 * places each handler in the table under its opcode. Every handler reads its operands from the
 * instruction's reader and returns a TalkStep, and jumps go through TalkGoto on the shared context
 * gTalkContext. The choice functions keep gTalkMachine.flow.choice and the choice word in
 * gEventRects equal, so the option page, key moves and OpChoice all see one value.
 */
#include "world/script/talk_flow.h"

#include "base/errorbox.h"
#include "base/game_state.h"
#include "base/random.h"
#include "world/map/map.h"
#include "world/script/path_run.h"
#include "world/script/talk_flow_dialog.h"
#include "world/script/talk_machine.h"
#include "world/story_flags.h"

namespace {

constexpr char kChoiceCaption[] = "\xB9\xEF\xB8\xDC\xA8t\xB2\xCE(BTN_JUMP)";
constexpr char kChoiceText[] =
    "GUID(%d) \xBF\xE9\xA4J\xAD\xC8(%d)\xA4j\xA9\xF3\xA4\xC0\xA4\xE4\xBC\xC6\xB6q";
constexpr char kEmptyListText[] = "Talk %d: instruction %x at %d has an empty target list";
constexpr char kPartyCaption[] = "\xB9\xEF\xB8\xDC\xA8t\xB2\xCE(Addd_FMan)";
constexpr char kPartyText[] = "\xA4H\xAA\xAB\xB8\xB9\xBDX\xA4\xA3\xB9\xEF";
constexpr char kNoRoleText[] = "\xA7\xE4\xA4\xA3\xA8\xEC\xA8\xA4\xA6\xE2 %d";
constexpr char kNoRole1Text[] = "\xA7\xE4\xA4\xA3\xA8\xEC\xA8\xA4\xA6\xE2 %d(1)";
constexpr char kNoRole2Text[] = "\xA7\xE4\xA4\xA3\xA8\xEC\xA8\xA4\xA6\xE2 %d(2)";
constexpr char kBadSelectText[] = "Role %d: value byte %d is neither 1 (low) nor 2 (high)";
constexpr char kTooBigText[] = "\xBC\xC6\xAD\xC8\xA4\xD3\xA4j(%d) \xA8S\xA6\xB3\xA9w\xB8q %d";
constexpr uint16_t kSleepRunning = 0x8000; // state bit of a running 0x43

constexpr int kFlagSeventy = 70;
constexpr int kFlagNineteen = 19;
constexpr int kFlagFirstMember = 29; // party member n (1-4) is flag 29 + n

// Every handler acts on this single global context record.
RoleRecord& Ctx() { return gTalkContext; }

// A target TalkGoto refuses turns into kFail.
TalkStep Jump(uint32_t target) { return TalkGoto(Ctx(), target) ? TalkStep::kJump : TalkStep::kFail; }
TalkStep JumpIf(bool condition, uint32_t target) { return condition ? Jump(target) : TalkStep::kContinue; }

// Reads a u32 target list (the machine has checked it ends inside the window).
struct TargetList {
    // Targets before the terminator; the terminator itself is not counted.
    uint32_t count = 0;
    size_t first = 0; // reader offset of target 0
};
// Counts until the terminator or a failed read, leaving the reader just past the terminator.
TargetList ReadTargets(ByteReader& in) {
    TargetList list;
    list.first = in.tell();
    for (;;) {
        const uint32_t target = in.u32();
        if (!in.ok() || target == kTalkTargetListEnd) break;
        ++list.count;
    }
    return list;
}
// Uses its own reader, so the caller's position is untouched; target k sits at first + 4k, so k =
// 2 with first = 8 reads offset 16.
uint32_t TargetAt(const ByteReader& in, const TargetList& list, uint32_t k) {
    ByteReader at(in.data(), in.size());
    at.seek(list.first + size_t(k) * 4);
    return at.u32();
}

// An empty target list is refused where it would pick the terminator.
bool ListHasTargets(const TalkInstr& in, const TargetList& list) {
    if (list.count > 0) return true;
    // The box names the talk, the opcode in hex and its pc.
    ErrorBox(kTalkCaption, kEmptyListText, int(Ctx().talkNumber), unsigned(in.op), int(in.pc));
    return false;
}

// ---- Jumps, flags and the story clock --------------------------------------------------------

TalkStep OpJump(TalkInstr& in) { return Jump(in.Operands().u32()); }

// 0x15 jumps when the flag is set, 0x16 when it is clear; the operands are a u16 flag and then a
// u32 target.
TalkStep OpIfFlag(TalkInstr& in) {
    ByteReader o = in.Operands();
    const uint16_t flag = o.u16();
    const uint32_t target = o.u32();
    const bool set = IsFlag(flag) != 0;
    return JumpIf(in.op == 0x15 ? set : !set, target);
}

// 0x17 jumps when every listed flag is set (an empty list always), 0x18 when
// any is (an empty list never).
TalkStep OpIfFlags(TalkInstr& in) {
    ByteReader o = in.Operands();
    uint32_t listed = 0, set = 0;
    // Flags are read until kTalkListEnd or a failed read, and the target follows the list.
    for (uint16_t flag = o.u16(); o.ok() && flag != kTalkListEnd; flag = o.u16()) {
        ++listed;
        set += IsFlag(flag) ? 1 : 0;
    }
    const uint32_t target = o.u32();
    return JumpIf(in.op == 0x17 ? set == listed : set > 0, target);
}

TalkStep OpSetFlag(TalkInstr& in) {
    const uint16_t flag = in.Operands().u16();
    // 0x19 sets the flag and 0x1A clears it.
    if (in.op == 0x19)
        SetFlag(flag);
    else
        ClearFlag(flag);
    return TalkStep::kContinue;
}

// Each of the three opcodes touches its fixed flag and then yields the frame.
TalkStep OpFixedFlag(TalkInstr& in) {
    if (in.op == 0x93) SetFlag(kFlagSeventy);
    if (in.op == 0x94) SetFlag(kFlagNineteen);
    if (in.op == 0x95) ClearFlag(kFlagNineteen);
    return TalkStep::kYield;
}

TalkStep OpParty(TalkInstr& in) {
    const uint16_t n = in.Operands().u16();
    // A member number outside 1 to 4 is reported and skipped.
    if (n < 1 || n > 4) {
        ErrorBox(kPartyCaption, kPartyText);
        return TalkStep::kContinue;
    }
    // 0x5C sets the member's flag and 0x5D clears it; member 2 is flag 31.
    SetFlagTo(kFlagFirstMember + n, in.op == 0x5C ? 1 : 0);
    return TalkStep::kContinue;
}

TalkStep OpSetClock(TalkInstr& in) {
    const uint16_t value = in.Operands().u16();
    // A value above the clock's top wraps to 0.
    gStoryClock = value > kStoryClockTop ? 0 : value;
    return TalkStep::kContinue;
}

// Only the operand's low byte counts.
TalkStep OpIfClock(TalkInstr& in) {
    ByteReader o = in.Operands();
    const uint16_t value = o.u16();
    const uint32_t target = o.u32();
    // Operand 0x0132 compares 0x32, which is 50, against the clock and jumps when 50 is at most
    // the clock.
    return JumpIf((value & 0xFFu) <= (gStoryClock & 0xFFFFu), target);
}

// The clock wraps from 1000 to 0; the frames since the mark are counted
// across the wrap, so a mark taken late in the cycle still fires.
TalkStep OpIfClockSince(TalkInstr& in) {
    ByteReader o = in.Operands();
    const uint16_t d = o.u16();
    const uint32_t target = o.u32();
    constexpr uint32_t kCycle = kStoryClockTop + 1;
    // Unlike the path version, the clock is also reduced. With the mark at 995 and the clock at 10
    // this gives (10 + 1001 - 995) % 1001 = 16.
    const uint32_t since = (gStoryClock % kCycle + kCycle - gClockMark % kCycle) % kCycle;
    return JumpIf(since > d, target);
}

TalkStep OpMarkClock(TalkInstr&) {
    gClockMark = gStoryClock;
    return TalkStep::kContinue;
}

// The running wait is marked by state bit 15 of the instruction word; its
// start is kept in the flow state. The operand word is never written.
TalkStep OpSleep(TalkInstr& in) {
    const uint32_t duration = in.Operands().u16();
    // The first pass records the start time and sets the bit; later passes only compare.
    if (!(in.StateBits() & kSleepRunning)) {
        gTalkMachine.flow.sleepStart = gNow;
        in.SetStateBits(kSleepRunning);
        return TalkStep::kWait;
    }
    // Keeps waiting while the elapsed time is at most the duration, then clears the bit so the
    // instruction can run again.
    if (gNow - gTalkMachine.flow.sleepStart <= duration) return TalkStep::kWait;
    in.SetStateBits(0);
    return TalkStep::kContinue;
}

TalkStep OpChoice(TalkInstr& in) {
    ByteReader o = in.Operands();
    const TargetList list = ReadTargets(o);
    // An empty list skips the instruction instead of jumping to the terminator.
    if (!ListHasTargets(in, list)) return TalkStep::kContinue;
    uint32_t k = TalkChoice();
    // A choice past the list is reported and falls back to the first target.
    if (k >= list.count) {
        ErrorBox(kChoiceCaption, kChoiceText, int(in.word), int(k));
        k = 0;
    }
    // Cleared through the one writer, so the next option page highlights
    // the option the confirm key would take.
    SetTalkChoice(0);
    return Jump(TargetAt(o, list, k));
}

TalkStep OpRandom(TalkInstr& in) {
    ByteReader o = in.Operands();
    const TargetList list = ReadTargets(o);
    if (!ListHasTargets(in, list)) return TalkStep::kContinue;
    // Picks the target at the index Random returns for the list's length.
    return Jump(TargetAt(o, list, uint32_t(Random(int(list.count)))));
}

TalkStep OpIfMap(TalkInstr& in) {
    ByteReader o = in.Operands();
    const int16_t map = o.i16();
    const uint32_t target = o.u32();
    // Both values are widened to 64 bits before comparing; 0xA4 jumps when the current map matches
    // and 0xA3 when it does not.
    const bool here = int64_t(gCurrentMap) == int64_t(map);
    return JumpIf(in.op == 0xA4 ? here : !here, target);
}

TalkStep OpGotoTalk(TalkInstr& in) {
    const int16_t talk = in.Operands().i16();
    // A negative talk number is refused with kFail.
    if (talk < 0) {
        ErrorBox(kTalkCaption, "Talk %d: no talk %d to continue at", int(Ctx().talkNumber), int(talk));
        return TalkStep::kFail;
    }
    // OpenTalkScript switches the shared context to the other talk.
    return OpenTalkScript(Ctx(), uint32_t(talk)) ? TalkStep::kJump : TalkStep::kFail;
}

TalkStep OpNothing(TalkInstr&) { return TalkStep::kContinue; }
TalkStep OpNothingYield(TalkInstr&) { return TalkStep::kYield; }
// The talk stops here for good: the script asks for it.
TalkStep OpStop(TalkInstr&) { return TalkStep::kWait; }

// ---- Role values -------------------------------------------------------------------------

const char* RoleValueCaption(uint16_t op) {
    // The caption names the instruction family, and any opcode not listed counts as add.
    if (op == 0xC5) return "Err(Talk:rv_set)";
    if (op == 0xCB) return "Err(Talk:rv_switch)";
    if (op == 0xD5) return "Err(Talk:rv_comp)";
    return "Err(Talk:rv_add)";
}

// The value byte of (id, select), or one box naming the id (and the select
// when that is neither byte).
bool ReadValue(const TalkInstr& in, uint16_t id, uint16_t select, uint8_t* byte, const char* missing) {
    uint32_t value = 0;
    // Mode 1 of RoleValue reads, and a negative result means the id was not found; RoleValue is
    // called even when select is bad.
    const bool selectOk = select == 1 || select == 2;
    if (RoleValue(id, select, &value, 1) >= 0 && selectOk) {
        *byte = uint8_t(value);
        return true;
    }
    // A bad select is reported ahead of a missing id.
    if (!selectOk)
        ErrorBox(RoleValueCaption(in.op), kBadSelectText, int(id), int(select));
    else
        ErrorBox(RoleValueCaption(in.op), missing, int(id));
    return false;
}

TalkStep OpRoleValueSet(TalkInstr& in) {
    ByteReader o = in.Operands();
    const uint16_t id = o.u16(), select = o.u16(), value = o.u16();
    uint8_t byte = 0;
    if (!ReadValue(in, id, select, &byte, kNoRoleText)) return TalkStep::kContinue;
    // 0xC5 sets, 0xC6 adds and 0xC7 subtracts, all modulo 256: a byte of 250 plus 10 stores 4.
    if (in.op == 0xC5) byte = uint8_t(value);
    if (in.op == 0xC6) byte = uint8_t(byte + value);
    if (in.op == 0xC7) byte = uint8_t(byte - value);
    uint32_t written = byte;
    // Mode 2 of RoleValue writes the byte back; a failed read has already returned, so nothing is
    // written.
    RoleValue(id, select, &written, 2);
    return TalkStep::kContinue;
}

TalkStep OpRoleValueIf(TalkInstr& in) {
    ByteReader o = in.Operands();
    const uint16_t id = o.u16(), select = o.u16(), value = o.u16();
    const uint32_t target = o.u32();
    uint8_t byte = 0;
    if (!ReadValue(in, id, select, &byte, kNoRoleText)) return TalkStep::kContinue;
    // The byte is compared with the full 16-bit operand, so 0xC8 or 0xCA with a value above 255
    // never jumps; 0xC8 tests at least, 0xC9 at most and 0xCA equal.
    if (in.op == 0xC8) return JumpIf(byte >= value, target);
    if (in.op == 0xC9) return JumpIf(byte <= value, target);
    return JumpIf(byte == value, target);
}

TalkStep OpRoleValueCompare(TalkInstr& in) {
    ByteReader o = in.Operands();
    const uint16_t id1 = o.u16(), select1 = o.u16(), id2 = o.u16(), select2 = o.u16();
    const uint32_t target = o.u32();
    uint8_t a = 0, b = 0;
    // The second value is not read when the first one fails; either failure continues without
    // jumping.
    if (!ReadValue(in, id1, select1, &a, kNoRole1Text) || !ReadValue(in, id2, select2, &b, kNoRole2Text))
        return TalkStep::kContinue;
    // Jumps when the first byte is at least the second.
    return JumpIf(a >= b, target);
}

TalkStep OpRoleValueSwitch(TalkInstr& in) {
    ByteReader o = in.Operands();
    const uint16_t id = o.u16(), select = o.u16();
    const TargetList list = ReadTargets(o);
    uint8_t byte = 0;
    if (!ReadValue(in, id, select, &byte, kNoRoleText)) return TalkStep::kContinue;
    // The byte indexes the target list; a byte past the list, which is any byte for an empty list,
    // is reported and skipped.
    if (byte >= list.count) {
        ErrorBox(RoleValueCaption(in.op), kTooBigText, int(byte), int(id));
        return TalkStep::kContinue;
    }
    return Jump(TargetAt(o, list, byte));
}

} // namespace

// Writes the choice in both places so that they never differ.
void SetTalkChoice(uint32_t index) {
    gTalkMachine.flow.choice = index;
    gEventRects.words[kEventRectChoice] = index;
}

uint32_t TalkChoice() { return gTalkMachine.flow.choice; }

void MoveTalkChoice(int delta) {
    // The options in list order; the choice is the word of one of them (the
    // first when it names none).
    const int count = CountEventRects();
    if (count == 0) return;
    int from = 0, position = 0;
    for (const EventRectNode* n = gEventRects.head; n; n = n->next, ++position)
        if (n->word == TalkChoice()) from = position;
    // Wraps in both directions: with 3 options, from 0 and delta -1, ((-1 % 3) + 3) % 3 = 2, the
    // last option.
    const int to = ((from + delta) % count + count) % count;
    const EventRectNode* n = gEventRects.head;
    for (int k = 0; k < to; ++k) n = n->next;
    SetTalkChoice(n->word);
}

void TakeTalkChoice() {
    // The choice word is saved before FreeEventRects and written back after it, so it outlives the
    // option list.
    const uint32_t chosen = gEventRects.words[kEventRectChoice];
    FreeEventRects();
    gEventRects.words[kEventRectChoice] = chosen;
}

// Only the listed opcodes are written; RegisterTalkDialogOps then fills in the dialog opcodes.
void RegisterTalkFlowOps(TalkHandler* table) {
    table[0x0F] = OpJump;
    table[0x15] = table[0x16] = OpIfFlag;
    table[0x17] = table[0x18] = OpIfFlags;
    table[0x19] = table[0x1A] = OpSetFlag;
    table[0x93] = table[0x94] = table[0x95] = OpFixedFlag;
    table[0x5C] = table[0x5D] = OpParty;
    table[0x22] = OpSetClock;
    table[0x23] = OpIfClock;
    table[0x24] = OpIfClockSince;
    table[0x25] = OpMarkClock;
    table[0x43] = OpSleep;
    table[0x29] = OpChoice;
    table[0x57] = OpRandom;
    table[0xA3] = table[0xA4] = OpIfMap;
    table[0xA1] = OpGotoTalk;
    table[0x9D] = OpNothing;
    table[0x73] = table[0x9B] = table[0x9C] = OpNothingYield;
    table[0x9E] = table[0x9F] = table[0xCD] = OpStop;
    table[0xC5] = table[0xC6] = table[0xC7] = OpRoleValueSet;
    table[0xC8] = table[0xC9] = table[0xCA] = OpRoleValueIf;
    table[0xD5] = OpRoleValueCompare;
    table[0xCB] = OpRoleValueSwitch;
    RegisterTalkDialogOps(table);
}
