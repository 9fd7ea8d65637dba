// The battle script interpreter.
//
// One instruction per call. Every instruction is measured against the block
// it sits in before it runs (fig_ops.cpp), so a script never reads past its
// block; an undefined opcode, a zero tail or a cut-off instruction is one box
// with the opcode and its offset, and the script then ends as instruction -1
// does. Every instruction that waits on the fight has an end condition the
// fight reaches, and those that wait on a combatant also give up after
// kFigWaitLimit calls.
#include "battle/script/fight_script.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/errorbox.h"
#include "base/file.h"
#include "base/game_state.h"
#include "base/nick_names.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/battle_frame.h"
#include "battle/battle_services.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_tint.h"
#include "battle/script/fig_ops.h"
#include "battle/action/action_perform.h"
#include "battle/action/enemy_command.h"
#include "battle/action/party_command.h"
#include "battle/hud/battle_hud.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/targeting.h"
#include "battle/results/battle_results.h"
#include "draw/dialog_node.h"
#include "media/music.h"
#include "media/sound_bank.h"
#include "world/map/map_effects.h"
#include "world/map/map_render.h"
#include "world/org/obj_tables.h"
#include "world/party/item_list.h"
#include "world/role/dialog_setup.h"
#include "world/script/talk_flow.h"
#include "world/dialog/dlg_message.h"
#include "world/story_flags.h"
#include "world/talk_state.h"

// Set from instruction 84's word and cleared to 0 by ResetFigTalkState, so a repeat limit never
// outlives the script that set it.
uint16_t gSceneRepeat;

namespace {

// The pc of no running script. FigState starts with it, so every reset through ResetFigTalkState
// leaves pc here. Offset then reports 0, FigScriptState reports nothing running and RunFightScript
// ends the script at its next call.
constexpr size_t kNoPc = size_t(-1);
// The dialogOption that means "no auto time". Instruction 4 stores its word truncated to 16 bits,
// so a word of -1 (0xFFFF) cannot be told apart from none and OpNote keeps the window's own
// timing.
constexpr uint32_t kDialogOptionNone = 0xFFFF;
// OpName copies at most kNameBytes - 1 bytes into the zeroed buffer, so the last byte is always
// the terminator.
constexpr int kNameBytes = 32;
constexpr size_t kNameTagBytes = 4;  // the bytes of a member's name tag a speaker name is matched by
// The point a window takes when its speaker word is kFigNoSpeaker or above, or names no combatant.
constexpr int16_t kFreeX = 490, kFreeY = 180;
// The scripted act SpeakerPoint gives a party member who speaks.
constexpr uint16_t kActSpeaking = 36;
// Pushed as the shown number ahead of the damage digits when instruction 79 hurts a party member.
constexpr uint16_t kDigitsHurt = 9097;
// The bounds OpAreaOn checks an area against.
constexpr int kScreenW = 640, kScreenH = 480;

// "Battle script", "undefined instruction %d at offset %u", ...
constexpr char kCaption[] = "Battle Err(RunFightScript)";
// "Button count is wrong!!" / "Error"
constexpr char kChoiceText[] = "\xAB\xF6\xB6s\xAD\xD3\xBC\xC6\xA4\xA3\xB9\xEF!!";
// Shown with kChoiceText when instruction 31's talk choice has no target of its own; the script
// then ends.
constexpr char kChoiceCaption[] = "\xBF\xF9\xBB~";
// "Talk system(GAON)": "id value too large(%d)", "id value repeated(%d)",
// "position outside the screen(...)"; "Talk system(G_AREA_OFF)".
constexpr char kCapAreaOn[] = "\xB9\xEF\xB8\xDC\xA8t\xB2\xCE(GAON)";
// Captions and formats of OpAreaOn's and OpAreaOff's error boxes; each box is shown once and the
// instruction is skipped.
constexpr char kCapAreaOff[] = "\xB9\xEF\xB8\xDC\xA8t\xB2\xCE(G_AREA_OFF)";
constexpr char kIdTooBig[] = "\xA5N\xBDX\xAD\xC8\xA4\xD3\xA4j(%d)";
constexpr char kIdRepeated[] = "\xA5N\xBDX\xAD\xC8\xAD\xAB\xBD\xC6(%d)";
constexpr char kOffScreen[] = "\xA6\xEC\xB8m\xB6W\xA5X\xBF\xC3\xB9\xF5(x%d ,y%d ,w%d ,h%d)";

// Without a script the fight runs as this one would: the opening, then
// turns until one side is out, then the end.
const uint8_t kDefaultScript[] = {41, 0, 0, 0, 1, 0, 0xFF, 0x7F, 0xFF, 0xFF};

// The interpreter's whole state. ResetFigTalkState replaces it with these defaults but keeps the
// file and fileOpen, so an open file can serve one script after another.
struct FigState {
    cFile* file = nullptr;     // gFigTalkFile (null when closed)
    uint32_t fileOpen = 0;     // gFigFileOpen
    std::vector<uint8_t> block;  // gFigScript
    int64_t blockBase = 0;     // offset of the block's first byte from byte 512
    size_t pc = kNoPc;         // gFigPc, an index into the block
    bool staged = false;       // the block came from the file
    // Set by EndFightScriptAtOnce and cleared by LoadFightScript; RunFightScript ends the script
    // at its next call while it is set.
    bool endAtOnce = false;
    // Back to 1 by default, by EndFight and when instruction 1's count runs out.
    uint32_t loadPending = 1;  // gFigLoadPending
    // 0 until instruction 41 starts the battle. Instruction 5 runs a frame only once this is 1.
    uint32_t opened = 0;       // gFigOpened
    // Bit 0x8000 marks that a multi-call instruction did its set-up on its first call; the low
    // bits hold a role id for the action instructions. ClearInstructionState zeroes it between
    // instructions.
    uint16_t step = 0;         // gFigStep
    // Instruction 6's countdown: 0x8000 plus the remaining frames. ClearInstructionState leaves it
    // alone, so only instruction 6 itself and LoadFightScript clear it.
    uint32_t wait = 0;         // gFigWait
    // Instruction 16's counter, 0x8000 plus the jumps left. It must survive the Jump that clears
    // the per-instruction state, which is why ClearInstructionState does not touch it.
    uint16_t loop = 0;         // gFigLoop
    char name[kNameBytes] = {};  // gFigName
    uint8_t style[2] = {};     // gFigStyle
    // The auto time instruction 4 asks of the next note; OpNote uses it once and puts it back to
    // none.
    uint32_t dialogOption = kDialogOptionNone;
    // SEL as it stood before a scripted party command. Instruction 1 restores it when its count
    // runs out, and only when it is non-zero.
    int32_t savedSel = 0;      // gFigSavedSel
    // Scratch of the moving, panning and waiting instructions.
    int16_t points[9][2] = {};
    // OpCurve's segment (0..5, then 6 to finish) and the step within it (0..20).
    int32_t segment = 0, tStep = 0;
    // temp[0] is 1 when an action instruction queued its role, which the wait then checks;
    // OpCenter keeps its remaining pan there.
    int32_t temp[3] = {};
    int32_t panAccum = 0;      // how far instruction 73 has panned so far (scratch, as the others)
    // Stay adds 1 and ClearInstructionState zeroes it, so it counts the calls of the current
    // instruction only. The waits compare it with kFigWaitLimit.
    uint32_t stay = 0;         // calls the current instruction stayed
    bool frameEnded = false;   // a frame of this call released the battle
};
// Shared by every function here; only one battle script runs at a time.
FigState gFig;

// ---- Reading the script -----------------------------------------------------------------

int16_t WordAt(size_t at) {
    // A word read past the block's end comes back as 0 rather than failing.
    const std::vector<uint8_t>& b = gFig.block;
    if (at + 2 > b.size()) return 0;
    // Little-endian and signed: bytes 0x34 0x12 give 0x1234, bytes 0xFF 0xFF give -1.
    return int16_t(uint16_t(b[at] | b[at + 1] << 8));
}
// Operand word i (0 = the word after the opcode).
int16_t W(int i) { return WordAt(gFig.pc + 2 + 2 * size_t(i)); }
// The instruction's place in the file as the block base counts it, shown in traces and the fault
// box.
int64_t Offset() { return gFig.blockBase + int64_t(gFig.pc == kNoPc ? 0 : gFig.pc); }

// Loads `bytes` bytes at `offset` (counted from kFigHeadBytes) as the running block, with pc at
// its first byte. On any refusal the running block and pc stay as they were and false comes back.
bool ReadBlock(int64_t offset, uint32_t bytes) {
    if (!gFig.file || !gFig.file->IsOpen()) return false;
    const int64_t position = int64_t(kFigHeadBytes) + offset;
    const uint32_t size = gFig.file->GetSize();
    // An offset before the header's end or at or past the file's end is refused, as is a file
    // whose size cannot be read.
    if (size == kFileInvalid || position < 0 || position >= int64_t(size)) return false;
    // The block always has the full requested length; bytes the file cannot supply stay 0, and the
    // length check meets them as a zero tail.
    std::vector<uint8_t> block(bytes, 0);
    // The read is cut at the file's end: a 1000-byte file read at position 900 for 4096 bytes
    // reads 100 and leaves 3996 zeros.
    uint32_t count = std::min<uint32_t>(bytes, uint32_t(int64_t(size) - position));
    if (!gFig.file->SeekSet(int32_t(position)) || !gFig.file->Read(block.data(), &count)) return false;
    // The new block replaces the old one only after the seek and the read both worked.
    gFig.block.swap(block);
    gFig.blockBase = offset;
    gFig.pc = 0;
    // Marks the block as file-backed, which LoadFigTalkBlock needs before it takes any jump.
    gFig.staged = true;
    return true;
}

// The built-in script runs from its own bytes; with staged false every jump in it is refused by
// LoadFigTalkBlock and faults.
void UseDefaultScript() {
    gFig.block.assign(kDefaultScript, kDefaultScript + sizeof kDefaultScript);
    gFig.blockBase = 0;
    gFig.pc = 0;
    gFig.staged = false;
}

// Clears only what one instruction keeps between its calls; wait, loop, the name, the style,
// dialogOption and savedSel are meant to outlive it.
void ClearInstructionState() {
    gFig.step = 0;
    gFig.segment = gFig.tStep = 0;
    gFig.panAccum = 0;
    for (int32_t& t : gFig.temp) t = 0;
    std::memset(gFig.points, 0, sizeof gFig.points);
    gFig.stay = 0;
}

// With no file held only fileOpen is zeroed. The file object is owned here: closed, deleted and
// its pointer nulled.
void CloseFile() {
    if (gFig.file) {
        gFig.file->Close();
        delete gFig.file;
        gFig.file = nullptr;
    }
    gFig.fileOpen = 0;
}

// ---- Ends and steps ------------------------------------------------------------------------

int Frame() {
    // One battle frame per call; its result is passed on as it is.
    const uint32_t r = BattleFrame();
    // Only the debug key's end releases the battle inside a frame.
    if (r == 0 && gBattleMonCount == 0) gFig.frameEnded = true;
    // The 0 or 1 from BattleFrame goes back unchanged, and OpFight and OpOpening decide on it.
    return int(r);
}

// Both loops stop at the side's count and at the array's size, whichever comes first.
void ResetRolesInUse() {
    for (uint32_t i = 0; i < gBattleMonCount && i < kMaxMonRoles; ++i) gMonRoles[i].ResetRoleForBattle();
    for (uint32_t s = 0; s < gBattleManCount && s < kMaxManRoles; ++s) gManRoles[s].ResetRoleForBattle();
}

// The end of instruction -1, also the end of a script fault.
int EndScript() {
    // Roles are put back to their battle defaults before the battle is let go.
    ResetRolesInUse();
    // Drops instruction 1's started bit and count and keeps the high half of gFightWord.
    gFightWord &= 0xFFFF0000u;
    ReleaseBattle();
    // CloseFigTalk resets gFig, so pc is kNoPc afterwards; the 0 returned makes RunFightScript
    // return 0.
    CloseFigTalk();
    return 0;
}

// The fight of instructions 1 and 41 is over with `result`.
int EndFight(int result) {
    // Like EndScript, but the fight's own result goes back, so RunFightScript passes on 0 or 2 and
    // turns any other value into 1.
    ResetRolesInUse();
    ReleaseBattle();
    CloseFigTalk();
    gFightWord &= 0xFFFF0000u;
    gFig.loadPending = 1;
    return result;
}

// The opcode and the offset are read before EndScript, which resets pc and the block; read after
// it, both would describe no instruction.
int Fault(const char* why) {
    ErrorBox(kCaption, "%s: instruction %d at offset %lld", why, int(WordAt(gFig.pc)), static_cast<long long>(Offset()));
    return EndScript();
}

// Every way on clears the per-instruction state, so no instruction starts
// with what the one before it left.
int Advance(uint32_t length) {
    // The length was measured by FigInstrLength before the instruction ran, so pc lands on the
    // next instruction of the same block.
    gFig.pc += length;
    ClearInstructionState();
    return 1;
}

// The state is cleared first, so even a refused jump leaves no scratch behind. A jump in the
// built-in script, or to an offset outside the file, ends the script through Fault.
int Jump(int32_t target) {
    ClearInstructionState();
    if (!LoadFigTalkBlock(target)) return Fault("jump target outside the file");
    return 1;
}
// The jump target whose 4 bytes start at byte `at` of the instruction.
int32_t TargetAt(size_t at) { return WordAt(gFig.pc + at); }

// pc stays where it is, so the same instruction runs again at the next call.
int Stay() {
    ++gFig.stay;
    return 1;
}

// ---- Roles -------------------------------------------------------------------------------------------

bool IsEnemyId(int r) { return r >= 0 && r < int(gBattleMonCount) && r < kEnemySlots; }
// Party ids run from kFirstManId up to kFirstManId + gBattleManCount - 1; with a party of 3 that
// is kFirstManId, +1 and +2.
bool IsPartyId(int r) { return r >= kFirstManId && r < kFirstManId + int(gBattleManCount); }

// The role of a script's role word; null, with one trace, when it names no
// combatant of this fight.
Role* ScriptRole(int r) {
    // Every role word of the script goes through this test before RoleById is called.
    if (IsEnemyId(r) || IsPartyId(r)) return RoleById(r);
    TraceHook("battle script: role %d at offset %lld is not in the fight", r, static_cast<long long>(Offset()));
    return nullptr;
}

// Puts every highlight of the chosen side or sides back to 0.
void ClearHighlights(bool enemies, bool party) {
    if (enemies)
        for (uint32_t i = 0; i < gBattleMonCount; ++i) gMonRoles[i].SetHighlight(0);
    if (party)
        for (uint32_t s = 0; s < gBattleManCount; ++s) gManRoles[s].SetHighlight(0);
}

// Shifts every combatant of both sides horizontally by dx, as a pan of the scene does.
void MoveEveryHome(int dx) {
    for (uint32_t i = 0; i < gBattleMonCount; ++i) gMonRoles[i].MoveRole(int16_t(dx), 0);
    for (uint32_t s = 0; s < gBattleManCount; ++s) gManRoles[s].MoveRole(int16_t(dx), 0);
}

// The target word of a scripted enemy action, as the enemy's script target.
void ChooseEnemyTarget(int r, int t) {
    // The target is reset before any test, so a refused word leaves target 0.
    gMonScriptTarget[r] = 0;
    // A mark left by an earlier scripted action that never ran is dropped:
    // only an enemy target marks the enemy as acting on its own side.
    if (r >= 0 && r < kEnemySlots) gMonCommands[r].commandSet = 0;
    // Words below kFirstManId aim at an enemy, so the enemy acts on its own side.
    if (t < kFirstManId) {
        // A negative enemy target starts the search at slot 0.
        if (t < 0) t = 0;
        while (t + 1 < kEnemySlots && (!IsEnemyId(t) || gMonRoles[t].IsOut())) ++t;
        // The walk above moves up to the first enemy slot that is in the fight and not out, but
        // stops at slot kEnemySlots - 1 whatever that slot holds. With enemy 0 out and enemy 1
        // standing, a word of 0 becomes 1.
        gMonScriptTarget[r] = uint16_t(t);
        // Marks r as acting on its own side; the return keeps the party branch from overwriting
        // the target.
        MarkEnemyOnEnemy(r);
        return;
    }
    // A party member is a fit target when in the fight, not out, not a guard and with its flag E
    // clear.
    const auto fit = [](int id) {
        if (!IsPartyId(id)) return false;
        const ManRole& m = gManRoles[id - kFirstManId];
        return !m.IsOut() && !m.IsGuardRole() && !m.GetRoleFlagE();
    };
    // A standing party member named by the word is kept even when it is a guard or has flag E set;
    // only an absent or out member is drawn again.
    if (!IsPartyId(t) || gManRoles[t - kFirstManId].IsOut()) {
        // Draws as the turn code draws; a party with no one to aim at keeps
        // the word it was given.
        bool any = false;
        // Checks for a fit member first, so the draw below cannot go on without end.
        for (uint32_t s = 0; s < gBattleManCount; ++s) any |= fit(kFirstManId + int(s));
        if (any) {
            // Up to 64 random draws. If all miss, the loop that follows takes the first fit member
            // in slot order: with only slot 2 fit, it tries slots 0 and 1 and stops at 2.
            int tries = 0;
            do t = kFirstManId + Random(int(gBattleManCount));
            while (!fit(t) && ++tries < 64);
            for (uint32_t s = 0; s < gBattleManCount && !fit(t); ++s) t = kFirstManId + int(s);
        }
    }
    // Stored as a party slot (the id minus kFirstManId), cut to 16 bits.
    gMonScriptTarget[r] = uint16_t(t - kFirstManId);
}

// A party member's scripted command (1 attack, 2 an object) on target t.
void PartyBranch(int r, int t, int command) {
    // The script's role word is turned into the member's party slot.
    const int slot = r - kFirstManId;
    // Saved so instruction 1 can restore SEL once its fight count runs out.
    gFig.savedSel = SEL;
    gLastSel = r;
    // An enemy target t is stored as t + 1.
    MS = t + 1;
    if (t >= kFirstManId) {
        // A party target is stored as t - 19; instruction 23 then sets MS again as t - 20 + 1,
        // which is the same value.
        MS = t - 19;
        MarkAllyOnAlly(slot);
    }
    // Marks the member's command as chosen, so its turn takes the scripted command.
    gManRoles[slot].SetCommandChosen(1);
    gLastCommand = command;
    // The chosen command is kept by party slot, as the member's next step
    // reads it.
    if (slot < 4) gChosenCommand[slot] = command;
}

// One call of the wait for a scripted action of role r. `queued`: the
// instruction put r in the queue, so r leaving it without its turn ends the
// wait too.
int WaitForAction(int r, uint32_t length, bool queued) {
    // Stop is set on every call of the wait and cleared only when the wait ends.
    Stop = 1;
    gBattleLive = 1;
    // One frame per call lets the turn run on; the role is looked up only after it.
    Frame();
    Role* role = RoleById(r);
    // A decided fight (its result pages, or its end) runs no more turns.
    const bool decided = fMenu >= 96 || gBattleResult != 1;
    // The wait also ends when the role is gone, out, held by an ailment or already decided. A
    // queued role that has left the attack order without being the current role and without its
    // action done also ends it.
    const bool gone = !role || decided || role->IsOut() || role->IsRoleHeldByAilment() ||
                      (queued && !IsInAttackOrder(r) && gCurRole.id != r && gScriptActionDone != 1);
    // Ends on the action done, on any of the cases above, or on the call that reaches
    // kFigWaitLimit.
    if (gScriptActionDone == 1 || gone || gFig.stay + 1 >= kFigWaitLimit) {
        // An end without the action done leaves one trace.
        if (gScriptActionDone != 1)
            TraceHook("battle script: the action of role %d at offset %lld ended without its turn", r,
                      static_cast<long long>(Offset()));
        ClearInstructionState();
        // The done mark is taken back, so the next scripted action starts its wait from zero.
        gScriptActionDone = 0;
        Stop = 0;
        return Advance(length);
    }
    return Stay();
}

// ---- Dialogues -----------------------------------------------------------------------------------------

// A window for the text at byte `text` of the instruction.
DialogNode* NewWindow(size_t text, uint32_t flags, uint32_t mode) {
    // The set-up reads a speaker word, a frame act word, then the text.
    const std::vector<uint8_t>& b = gFig.block;
    // The text starts `text` bytes into the instruction.
    const size_t from = gFig.pc + text;
    std::vector<uint8_t> operands(4, 0);
    // The speaker word handed to the set-up is this fixed value, not the script's; the real
    // speaker only sets the window's place.
    operands[0] = 0xFD;
    operands[1] = 0xFF;
    // The act of the dialog scene's first frame goes in low byte first; 0 when there is no frame.
    const ActRecord* frame = gDialogScene.frames[0];
    const uint16_t act = frame ? uint16_t(frame->act) : 0;
    operands[2] = uint8_t(act);
    operands[3] = uint8_t(act >> 8);
    // Everything from the text to the block's end is passed on; SetupDialog finds the text's own
    // end.
    operands.insert(operands.end(), b.begin() + long(from), b.end());
    // The node belongs to the caller when set-up succeeds; when it fails it is deleted here and
    // null comes back.
    auto* node = new DialogNode{};
    node->flags = flags;
    if (!SetupDialog(node, operands.data(), operands.size(), gFig.name, mode, 0, 0)) {
        delete node;
        return nullptr;
    }
    return node;
}

// Where a window of speaker s stands; false when s names no combatant.
bool SpeakerPoint(int s, bool bubble, int32_t* x, int32_t* y) {
    *x = kFreeX;
    *y = kFreeY;
    // A speaker word of kFigNoSpeaker or above stands at the free point, highlighting nothing.
    if (s >= kFigNoSpeaker) return true;
    // A word that names no combatant leaves the free point with one trace; the callers go on with
    // the window anyway.
    Role* role = ScriptRole(s);
    if (!role) return false;
    int16_t hx = 0, hy = 0;
    role->GetRolePos(&hx, &hy);
    // A bubble takes its height from the draw origin rather than the role's position.
    if (bubble) {
        int16_t ox = 0, oy = 0;
        role->GetDrawOrigin(&ox, &oy);
        hy = oy;
    }
    *x = hx;
    *y = hy;
    // An enemy speaker clears the enemies' highlights. A party speaker clears the party's, plays
    // the speaking act and, in a bubble, moves 60 left and 20 up: a member at (400, 300) whose
    // draw origin has y 200 gets its bubble at (340, 180).
    if (s < kFirstManId) {
        ClearHighlights(true, false);
    } else {
        ClearHighlights(false, true);
        role->SetScriptAct(kActSpeaking);
        if (bubble) {
            *x -= 60;
            *y -= 20;
        }
    }
    return true;
}

// Instructions 2 and 59: a window, and the wait until every window closed.
int OpTalkWindow(uint32_t length, bool bubble) {
    // The window is built only on the first call; bit 0x8000 of step marks that this was done.
    if (!(gFig.step & 0x8000)) {
        int32_t x = kFreeX, y = kFreeY;
        // The speaker word is operand 0, and the text follows it from byte 4 of the instruction.
        SpeakerPoint(W(0), bubble, &x, &y);
        DialogNode* node = bubble ? NewWindow(4, 0, kDialogOneLine) : NewWindow(4, kDlgFromOrigin, 0);
        if (node) {
            AppendDialogNode(node);
            // No auto time, so the window stays until it is closed.
            node->autoTime = kDialogNoAutoTime;
            node->kind = 2;
            // The style of instruction 35 applies to this one window only; both bytes are cleared
            // below whether or not a window was built.
            node->flags |= gFig.style[0];
            node->x = node->anchorX = x;
            node->y = node->anchorY = y;
            HoldDialogOnScreen(node);
        }
        gFig.style[0] = gFig.style[1] = 0;
        gFig.step |= 0x8000;
        // Stop is set and fMenu zeroed while the window is up.
        Stop = 1;
        fMenu = 0;
    }
    // While any window remains, frames run with time stopped and the instruction stays; it waits
    // for every window, not only the one it opened.
    if (gDialogList) {
        gBattleLive = 0;
        Frame();
        return Stay();
    }
    // Once all windows are closed, the highlights and the speaker name go, so the next window has
    // no name unless instruction 42 sets one again.
    ClearHighlights(true, true);
    std::memset(gFig.name, 0, sizeof gFig.name);
    gBattleLive = 1;
    Stop = 0;
    ClearInstructionState();
    return Advance(length);
}

// A note does not wait: it opens its window, lets time run and moves on in the same call.
int OpNote(uint32_t length) {
    int32_t x = kFreeX, y = kFreeY;
    SpeakerPoint(W(0), false, &x, &y);
    if (DialogNode* node = NewWindow(4, kDlgFromOrigin, 0)) {
        AppendDialogNode(node);
        // The auto time of instruction 4 applies to this note only and is then put back to none.
        if (gFig.dialogOption != kDialogOptionNone) node->autoTime = uint16_t(gFig.dialogOption);
        // Auto advance and no wait are what let the script go on past an open note.
        node->flags |= kDlgAutoAdvance | kDlgNoWait | gFig.style[0];
        node->kind = 2;
        node->x = node->anchorX = x;
        node->y = node->anchorY = y;
        HoldDialogOnScreen(node);
    }
    gFig.dialogOption = kDialogOptionNone;
    gFig.style[0] = gFig.style[1] = 0;
    fMenu = 0;
    ClearHighlights(true, true);
    gBattleLive = 1;
    Stop = 0;
    ClearInstructionState();
    return Advance(length);
}

// Instruction 42: the speaker name (at most 31 bytes; the text always ends).
// A name that starts as a member's name tag (the first four bytes of the
// member's default nick-name row) is that member: the tag becomes the name
// the member goes by now (the battle's name table).
int OpName(uint32_t length) {
    // The buffer is zeroed first, so a shorter name leaves no bytes of the last one.
    std::memset(gFig.name, 0, sizeof gFig.name);
    const size_t text = gFig.pc + 2;
    // The text is the instruction's length less 4 bytes, at most 31: a length of 12 copies 8
    // bytes, a length of 60 copies 31.
    const size_t n = std::min<size_t>(length - 4, kNameBytes - 1);
    std::memcpy(gFig.name, gFig.block.data() + text, n);
    // Only the first 4 bytes of the name are compared with each row's tag, and only the first row
    // that matches is used.
    for (int m = 0; m < kNickRows; ++m) {
        uint8_t row[kNickRowBytes];
        DefaultNickRow(m, row);
        char tag[kNameTagBytes + 1] = {};
        // The tag is copied into a buffer with one more byte, so it is terminated when handed on.
        std::memcpy(tag, row, kNameTagBytes);
        if (std::memcmp(gFig.name, row, kNameTagBytes) != 0) continue;
        MatchPrefix(gFig.name, tag, gBattleStart.names[m], sizeof gFig.name);
        break;
    }
    return Advance(length);
}

// ---- The fight --------------------------------------------------------------------------------------

int OpFight(uint32_t length) {
    // The first call keeps the high half of gFightWord and sets its low half to 0x8000 plus the
    // word's low 15 bits (a word of 3 gives 0x8003), then returns without a frame.
    if (!(gFightWord & 0x8000)) {
        gFightWord = (gFightWord & 0xFFFF0000u) | 0x8000u | (uint16_t(W(0)) & 0x7FFFu);
        return 1;
    }
    // Ends once the low 15 bits read 0; a count word of 0 therefore ends at the second call.
    if ((gFightWord & 0x7FFF) == 0) {
        gFightWord &= 0xFFFF0000u;
        gFig.loadPending = 1;
        // SEL is restored only when a party branch saved a non-zero value.
        if (gFig.savedSel != 0) SEL = gFig.savedSel;
        gFig.savedSel = 0;
        return Advance(length);
    }
    // Until the count runs out, each call runs one frame with time running; a result other than 1
    // ends the fight with that result.
    gBattleLive = 1;
    const int r = Frame();
    if (r == 1) return 1;
    return EndFight(r);
}

int OpOpening(uint32_t length) {
    // StartBattle runs once per script; opened stays 1 until the next load or reset.
    if (gFig.opened == 0) {
        gFig.opened = 1;
        StartBattle(W(0));
    }
    // While the opening plays, each call steps it and runs no battle frame.
    if (IsBattleOpeningRunning()) {
        StepBattleOpening();
        return 1;
    }
    // With bit 0x80 of gOpeningSlot set, the instruction ends as soon as the opening is over.
    if (gOpeningSlot & 0x80) return Advance(length);
    // Otherwise the fight runs here as in instruction 1, and a result other than 1 ends it.
    const int r = Frame();
    if (r == 1) return 1;
    gFig.pc += length;
    return EndFight(r);
}

// ---- Screen areas and heads ------------------------------------------------------------------------

int OpAreaOn(uint32_t length) {
    // The word given to the id error boxes is the colour word v, not the id.
    const int id = W(0), v = W(1), kind = W(2);
    // Place and size are rounded down to even: 101 becomes 100 and -3 becomes -4.
    int x = W(3) & ~1, y = W(4) & ~1, w = W(5) & ~1, h = W(6) & ~1;
    // Ids run 0..255; an id already in the list is refused too, each time with one box.
    if (id < 0 || id > 255) {
        ErrorBox(kCapAreaOn, kIdTooBig, v);
        return Advance(length);
    }
    for (const LineWipe& l : gParticleLists)
        if (l.id == id) {
            ErrorBox(kCapAreaOn, kIdRepeated, v);
            return Advance(length);
        }
    // A size of 0 or less would make rows of no length (or a negative count).
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > kScreenW || y + h > kScreenH) {
        ErrorBox(kCapAreaOn, kOffScreen, x, y, w, h);
        return Advance(length);
    }
    // The colour word v is kept as the area's colour.
    LineWipe wipe;
    wipe.id = uint8_t(id);
    wipe.x = int16_t(x);
    wipe.y = int16_t(y);
    wipe.width = int16_t(w);
    wipe.colour = int16_t(v);
    // Kind 1 starts each row filled to w - 2 and closing, kind 2 holds, and every other kind
    // grows.
    int16_t fill = 0;
    if (kind == 1) fill = int16_t(w - 2), wipe.state = kWipeClose;
    else if (kind == 2) wipe.state = kWipeHold;
    else wipe.state = kWipeGrow;
    // One row for each of the h pixel lines, each starting at the fill and 2 wide.
    wipe.start.assign(size_t(h), fill);
    wipe.length.assign(size_t(h), 2);
    // The newest area goes first, so OpAreaOff's search meets it before older ones.
    gParticleLists.insert(gParticleLists.begin(), std::move(wipe));
    return Advance(length);
}

// Mode 2 removes every area with the id; mode 0 opens and mode 1 shrinks the first one only; any
// other mode changes nothing.
int OpAreaOff(uint32_t length) {
    const int id = W(0), m = W(1);
    if (id < 0 || id > 255) {
        ErrorBox(kCapAreaOff, kIdTooBig, m);
        return Advance(length);
    }
    if (m == 2) {
        gParticleLists.erase(std::remove_if(gParticleLists.begin(), gParticleLists.end(),
                                            [id](const LineWipe& l) { return l.id == id; }),
                             gParticleLists.end());
        return Advance(length);
    }
    for (LineWipe& l : gParticleLists)
        if (l.id == id) {
            if (m == 0) l.state = kWipeOpen;
            else if (m == 1) l.state = kWipeShrink;
            break;
        }
    return Advance(length);
}

// A head enters from the side nearer its target: a target x above 320 starts it at 760, anything
// else at -120. A speed of 0 is stored here.
int OpHeadIn(uint32_t length) {
    RoleHead h;
    ResetActRecord(&h.act);
    h.act.act = uint16_t(W(0));
    h.act.qq = uint16_t(W(1));
    h.targetX = W(2);
    h.y = W(3);
    h.x = h.targetX > 320 ? 760 : -120;
    h.speed = 0;
    // Added at the front, so OpHeadOut finds the newest head with the same act and qq first.
    gRoleHeads.insert(gRoleHeads.begin(), h);
    return Advance(length);
}

// Only the first matching head is sent off, towards the side it stands on: x above 320 gives speed
// 1, otherwise -1.
int OpHeadOut(uint32_t length) {
    for (RoleHead& h : gRoleHeads)
        if (h.act.act == uint16_t(W(0)) && h.act.qq == uint16_t(W(1))) {
            h.speed = h.x > 320 ? 1 : -1;
            break;
        }
    return Advance(length);
}

// ---- Moves and pans ---------------------------------------------------------------------------------

int OpCurve(uint32_t length) {
    // A word that names no combatant skips the curve at once.
    Role* role = ScriptRole(W(0));
    if (!role) return Advance(length);
    // The six control points are the home and five offsets from it, words 1..10, taken on the
    // first call only.
    if (!(gFig.step & 0x8000)) {
        int16_t hx = 0, hy = 0;
        role->GetHomePos(&hx, &hy);
        int16_t p[6][2] = {{hx, hy}};
        for (int i = 1; i < 6; ++i) {
            // Point i is the home plus words 2i - 1 and 2i: point 1 uses words 1 and 2, point 5
            // words 9 and 10.
            p[i][0] = int16_t(hx + W(2 * i - 1));
            p[i][1] = int16_t(hy + W(2 * i));
        }
        // The home appears twice at the start and the last point three times at the end, so the
        // six segments s = 0..5 each find the four points s..s+3 they need among the nine.
        const int order[9] = {0, 0, 1, 2, 3, 4, 5, 5, 5};
        for (int i = 0; i < 9; ++i) {
            gFig.points[i][0] = p[order[i]][0];
            gFig.points[i][1] = p[order[i]][1];
        }
        gFig.segment = 0;
        gFig.tStep = 0;
        gFig.step |= 0x8000;
    }
    // A segment's step runs to 20, then the next segment starts at 0. Segment 0 has 20 calls and
    // the others 21 each; the curve ends with the 126th call, which advances.
    if (++gFig.tStep > 20) {
        ++gFig.segment;
        gFig.tStep = 0;
    }
    if (gFig.segment > 5) {
        ClearInstructionState();
        return Advance(length);
    }
    const int s = gFig.segment;
    int16_t x = 0, y = 0;
    // Step t gives the curve parameter 0.05 t, so 0..20 covers the segment from 0 to 1.
    ProjectPoint(gFig.tStep, &x, &y, gFig.points[s], gFig.points[s + 1], gFig.points[s + 2], gFig.points[s + 3]);
    // Only the shown position moves; the home stays where it was.
    role->SetRolePos(x, y);
    CollectActorPositions();
    // The curve counts calls, not kFigWaitLimit, so it always ends after its segments.
    Frame();
    return Stay();
}

// The pan step shared by instructions 40 and 73: each call shifts the whole scene by `step` and
// runs one frame with time stopped. A step of 0 or reaching kFigWaitLimit ends it and lets time
// run again.
int PanStep(int step, uint32_t length) {
    gBattleLive = 0;
    if (step == 0 || gFig.stay >= kFigWaitLimit) {
        ClearInstructionState();
        gBattleLive = 1;
        return Advance(length);
    }
    MoveEveryHome(step);
    CollectActorPositions();
    Frame();
    return Stay();
}

// Words 0..16 name an enemy to bring to the centre; every other word is an amount to pan.
int OpCenter(uint32_t length) {
    const int v = W(0);
    if (v >= 0 && v <= 16) {
        // A word in 0..16 that is no enemy of this fight leaves one trace and is skipped.
        if (!IsEnemyId(v)) {
            ScriptRole(v);
            return Advance(length);
        }
        int16_t hx = 0, hy = 0;
        gMonRoles[v].GetHomePos(&hx, &hy);
        // The step works out as (320 - hx) / 2: from home x 500 the steps are -90, -45, -22, -11,
        // -6, -3, -1, -1, and the pan stops with the home at 320 or 321.
        return PanStep(320 - (hx + 320) / 2, length);
    }
    if (!(gFig.step & 0x8000)) {
        // A pan amount moves by itself on the first call and by a third of the last step after
        // that: 90 pans -90, -30, -10, -3, -1, then ends, 134 in all.
        gFig.temp[0] = v;
        gFig.step |= 0x8000;
    } else {
        gFig.temp[0] /= 3;
    }
    return PanStep(-gFig.temp[0], length);
}

int OpPanTo(uint32_t length) {
    // Word 0 is the total to pan, word 1 the divisor each step uses.
    int n = W(1);
    if (n <= 0) n = 1;  // a count of 0 would divide by zero; below, walk the other way
    // The divisor never changes, so the steps shrink and stop short: a total of 100 with 4 pans
    // 25, 18, 14, 10, 8, 6, 4, 3, 3, 2, 1, 1, 1, 1 and ends at 97, less than the divisor from the
    // total.
    const int step = (W(0) - gFig.panAccum) / n;
    // panAccum goes back to 0 when the pan ends, since the state is cleared.
    gFig.panAccum += step;
    return PanStep(step, length);
}

int OpMirror(uint32_t length) {
    // A second mirror only clears the flag; nobody is moved or turned back by it.
    if (gBattleMirrored == 1) {
        gBattleMirrored = 0;
        return Advance(length);
    }
    // Every role turns round and stands at 640 less its home x (home 100 stands at 540); the homes
    // themselves stay.
    gBattleMirrored = 1;
    for (uint32_t i = 0; i < gBattleMonCount; ++i) {
        MonRole& e = gMonRoles[i];
        e.SetRoleFacing(e.facing ? 0 : 1);
        int16_t x, y;
        e.GetHomePos(&x, &y);
        e.SetRolePos(int16_t(640 - x), y);
    }
    for (uint32_t s = 0; s < gBattleManCount; ++s) {
        ManRole& m = gManRoles[s];
        // A party member with flag E keeps its facing but still moves.
        if (!m.GetRoleFlagE()) m.SetRoleFacing(m.facing ? 0 : 1);
        int16_t x, y;
        m.GetHomePos(&x, &y);
        m.SetRolePos(int16_t(640 - x), y);
    }
    return Advance(length);
}

// ---- Jumps ----------------------------------------------------------------------------------------------

// The k 4-byte targets of a list instruction.
int ListTargets(uint32_t length) { return int((length - 4) / 4); }

// Instructions 14 and 61: every listed role meets the test -> the target.
int OpRoleList(uint32_t length, bool alt) {
    // The role words fill the instruction up to 8 bytes: a length of 14 holds 3 words, and the
    // target is read at byte 2 + 2n + 2.
    const int n = int(length - 8) / 2;
    bool all = true;
    for (int i = 0; i < n; ++i) {
        const int r = W(i);
        Role* role = IsEnemyId(r) || IsPartyId(r) ? RoleById(r) : nullptr;
        // Absent roles never count against the test, so a list naming only absent roles always
        // jumps.
        if (!role) continue;  // no such combatant: nobody standing there
        all &= alt ? role->GetAltCount() == 0 : role->IsRoleDefeated() == 1;
    }
    // Time stops for the frame whenever the list names any role.
    if (n > 0) gBattleLive = 0;
    if (all) return Jump(TargetAt(2 + 2 * size_t(n) + 2));
    return Advance(length);
}

int OpLoop(uint32_t length) {
    gBattleLive = 0;
    // The count is taken on the first pass only; it is kept with bit 0x8000 and lowered by 1, so a
    // count of 3 stores 0x8002.
    if (!(gFig.loop & 0x8000)) {
        int n = W(0);
        // A count of 0 or less runs the body once, as 1 does.
        if (n < 1) n = 1;
        gFig.loop = uint16_t((uint32_t(n) | 0x8000u) - 1);
    }
    // Each later pass lowers the counter and jumps back. With a count of 3 it jumps twice and
    // advances on the third pass, so a body that ends in this instruction runs 3 times.
    if (gFig.loop & 0x7FFF) {
        --gFig.loop;
        const int r = Jump(TargetAt(4));
        // A jump that faulted has already ended the script, so no frame follows.
        if (gFig.pc == kNoPc) return r;
        Frame();
        gBattleLive = 1;
        return r;
    }
    // The counter is cleared before moving on, so the next loop starts fresh.
    gFig.loop = 0;
    Advance(length);
    Frame();
    gBattleLive = 1;
    return 1;
}

// ---- Items and silver ---------------------------------------------------------------------------------

int OpTakeItem(uint32_t length) {
    // Nothing is taken when the item is not held or the count is 0 or less.
    const uint16_t id = uint16_t(W(0));
    int n = W(1);
    if (ItemRecord* item = FindItem(gInventory, id); item && n > 0) {
        // The count goes first, then the new count, neither below 0: taking 4 from counts 2 and 3
        // leaves 0 and 1.
        const int fromFirst = std::min<int>(n, std::max<int>(item->count, 0));
        item->count = int16_t(item->count - fromFirst);
        n -= fromFirst;
        const int fromSecond = std::min<int>(n, std::max<int>(item->newCount, 0));
        item->newCount = int16_t(item->newCount - fromSecond);
        // The record is unlinked and freed once both counts are 0 or less.
        if (item->count <= 0 && item->newCount <= 0) {
            if (ItemRecord* gone = UnlinkItemById(&gInventory, item->id)) FreeItemNode(gone);
        }
    }
    Frame();
    return Advance(length);
}

// The loot is added every time; the lines below only count it in the spoils list.
int OpSpoil(uint32_t length) {
    const uint16_t item = uint16_t(W(0));
    AddLootItem(item, 1);
    for (uint32_t i = 0; i < gSpoilCount && i < uint32_t(kMaxSpoils); ++i)
        if (gSpoilIds[i] == item) {
            ++gBattle.spoilCounts[i];
            return Advance(length);
        }
    // A new id is appended with a count of 1 while the list has room; when it is full, one trace
    // and the loot stays added.
    if (gSpoilCount < uint32_t(kMaxSpoils)) {
        gSpoilIds[gSpoilCount] = item;
        gBattle.spoilCounts[gSpoilCount] = 1;
        ++gSpoilCount;
    } else {
        TraceHook("battle script: spoil %u not listed, the list holds %d", unsigned(item), kMaxSpoils);
    }
    return Advance(length);
}

// ---- One instruction ----------------------------------------------------------------------------------

int Run(int16_t op, uint32_t length) {
    // Each instruction returns 1 to go on, except the ends: EndScript's 0, or the result of a
    // finished fight.
    switch (op) {
    case -1: return EndScript();
    case 1: return OpFight(length);
    case 2: return OpTalkWindow(length, false);
    case 3:
        // One frame with time stopped, then on.
        gBattleLive = 0;
        Frame();
        gBattleLive = 1;
        return Advance(length);
    case 4:
        // Stored for the next note only, cut to 16 bits.
        gFig.dialogOption = uint16_t(W(0));
        Frame();
        return Advance(length);
    case 5: {
        // A relative move from the home: word 0 is the role, words 1 and 2 the offset.
        gBattleLive = 0;
        if (Role* role = ScriptRole(W(0))) {
            // The held position goes with the home: a role held by a hit
            // stands at its new place too.
            int16_t x = 0, y = 0;
            role->GetHomePos(&x, &y);
            role->SetRolePos(int16_t(x + W(1)), int16_t(y + W(2)));
        }
        Advance(length);
        // Positions, draw order and enemy order are rebuilt after the move; a frame runs only once
        // the battle has opened.
        CollectActorPositions();
        SortDrawOrder();
        BuildEnemyOrder();
        if (gFig.opened == 1) Frame();
        gBattleLive = 1;
        return 1;
    }
    case 6: {
        gBattleLive = 0;
        // Waits the low 15 bits of word 0 in extra calls: a word of 2 takes 4 calls and 4 frames,
        // a word of 0 takes 2.
        if (!(gFig.wait & 0x8000)) {
            gFig.wait = 0x8000u | (uint16_t(W(0)) & 0x7FFFu);
            Frame();
            return Stay();
        }
        if (gFig.wait & 0x7FFF) {
            --gFig.wait;
            Frame();
            return Stay();
        }
        // Cleared here because ClearInstructionState does not touch wait.
        gFig.wait = 0;
        gBattleLive = 1;
        Advance(length);
        Frame();
        return 1;
    }
    case 8: {
        // The frame runs before the life test, so the test sees that frame's damage.
        gBattleLive = 1;
        Frame();
        Role* role = ScriptRole(W(0));
        // Only a test word of 1 compares; life at or below word 2 jumps to the target at byte 8.
        if (role && W(1) == 1) {
            int32_t life = 0, max = 0;
            role->GetRoleLife(&life, &max);
            if (life <= W(2)) return Jump(TargetAt(8));
        }
        return Advance(length);
    }
    case 9:
    case 23:
    case 54: {
        // Instruction 9 is an attack with role and target in words 0 and 1; 23 (an object or
        // magic) and 54 (an enemy attack) carry their id in word 0 and role and target in words 1
        // and 2.
        const bool use = op == 23, monAttack = op == 54;
        const int r = W(use || monAttack ? 1 : 0), t = W(use || monAttack ? 2 : 1);
        // Set-up runs on the first call only; later calls go straight to the wait.
        if (!(gFig.step & 0x8000)) {
            // Instruction 54 skips any role word above 19.
            if (monAttack && r > 19) return Advance(length);
            if (!ScriptRole(r)) return Advance(length);
            // step keeps the role with the set-up mark.
            gFig.step = uint16_t(0x8000 | r);
            if (IsEnemyId(r)) {
                MonRole& e = gMonRoles[r];
                ChooseEnemyTarget(r, t);
                // A plain attack is marked 0x8000 and put into the order, magic is marked 0x4000
                // and added to it, and an enemy attack's mark depends on what PrepareMonAttack
                // returns.
                if (op == 9) {
                    gMonScriptTarget[r] |= 0x8000;
                    e.ClearMonTurn();
                    InsertAttackOrder(2, r, 0);
                } else if (use) {
                    gMonScriptTarget[r] |= 0x4000;
                    e.ClearMonTurn();
                    e.PrepareMonMagic(uint16_t(W(0)), &gMonHitAct[r]);
                    AddToAttackOrder(2, r);
                } else {
                    e.ClearMonTurn();
                    gMonScriptTarget[r] |= e.PrepareMonAttack(uint16_t(W(0)), &gMonHitAct[r]) == 1 ? 0x8000 : 0x4000;
                    InsertAttackOrder(1, r, 0);
                }
                // Only an enemy's action is queued here, so only its wait also ends when it leaves
                // the order without its turn.
                gFig.temp[0] = 1;  // queued
            } else {
                const int slot = r - kFirstManId;
                // A party member's action is not queued, so its wait ends only on the action done,
                // the member out or held, the fight decided, or the limit.
                PartyBranch(r, t, use ? 2 : 1);
                if (use) {
                    // The target is stored again for the object's use: an enemy target as t + 1, a
                    // party target as t - 19.
                    MS = t >= kFirstManId ? t - 20 + 1 : t + 1;
                    ManRole& m = gManRoles[slot];
                    m.SetActionFromObject(uint16_t(W(0)), &gManHitAct[slot]);
                    m.StartActionTimer();
                    // The object's preset word goes into the member's command.
                    gManCommands[slot].extra = m.GetActionPresetWord();
                    if (m.IsActionFlag1()) {
                        // A whole-side object marks the order's side and the member's command.
                        gOrder.sideMarked = 1;
                        gManCommands[slot].wholeSide = 1;
                    }
                    if (m.IsActionFlag0()) gWholeSide = 1;
                }
            }
        }
        return WaitForAction(r, length, gFig.temp[0] == 1);
    }
    case 10: {
        // Word 0 names the role put out.
        Role* role = ScriptRole(W(0));
        if (role) {
            const int r = W(0);
            role->SetOut(1);
            // An out enemy enters the pending removals that instruction 12 waits on, and a
            // retarget is asked for.
            if (r < kFirstManId) {
                gLastDowned = int16_t(r);
                gPendingDefeat[r] = r;
                RequestRetarget();
                gBattleLive = 0;
            } else {
                // An out party member is noted by its party slot.
                gPendingDown = 1;
                NoteDownedMember(r - kFirstManId);
            }
            gSomeoneDowned = 1;
        }
        Frame();
        Advance(length);
        // Stop is cleared and time runs again whether or not anything was put out.
        Stop = 0;
        gBattleLive = 1;
        return 1;
    }
    case 11:
    case 21:
    case 26: {
        const int r = W(0);
        if (!(gFig.step & 0x8000)) {
            Role* role = ScriptRole(r);
            if (!role) return Advance(length);
            // Each instruction gives its own command: 11 gives 17, 21 gives 11 and 26 gives 12;
            // the act number slot comes from word 1.
            const uint16_t command = op == 11 ? 17 : op == 21 ? 11 : 12;
            const bool enemy = r < kFirstManId;
            // A party member's act of 21 keeps the target its command has.
            if (op != 21) role->BeginRoleAction(0);
            else if (enemy) role->BeginRoleAction(int16_t(r));
            // The command and act slot are set whatever the side, after BeginRoleAction, which
            // only a party member's 21 skips.
            role->SetCommand(command);
            role->SetRoleActNumberSlot(uint16_t(W(1)));
            gFig.step = uint16_t(0x8000 | r);
            gFig.temp[0] = 1;
            if (enemy) {
                // An enemy's 11 is queued. An enemy's 21 stops time and is not counted as queued.
                // An enemy's 26 becomes the current role directly.
                if (op == 11) InsertAttackOrder(2, r, 0);
                if (op == 21) Stop = 1, gFig.temp[0] = 0;
                if (op == 26) {
                    gCurRole = EmptyOrderEntry();
                    gCurRole.id = r;
                    gCurRole.kind = 2;
                }
            } else {
                // A party member is always queued; with 21 its command is also marked set, so the
                // queued turn takes the scripted act.
                gLastSel = r;
                MS = r - 19;
                if (op == 21) gManCommands[r - kFirstManId].commandSet = 1;
                InsertAttackOrder(1, r, 0);
            }
            gBattleLive = 1;
            // Instruction 11 returns after its set-up frame, so its wait starts on the next call.
            if (op == 11) {
                Frame();
                return Stay();
            }
        }
        gBattleLive = 1;
        const size_t pc = gFig.pc;
        // 26 is never treated as queued, since its role is already the current one.
        const int result = WaitForAction(r, length, gFig.temp[0] == 1 && op != 26);
        // A pc that moved means the wait ended and advanced.
        if (gFig.pc != pc) {
            // Done: 21 and 26 leave the time stopped, 21 after one more frame.
            if (op != 11) gBattleLive = 0;
            if (op == 21) Frame();
        }
        return result;
    }
    case 12: {
        bool pending = false;
        // Any removal still pending keeps the instruction waiting, with no current role, until the
        // limit.
        for (int i = 0; i < kEnemySlots; ++i) pending |= gPendingDefeat[i] != -1;
        if (pending && gFig.stay < kFigWaitLimit) {
            gCurRole.id = -1;
            Frame();
            return Stay();
        }
        // At the limit the pending list is emptied, with one trace.
        if (pending) {
            TraceHook("battle script: removals at offset %lld never ended", static_cast<long long>(Offset()));
            for (int32_t& p : gPendingDefeat) p = -1;
        }
        // The victory set-up runs only when no forced end is already under way, and fMenu is moved
        // to 99 only when it is below 99 and not 98.
        if (gForceEnd != 1) {
            MsDCount = uint8_t(gBattleMonCount);
            gHeldEnemies = 0;
            if (fMenu != 98 && fMenu < 99) {
                gAutoAttack = 0;
                fMenu = 99;
            }
        }
        Advance(length);
        // A forced end is under way from here on, whichever branch ran.
        gForceEnd = 1;
        gBattleLive = 1;
        return 1;
    }
    case 13:
        // Word 1 moves the role vertically only.
        if (Role* role = ScriptRole(W(0))) role->MoveRole(0, W(1));
        Advance(length);
        CollectActorPositions();
        Frame();
        return 1;
    case 14: return OpRoleList(length, false);
    case 15:
    case 18: {
        // Word 1 is the bit mask to set (15) or clear (18).
        gBattleLive = 0;
        const int r = W(0);
        if (Role* role = ScriptRole(r)) {
            const uint16_t m = uint16_t(W(1));
            if (op == 15) role->SetRoleStatusBits(m);
            else role->ClearRoleStatusBits(m);
            // For a party member, bit 0x2000 also counts downed members, and the count never goes
            // below 0.
            if (r >= kFirstManId && (m & 0x2000)) {
                if (op == 15) ++gDownedMen;
                else if (gDownedMen > 0) --gDownedMen;
            }
        }
        gBattleLive = 1;
        return Advance(length);
    }
    case 16: return OpLoop(length);
    // Instruction 17 does nothing and moves on.
    case 17: return Advance(length);
    case 19: {
        gBattleLive = 1;
        // The targets are 4 bytes each after the opcode: a length of 12 holds two, read at bytes 2
        // and 6.
        const int k = ListTargets(length);
        if (k <= 0) {
            TraceHook("battle script: random jump without targets at offset %lld", static_cast<long long>(Offset()));
            return Advance(length);
        }
        // One target jumps without a draw.
        const int pick = k == 1 ? 0 : Random(k);
        return Jump(TargetAt(2 + 4 * size_t(pick)));
    }
    case 20:
        if (Role* role = ScriptRole(W(0))) role->SetRoleFacing(1);
        return Advance(length);
    case 22:
        // The whole scene moves by word 0 at once, in one call with no frame.
        gPanStep = W(0);
        MoveEveryHome(W(0));
        return Advance(length);
    case 24: {
        // pc is not moved: the battle is let go and the scene is loaded with the script still on
        // this instruction.
        const uint16_t n = uint16_t(W(0));
        ResetRolesInUse();
        ReleaseBattle();
        LoadBattleScene(n);
        return 1;
    }
    case 25: {
        // With no spoils, or a leave already asked for, the battle is left; otherwise fMenu 102
        // comes first.
        if (gSpoilCount == 0 || gLeaveBattle) gLeaveBattle = 1;
        else fMenu = 102;
        gForceEnd = 1;
        MsDCount = uint8_t(gBattleMonCount);
        gHeldEnemies = 0;
        gBattleLive = 0;
        // Frames run until BattleFrame returns 0 or the limit; the forced end is then taken back.
        if (Frame() == 0 || gFig.stay >= kFigWaitLimit) {
            gForceEnd = 0;
            return Advance(length);
        }
        return Stay();
    }
    case 27:
        if (Role* role = ScriptRole(W(0))) role->SetScriptAct(uint16_t(W(1)));
        return Advance(length);
    case 28:
        if (Role* role = ScriptRole(W(0))) {
            role->SetRoleGauges(W(1), W(2), W(3));
            // A party member's gauges are redrawn by its party slot.
            if (W(0) >= kFirstManId) RefreshShownGauges(W(0) - kFirstManId);
        }
        return Advance(length);
    case 29:
        if (Role* role = ScriptRole(W(0))) {
            // An enemy held twice still counts once in the victory test.
            if (W(0) < kFirstManId && role->gaugeHold != 1) ++gHeldEnemies;
            // The hold mark is set after the test, so a repeated hold does not raise the count
            // again.
            role->SetGaugeHold(1);
        }
        return Advance(length);
    case 30:
        gBattleLive = 0;
        // The effect plays at the current effect volume with time stopped for one frame.
        PlaySfx(W(0), int(gSfxVolume));
        Frame();
        gBattleLive = 1;
        return Advance(length);
    case 31: {
        const int k = ListTargets(length);
        // With 2 targets, choices 0 and 1 jump to the targets at bytes 2 and 6; a choice of 2 or
        // more shows one box and ends the script.
        const uint32_t choice = TalkChoice();
        if (choice + 1 > uint32_t(k)) {
            ErrorBox(kChoiceCaption, "%s", kChoiceText);
            return EndScript();
        }
        return Jump(TargetAt(2 + 4 * size_t(choice)));
    }
    case 33: return OpHeadIn(length);
    case 34: return OpHeadOut(length);
    case 35:
        // Style bits 0xA0 go to the next window only; both window instructions clear them.
        gFig.style[0] |= 0xA0;
        return Advance(length);
    case 36: return OpAreaOn(length);
    case 37: return OpAreaOff(length);
    case 39: return OpCurve(length);
    case 40: return OpCenter(length);
    case 41: return OpOpening(length);
    case 42: return OpName(length);
    case 43:
        // A scripted victory: every enemy counts as downed, the result pages are asked for and
        // time stops for one frame.
        MsDCount = uint8_t(gBattleMonCount);
        gHeldEnemies = 0;
        gScriptVictory = 1;
        fMenu = 99;
        gAutoAttack = 0;
        gMusic.PlayMusic(4, 1, 0);
        gForceEnd = 1;
        gBattleLive = 0;
        Frame();
        return Advance(length);
    case 44: return OpNote(length);
    case 45: return OpMirror(length);
    case 46:
        SetFlag(W(0));
        return Advance(length);
    case 47:
        ClearFlag(W(0));
        return Advance(length);
    case 48:
        // Set flags jump to the target at byte 4.
        if (IsFlag(W(0))) return Jump(TargetAt(4));
        return Advance(length);
    case 49:
        // The party is dropped from the fight: no party members count any more.
        gDownedMen = 255;
        gBattleManCount = 0;
        CollectActorPositions();
        return Advance(length);
    case 50:
        if (Role* role = ScriptRole(W(0))) {
            int16_t x, y;
            role->GetHomePos(&x, &y);
            // Snaps the role from where it stands back to its home.
            role->SetRolePos(x, y);
        }
        return Advance(length);
    case 51:
        if (Role* role = ScriptRole(W(0))) role->SetDefeatEffectOverride(uint8_t(W(1)));
        return Advance(length);
    case 52:
        if (Role* role = ScriptRole(W(0))) role->SetRoleBattleStats(W(1), W(2), W(3));
        return Advance(length);
    case 53: return OpSpoil(length);
    case 55:
    case 86: {
        // Only the four party slots are accepted; any other word leaves one trace.
        const int member = W(0) - kFirstManId;
        if (member < 0 || member > 3) {
            TraceHook("battle script: member %d at offset %lld does not exist", member, static_cast<long long>(Offset()));
            return Advance(length);
        }
        if (op == 55) {
            // A magic that is newly learnt raises the learnt mark.
            if (AddMagic(member, uint16_t(W(1))) == 1) gMagicLearnt = 1;
        } else {
            ApplyLevelUpsTo(member, W(1));
        }
        return Advance(length);
    }
    case 56:
    case 70:
    case 74:
    case 75:
    case 80: {
        const int r = W(0);
        // These instructions change enemies only. A party word is traced as -1, any other word as
        // itself.
        if (!IsEnemyId(r)) {
            ScriptRole(r < kFirstManId ? r : -1);
            return Advance(length);
        }
        MonRole& e = gMonRoles[r];
        // Each operand is taken as an unsigned 16-bit word.
        const auto u = [](int i) { return uint16_t(W(i)); };
        if (op == 56) e.SetMonCarried(u(1), u(2), u(3), u(4), u(5), u(6));
        if (op == 70) e.SetMonLevel(u(1));
        if (op == 74) {
            const uint16_t v[5] = {u(1), u(2), u(3), u(4), u(5)};
            e.SetMonElements(v);
        }
        if (op == 75) e.SetMonAttackItems(u(1), u(2), u(3), u(4));
        if (op == 80) e.ReloadMonRecord(u(1));
        return Advance(length);
    }
    case 57:
        // The background option is set before the scene's background is loaded again.
        gBattleOptions |= kOptionBackground1;
        LoadBattleBackground(gBattleScene.background, 1);
        return Advance(length);
    case 58: {
        const int r = W(0);
        // A party member's scripted attack on the target in word 1.
        if (IsPartyId(r)) {
            // The target is the word after the instruction, which the
            // instruction's length takes in.
            PartyBranch(r, W(1), 1);
        } else if (IsEnemyId(r)) {
            // An enemy strikes back at the last actor only when that actor is a party member or a
            // guard; otherwise nothing is queued.
            const int last = int(gLastActorId);
            // Only a member or a guard is struck back, never the spirit.
            const Role* actor = IsPartyId(last) ? RoleById(last) : nullptr;
            if (actor && (actor->IsPartyMemberRole() || actor->IsGuardRole())) {
                // The counter-attack's target is the actor's party slot with bit 0x8000.
                gMonScriptTarget[r] = uint16_t((last - kFirstManId) | 0x8000);
                gMonCommands[r].commandSet = 0;  // the counter-attack aims at the party
                gMonRoles[r].ClearMonTurn();
                InsertAttackOrder(2, r, 0);
            }
        } else {
            // Any other word leaves one trace.
            ScriptRole(r);
        }
        return Advance(length);
    }
    case 59: return OpTalkWindow(length, true);
    case 60: {
        char name[256] = {};
        // The file name follows the opcode and is at most 255 bytes, so it always ends.
        std::memcpy(name, gFig.block.data() + gFig.pc + 2, std::min<size_t>(length - 4, sizeof name - 1));
        char path[512];
        std::snprintf(path, sizeof path, "%smusic\\%s", gInstallPath, name);
        gMusic.PlayMusic(4, 1, 0);
        gMusic.QueueTrack(path, 1, 0, 3);
        gMusic.PlayMusic(3, 1, 0);
        // The 0..11 volume setting is scaled to 0..127: 11 gives 127 and 5 gives 57.
        gMusic.SetMusicVolume(int(gMusicVolume) * 127 / 11);
        ServiceSound();
        // The music option marks that the script chose the music.
        gBattleOptions |= kOptionMusicSet;
        return Advance(length);
    }
    case 61: return OpRoleList(length, true);
    case 62: {
        // Words 0..5 are the start and end colours; word 6 is the frame count, raised to 1 when it
        // is 0 or less.
        const int n = std::max<int>(1, W(6));  // a ramp takes at least one frame
        StartBattleTint(W(0), W(1), W(2), W(3), W(4), W(5), n);
        return Advance(length);
    }
    case 63: {
        // Tested before the frame, so the instruction ends one frame after the ramp reaches its
        // end, or at the limit.
        const bool done = gBattleTint.framesLeft < 1;
        gBattleLive = 0;
        Frame();
        gBattleLive = 1;
        if (done || gFig.stay >= kFigWaitLimit) return Advance(length);
        return Stay();
    }
    case 64: {
        Role* role = ScriptRole(W(0));
        // One frame runs before the act test on every call.
        Frame();
        // A role that is out or plays no scripted act never reaches the frame.
        if (!role || role->IsOut() || role->scriptAct == 0 || role->IsScriptActAtFrame(uint16_t(W(1))) ||
            gFig.stay >= kFigWaitLimit)
            return Advance(length);
        return Stay();
    }
    case 65: {
        const ItemRecord* item = FindItem(gInventory, uint16_t(W(0)));
        // Holding at least word 1 of the item, both counts together, jumps to the target at byte
        // 6.
        if (item && W(1) <= item->count + item->newCount) return Jump(TargetAt(6));
        Frame();
        return Advance(length);
    }
    case 66: return OpTakeItem(length);
    case 67:
        Advance(length);
        // The strong attack mark is set after moving on, then one frame runs.
        gStrongAttack = 1;
        Frame();
        return 1;
    case 68:
        // Unlike instruction 5, the position is absolute, not relative to the home.
        if (Role* role = ScriptRole(W(0))) role->SetRolePos(W(1), W(2));
        gBattleLive = 0;
        Frame();
        gBattleLive = 1;
        return Advance(length);
    case 69:
        gBattleOptions |= kOptionDefeatEnds;
        return Advance(length);
    case 71:
        // Every member counts as downed and the defeat pages are asked for.
        gDownedMen = uint8_t(gBattleManCount);
        gBattleOptions |= kOptionPartyDown;
        fMenu = 103;
        return Advance(length);
    case 72:
        LoadBattleBackground(uint16_t(W(0)), 1);
        return Advance(length);
    case 73: return OpPanTo(length);
    case 76:
    case 78: {
        const int r = W(0);
        // After the set-up call, instruction 78 waits for the capture to run.
        if (op == 78 && (gFig.step & 0x8000)) {
            gBattleLive = 1;
            Frame();
            // The capture was applied, or the member's turn closed without it.
            if (gSureCapture == 0 || (gCurRole.id != r && !IsInAttackOrder(r)) || fMenu >= 96 ||
                gFig.stay >= kFigWaitLimit) {
                // The capture mark is cleared on every way out.
                gSureCapture = 0;
                ClearInstructionState();
                return Advance(length);
            }
            return Stay();
        }
        Role* role = ScriptRole(r);
        // A capture needs a party member in word 0 and an enemy in word 1; any other pair is
        // skipped.
        if (!role || (op == 78 && (!IsPartyId(r) || !IsEnemyId(W(1))))) return Advance(length);
        // 76 always, and 78 for an out member, removes effect 0x8000 and passes these fixed values
        // to DamageRole; 76 then ends.
        if (op == 76 || role->IsOut()) {
            role->RemoveRoleEffect(0x8000);
            if (r < kFirstManId) role->DamageRole(-1000000, 0, 0);
            else role->DamageRole(-9999, 9999, 9999);
            if (op == 76) return Advance(length);
        }
        // The member's turn is opened at once: both orders are emptied, so no other turn runs
        // before the capture.
        SEL = 0;
        role->BeginRoleAction(W(1));
        role->SetCommand(6);
        gCurRole = EmptyOrderEntry();
        gCurRole.id = r;
        gCurRole.kind = 1;
        gLastCommand = 6;
        for (AttackOrderEntry& e : gAttackOrder) e = EmptyOrderEntry();
        for (int32_t& w : gWaitOrder) w = -1;
        // The chosen command is kept by party slot, as in PartyBranch.
        if (r - kFirstManId < 4) gChosenCommand[r - kFirstManId] = 6;
        GetCom = 1;
        Stop = 1;
        gTurnOpened = 1;
        gMonActing = 0;
        role->CountRepeat();
        // Marks the capture as pending; the wait ends when it goes back to 0.
        gSureCapture = 1;
        gFig.step = uint16_t(0x8000 | r);
        gBattleLive = 1;
        Frame();
        return Stay();
    }
    case 77:
        gBattleOptions |= kOptionBit40;
        return Advance(length);
    case 79: {
        const int r = W(0);
        if (Role* role = ScriptRole(r)) {
            // An enemy gets word 1 negated; a party member gets it as it stands, with the hurt
            // mark and the shown number.
            if (r < kFirstManId) {
                role->DamageRole(-W(1), W(2), W(3));
            } else {
                role->DamageRole(W(1), W(2), W(3));
                role->SetHurtMark();
                role->PushShownNumber(kDigitsHurt);
                role->SetDamageDigits(W(1));
                role->CommitShownNumber(1);
            }
        }
        return Advance(length);
    }
    case 81:
        // A matching event word is used up before the jump, so it jumps once per event.
        if (gBattleEventWord == uint16_t(W(0))) {
            gBattleEventWord = 0;
            return Jump(TargetAt(4));
        }
        return Advance(length);
    case 82:
        if (W(0) == 1) {
            // Continuous shaking sets the shake limit to 2; turning it off sets 0.
            gBattleOptions |= kOptionContinuousShake;
            gFrame.shakeLimit = 2;
        } else {
            gBattleOptions &= ~uint32_t(kOptionContinuousShake);
            gFrame.shakeLimit = 0;
        }
        return Advance(length);
    case 83:
        gBattleOptions |= kOptionBit200;
        return Advance(length);
    case 84:
        gSceneRepeat = uint16_t(W(0));
        return Advance(length);
    case 85: {
        // RN records whether this draw jumped.
        RN = 0;
        const int n = W(0);
        // A range of 0 or less draws nothing and never jumps.
        if (n > 0 && Random(n) < W(1)) {
            // Word 0 is the range and word 1 the threshold: with 100 and 30, a draw below 30 jumps
            // to the target at byte 6.
            RN = 1;
            return Jump(TargetAt(6));
        }
        return Advance(length);
    }
    case 87: {
        // Silver stays within 0 and the largest count, whichever way it goes.
        const int64_t v = int64_t(gTalkVar[0]) + W(0);
        // Worked in 64 bits, so 5 less 10 gives 0, and a sum beyond 32 bits gives the largest
        // count.
        gTalkVar[0] = uint32_t(std::clamp<int64_t>(v, 0, 0xFFFFFFFFll));
        return Advance(length);
    }
    case 88: {
        // The price is taken as unsigned 16 bits (a word of -1 is 65535); silver is taken only
        // when there is enough, then the jump at byte 4 follows.
        const uint32_t v = uint16_t(W(0));
        if (v <= gTalkVar[0]) {
            gTalkVar[0] -= v;
            return Jump(TargetAt(4));
        }
        return Advance(length);
    }
    case 89:
        gBattleOptions |= kOptionBit800;
        return Advance(length);
    default:
        // Any opcode without a case ends the script with one box.
        return Fault("undefined instruction");
    }
}

}  // namespace

// ---- Loading --------------------------------------------------------------------------------------------

int LoadFightScript(uint32_t n) {
    // Every per-script value is put back before loading, including the wait and the loop, which
    // ClearInstructionState leaves alone.
    gFig.opened = 0;
    gFig.endAtOnce = false;
    ClearInstructionState();
    gFig.wait = 0;
    gFig.loop = 0;
    gFig.panAccum = 0;
    // The file is opened once and kept open from one script to the next, until CloseFigTalk.
    if (!gFig.file) {
        char path[512];
        std::snprintf(path, sizeof path, "%sfigtalk.dat", gInstallPath);
        gFig.file = new cFile;
        // Read only: a missing file is never created.
        if (!gFig.file->Open(path, kOpenExisting, kGenericRead)) {
            // A file that does not open is dropped again, and the built-in script runs with 0
            // returned.
            CloseFile();
            TraceHook("battle script: %s does not open; battle %u runs unstaged", path, n);
            UseDefaultScript();
            return 0;
        }
        gFig.fileOpen = 1;
    }
    uint32_t position = 0;
    // The index gives the script's position in the file; ReadBlock wants it counted from the end
    // of the header.
    if (!IndexedRecordPos(*gFig.file, kFigHeadBytes, n, &position) ||
        !ReadBlock(int64_t(position) - kFigHeadBytes, kFigStartBlock)) {
        TraceHook("battle script: figtalk.dat holds no script %u; the battle runs unstaged", n);
        UseDefaultScript();
        return 0;
    }
    return 1;
}

bool LoadFigTalkBlock(int32_t offset) {
    // The built-in script refuses every jump.
    if (!gFig.staged) {
        // The built-in script has no file behind it.
        return false;
    }
    return ReadBlock(offset, kFigJumpBlock);
}

void CloseFigTalk() {
    // The file is closed before the reset, so the reset keeps a null file and a 0 fileOpen.
    CloseFile();
    gFig.opened = 0;
    ResetFigTalkState();
}

void ResetFigTalkState() {
    // Time runs again and the forced end and fight word are cleared, whatever the script left.
    gBattleLive = 1;
    cFile* file = gFig.file;
    const uint32_t open = gFig.fileOpen;
    // Everything but the file goes back to its defaults, pc to kNoPc included.
    gFig = FigState{};
    gFig.file = file;
    gFig.fileOpen = open;
    gFig.loadPending = 1;
    gSceneRepeat = 0;  // the repeat limit belongs to the script that set it
    gFightWord &= 0xFFFF0000u;
    gForceEnd = 0;
}

// The end happens at RunFightScript's next call, not here.
void EndFightScriptAtOnce() { gFig.endAtOnce = true; }

void ProjectPoint(int t, int16_t* outX, int16_t* outY, const int16_t p0[2], const int16_t p1[2], const int16_t p2[2],
                  const int16_t p3[2]) {
    // The four control points in float, for the curve code.
    const CurvePoint2 points[4] = {{float(p0[0]), float(p0[1])},
                                   {float(p1[0]), float(p1[1])},
                                   {float(p2[0]), float(p2[1])},
                                   {float(p3[0]), float(p3[1])}};
    float weights[4];
    // The step t is scaled to 0.05 t, so the steps 0..20 cover the parameter 0..1 of the B-spline
    // basis.
    CurvePoint(0.05f * float(t), gBSplineBasis, weights);
    // The curve's point is cut to 16-bit whole pixels.
    CurvePoint2 out{};
    CurveCoef(weights, points, &out);
    *outX = int16_t(out.x);
    *outY = int16_t(out.y);
}

FigScriptView FigScriptState() {
    FigScriptView v{};
    // A script runs when pc is not kNoPc; the opcode is read only then.
    v.running = gFig.pc != kNoPc;
    v.staged = gFig.staged;
    v.pc = Offset();
    v.op = v.running ? WordAt(gFig.pc) : 0;
    v.stayFrames = gFig.stay;
    return v;
}

int RunFightScript() {
    // The shell returns before its quit test while a fight runs: the fight
    // ends here.
    if (gFig.endAtOnce || (gGameMode & kModeQuit) || gFig.pc == kNoPc) return EndScript();
    // Each instruction is measured against its block before it runs; 0 means it cannot run.
    const uint32_t length = FigInstrLength(gFig.block.data(), gFig.block.size(), gFig.pc);
    if (length == 0) {
        // A zero length of a known opcode means the instruction is cut off at the block's end.
        if (!FindFigOp(WordAt(gFig.pc))) return Fault("undefined instruction");
        return Fault("instruction runs past its block");
    }
    // Cleared before each instruction, so a frame-ended mark always comes from this call.
    gFig.frameEnded = false;
    const int r = Run(WordAt(gFig.pc), length);
    // A frame that ended the fight while the script still runs ends the script too.
    if (gFig.frameEnded && gFig.pc != kNoPc) return EndScript();
    // 0 and 2 go back as they are; any other result counts as 1.
    return r == 0 || r == 2 ? r : 1;
}
