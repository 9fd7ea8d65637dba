/*
 * Runs each role's path script a few instructions per frame. PathRun visits the active roles, and
 * for a role with a path number PathCommand decodes instructions from the loaded path database at
 * the role's pc and hands each one to Run. Run returns a Flow that tells PathCommand whether to
 * add the instruction length to the pc and whether to keep going this frame; jumps set the pc
 * themselves. Script state lives in the role record (pathNumber, pathPc, pathWait), while gPath
 * holds the database and the once-per-role report bits. ResetPathScripts clears all of it along
 * with the talk variables, the clock mark and the path slots.
 */
#include "world/script/path_run.h"

#include <bitset>
#include <cmath>
#include <cstring>
#include <string>

#include "base/errorbox.h"
#include "base/file.h"
#include "base/game_state.h"
#include "base/memory.h"
#include "draw/act_pack.h"
#include "media/sound_bank.h"
#include "world/map/draw_order.h"
#include "world/map/map.h"
#include "world/role/role_helpers.h"
#include "world/role/role_record.h"
#include "world/script/path_ops.h"
#include "world/script/path_slot.h"
#include "world/script/path_walk.h"
#include "world/story_flags.h"

// Story clock value taken by the mark instruction; path and talk scripts both measure frames since
// it.
uint32_t gClockMark = 0;

namespace {

const char kPathCaption[] = "\xB8\xF4\xAE|\xA8t\xB2\xCE";                 // path system
const char kBadOpcode[] = "\xB5L\xAE\xC4\xAA\xBA\xAB\xFC\xA5O\nGUID(%d)-(%d)"; // invalid instruction
const char kNotOnMap[] = "\xA8\xA4\xA6\xE2\xA4\xA3\xA6" "b\xA6" "a\xB9\xCF\xA4W GUID[%d]"; // role not on the map
const char kActFailure[] = "\xB3]\xA9w\xBF\xF9\xBB~ GUID[%d]\nact[%d] qq[%d] dir[%d]";
// A Say instruction whose kind is above this stores kind 0.
constexpr uint32_t kMaxTextKind = 10;

// SetPathDatabase opens data over the bytes buffer, so both are replaced together.
struct PathState {
    std::vector<uint8_t> bytes;
    PathData data;
    std::bitset<kMaxRoles> reported; // roles whose script fault or animation failure was shown
};
PathState gPath;

// True only the first time for a role; the bit stays set until ResetPathScripts, so each role
// shows at most one box.
bool FirstReport(uint32_t role) { return PathReportOnce(role); }

// pathNumber 0 is what PathCommand and PathRun treat as no script.
void EndScript(RoleRecord& r) {
    r.pathNumber = 0;
    r.pathPc = 0;
}

// Ends the script with one report.
void Fault(uint32_t role, const char* format, int a, int b) {
    // The script ends even when this role's box was already shown.
    if (FirstReport(role)) ErrorBox(kPathCaption, format, a, b);
    EndScript(gRole[role]);
}

// Advances the role's animation through TakeActData; a zero result is reported once per role, and
// the caller carries on either way.
void StepAct(uint32_t role, const char* caption) {
    RoleRecord& r = gRole[role];
    if (TakeActData(&r.act) == 0 && FirstReport(role))
        ActErrorBox(r.act.act, caption, kActFailure, r.guid, r.act.act, r.act.qq, r.act.dir);
}

// The pointer is cleared so that a later Say or Unsay does not free it twice.
void FreeRoleText(RoleRecord& r) {
    FreeMem(r.text);
    r.text = nullptr;
}

// What an instruction does with the frame.
enum class Flow { kNext, kYield, kJumped, kStop };

// Checks the index before gTalkVar is indexed; an index at or past kTalkVarCount ends the script.
bool VarIndex(uint32_t role, uint16_t var) {
    if (var < uint32_t(kTalkVarCount)) return true;
    Fault(role, "Path: talk variable %d is outside the table (GUID %d)", var, gRole[role].guid);
    return false;
}

// On success the pc already points at the target, so kJumped makes PathCommand keep it and run on;
// a bad target ends the script.
Flow Jump(uint32_t role, uint32_t target) {
    if (PathJump(role, target)) return Flow::kJumped;
    Fault(role, "Path: jump target %d outside the path (GUID %d)", int(target), gRole[role].guid);
    return Flow::kStop;
}

// Clock frames since the mark, across the wrap from 1000 to 0.
uint32_t ClockSinceMark() {
    // Worked example with the mark at 990: a clock of 5 gives (5 + 1001 - 990) % 1001 = 16, and a
    // clock of 995 gives 5.
    return (gStoryClock + (kStoryClockTop + 1) - gClockMark % (kStoryClockTop + 1)) % (kStoryClockTop + 1);
}

bool Resolve(uint16_t guid, uint32_t* index) {
    *index = 0;
    // The index is zeroed first, and a hit must also lie below TotalRole and kMaxRoles, so
    // gRole[*index] stays in range.
    return ResolveRole(guid, index) && *index < TotalRole && *index < kMaxRoles;
}

bool OnCell(const RoleRecord& r) { return r.x % kCellPixels == 0 && r.y % kCellPixels == 0; }

// Instructions 33 and 36: a walk toward another role once it stands on a cell.
Flow Follow(uint32_t role, const PathInstr& in) {
    RoleRecord& r = gRole[role];
    uint32_t g = 0;
    // With an unknown GUID the pc is moved past the instruction here and kStop is returned, so it
    // is not advanced twice.
    if (!Resolve(in.operand[0], &g)) {
        if (FirstReport(role)) ErrorBox("Path(Follow)", kNotOnMap, in.operand[0]);
        r.pathPc += in.words;
        return Flow::kStop;
    }
    // While the target stands between cells the instruction stays put and runs again next frame.
    if (!OnCell(gRole[g])) return Flow::kStop;
    int cx = gRole[g].x / kCellPixels, cy = gRole[g].y / kCellPixels;
    // FollowOffsetCell turns the offset by the target's facing and falls back to the target's own
    // cell when the offset cell is wall.
    if (in.op == kOpFollowOffset) FollowOffsetCell(g, int16_t(in.operand[1]), int16_t(in.operand[2]), &cx, &cy);
    piSetpos(role, cx, cy);
    MarkFar(role, g);
    return Flow::kNext;
}

// kNext advances and continues, kYield advances and ends the frame, kJumped continues at the new
// pc, and kStop ends the frame without advancing, so that instruction runs again next frame unless
// it moved the pc itself.
Flow Run(uint32_t role, const PathInstr& in) {
    RoleRecord& r = gRole[role];
    const uint16_t* o = in.operand;
    switch (in.op) {
    // The pc goes to 0 without advancing, so the script starts over on the next frame.
    case kOpRestart:
        r.pathPc = 0;
        return Flow::kStop;
    case kOpEnd:
        EndScript(r);
        return Flow::kStop;
    case kOpSetQq:
        r.act.qq = int32_t(o[0]);
        StepAct(role, "Act Err(Path:ChangQQ)");
        return Flow::kYield;
    case kOpSetDir:
        r.act.dir = int32_t(o[0]);
        StepAct(role, "Act Err(Path:chang_dir)");
        return Flow::kYield;
    case kOpSetWait:
        r.pathWait = o[0];
        return Flow::kNext;
    case kOpWait:
    case kOpWaitAnimate:
        if (in.op == kOpWaitAnimate) StepAct(role, "Act Err(Path:Active)");
        // With a wait of 3 the instruction stops on three frames, counting 2, 1, 0, and steps past
        // on the fourth.
        if (r.pathWait > 0) {
            --r.pathWait;
            return Flow::kStop;
        }
        r.pathPc += in.words;
        return Flow::kStop;
    case kOpWaitClock: {
        // The clock never passes its top: a later time would wait for ever.
        const uint32_t t = o[0] > kStoryClockTop ? kStoryClockTop : o[0];
        if (gStoryClock >= t) return Flow::kNext;
        if (r.flags & kRoleAnimated) StepAct(role, "Act Err(Path:WTime)");
        return Flow::kStop;
    }
    case kOpIfClock:
        // Only the low 16 bits of the clock are compared with the operand.
        return (gStoryClock & 0xFFFF) >= o[0] ? Jump(role, in.target) : Flow::kNext;
    case kOpSetClock:
        // A value above the clock's top wraps to 0 rather than being clamped.
        gStoryClock = o[0] > kStoryClockTop ? 0 : o[0];
        return Flow::kNext;
    case kOpJump:
        return Jump(role, in.target);
    case kOpIfFlag:
        return IsFlag(o[0]) ? Jump(role, in.target) : Flow::kNext;
    case kOpIfNotFlag:
        return IsFlag(o[0]) ? Flow::kNext : Jump(role, in.target);
    case kOpIfAllFlags:
    case kOpIfAnyFlag: {
        uint32_t set = 0;
        // With an empty list set equals listCount, so the all form always jumps and the any form
        // never does.
        for (uint32_t i = 0; i < in.listCount; ++i) set += IsFlag(PathListFlag(gPath.data, in, i)) ? 1 : 0;
        const bool jump = in.op == kOpIfAllFlags ? set == in.listCount : set > 0;
        return jump ? Jump(role, in.target) : Flow::kNext;
    }
    case kOpSetFlag:
        SetFlag(o[0]);
        return Flow::kNext;
    case kOpClearFlag:
        ClearFlag(o[0]);
        return Flow::kNext;
    case kOpSetVar:
    case kOpAddVar:
    case kOpSubVar:
    case kOpIfVarAtLeast:
    case kOpIfVarAtMost: {
        if (!VarIndex(role, o[0])) return Flow::kStop;
        uint32_t& v = gTalkVar[o[0]];
        switch (in.op) {
        case kOpSetVar: v = o[1]; break;
        // Sums are capped at kStoryClockTop: 990 + 20 stores 1000, while a value already above the
        // cap, such as 1200 from SetVar, is kept as it is.
        case kOpAddVar: v = v + o[1] > kStoryClockTop ? (v > kStoryClockTop ? v : kStoryClockTop) : v + o[1]; break;
        // Subtraction stops at 0 instead of wrapping.
        case kOpSubVar: v = v > o[1] ? v - o[1] : 0; break;
        case kOpIfVarAtLeast: return v >= o[1] ? Jump(role, in.target) : Flow::kNext;
        default: return v <= o[1] ? Jump(role, in.target) : Flow::kNext;
        }
        return Flow::kNext;
    }
    case kOpIfClockSince:
        // Jumps only when strictly more frames than the operand have passed since the mark.
        return ClockSinceMark() > o[0] ? Jump(role, in.target) : Flow::kNext;
    case kOpMarkClock:
        gClockMark = gStoryClock;
        return Flow::kNext;
    case kOpRestartRole: {
        uint32_t g = 0;
        if (!Resolve(o[0], &g)) return Flow::kNext;
        // The player runs no script: its path would be the player's GUID.
        StopPathMove(g);
        // Movement stops even for the player; the new path number is the GUID itself.
        if (o[0] == kGuidPlayer || g == gPlayerRole) return Flow::kNext;
        gRole[g].pathNumber = o[0];
        gRole[g].pathPc = 0;
        // A role that restarts itself gets kJumped, so pc 0 is not advanced and the new script
        // runs on in this frame.
        return g == role ? Flow::kJumped : Flow::kNext;
    }
    case kOpHide:
    case kOpShow: {
        uint32_t g = 0;
        if (!Resolve(o[0], &g)) return Flow::kNext;
        if (in.op == kOpHide) {
            gRole[g].flags &= ~kRoleShown;
            SetRoleBlockFlags(&gRole[g]);
        } else {
            gRole[g].flags |= kRoleShown;
        }
        return Flow::kNext;
    }
    case kOpPlace:
        // The cell is checked before any position is written.
        if (!CellInMap(int(o[0]), int(o[1]))) {
            Fault(role, "Path: cell (%d, %d) is outside the map", o[0], o[1]);
            return Flow::kStop;
        }
        // Same order as moving a role elsewhere: block flags before the position changes, block
        // kind and draw bucket after. A cell (3, 2) on a 40-wide map gives cellIndex 83.
        SetRoleBlockFlags(&r);
        r.x = int32_t(o[0]) * kCellPixels;
        r.y = int32_t(o[1]) * kCellPixels;
        r.cellIndex = int32_t(uint32_t(o[1]) * gMap.width + o[0]);
        StepAct(role, "Act Err(Path:MoveRole)");
        SetRoleBlockKind(&r);
        RebucketRole(&r);
        return Flow::kYield;
    case kOpSetAct:
        // An operand of 0xFFFF leaves that field unchanged.
        if (o[0] != 0xFFFF) r.act.act = int32_t(o[0]);
        if (o[1] != 0xFFFF) r.act.qq = int32_t(o[1]);
        if (o[2] != 0xFFFF) r.act.dir = int32_t(o[2]);
        StepAct(role, "Act Err(Path:TakeActdata)");
        return Flow::kYield;
    case kOpSound:
        PlaySfxAt(o[0], r.x, r.y);
        return Flow::kYield;
    case kOpSay: {
        FreeRoleText(r);
        r.textKind = o[0] > kMaxTextKind ? 0 : o[0];
        // The buffer is zero-filled and one byte longer than the text, so the copy always ends in
        // a NUL; if allocation fails, text stays null and the instruction still yields.
        auto* text = static_cast<char*>(AllocZero(int(in.textBytes) + 1));
        if (text) std::memcpy(text, gPath.data.bytes + in.textAt, in.textBytes);
        r.text = text;
        return Flow::kYield;
    }
    case kOpUnsay:
        FreeRoleText(r);
        r.textKind = 0;
        return Flow::kNext;
    case kOpIfNear: {
        uint32_t g = 0;
        if (!Resolve(o[0], &g)) {
            if (FirstReport(role)) ErrorBox("guid Err(Path:DISTANCE_ROLE)", "guid(%d) not found", o[0]);
            r.pathPc += in.words;
            return Flow::kStop;
        }
        const double dx = double(r.x) - gRole[g].x, dy = double(r.y) - gRole[g].y;
        // Pixel distance truncated to an integer, compared with the operand taken as a count of
        // cells.
        const uint32_t distance = uint32_t(std::sqrt(dx * dx + dy * dy));
        return distance <= uint32_t(o[1]) * kCellPixels ? Jump(role, in.target) : Flow::kNext;
    }
    case kOpWalkTo:
        // Only plans the route; a later Arrive instruction waits for it.
        piSetpos(role, o[0], o[1]);
        return Flow::kNext;
    case kOpArrive:
        // Holds on this instruction until the role stands on a cell and WaitArrival reports the
        // route done.
        if (!OnCell(r) || WaitArrival(role) != kArrivalDone) return Flow::kStop;
        r.flags &= ~kRoleFar;
        return Flow::kNext;
    case kOpRandomWalk:
        // A random step starts only from a cell; kStop keeps the script on this instruction for
        // good.
        if (OnCell(r)) rndwlk(role);
        return Flow::kStop;
    case kOpFollow:
    case kOpFollowOffset:
        return Follow(role, in);
    default:
        // Any other opcode stops without advancing, so the script stays on it.
        return Flow::kStop;
    }
}

} // namespace

bool PathReportOnce(uint32_t role) {
    // Roles out of range never report.
    if (role >= kMaxRoles || gPath.reported.test(role)) return false;
    gPath.reported.set(role);
    return true;
}

bool LoadPathDatabase(const char* path) {
    // The database is cleared first, so every failure below leaves it empty.
    gPath.bytes.clear();
    gPath.data = PathData{};
    cFile file;
    if (!file.Open(path, kOpenExisting, kGenericRead)) return false;
    const uint32_t size = file.GetSize();
    if (size == kFileInvalid || size > 0x7FFFFFF0u) return false;
    std::vector<uint8_t> bytes(size);
    if (size && !file.ReadExact(bytes.data(), size)) return false;
    SetPathDatabase(std::move(bytes));
    // A file that opens as zero paths counts as a failure.
    return gPath.data.count != 0;
}

void SetPathDatabase(std::vector<uint8_t> bytes) {
    gPath.bytes = std::move(bytes);
    // If OpenPathData rejects the buffer, data is left empty while bytes keeps the buffer.
    if (!OpenPathData(&gPath.data, gPath.bytes.data(), gPath.bytes.size())) gPath.data = PathData{};
}

const PathData& PathDatabase() { return gPath.data; }

bool PathJump(uint32_t role, uint32_t target) {
    uint32_t pc = 0;
    // PathTargetPc resolves the target inside the role's current path only.
    if (role >= kMaxRoles || !PathTargetPc(gPath.data, gRole[role].pathNumber, target, &pc)) return false;
    gRole[role].pathPc = pc;
    return true;
}

void PathCommand(uint32_t role) {
    if (role >= kMaxRoles) return;
    RoleRecord& r = gRole[role];
    // At most kPathMaxSteps instructions per frame, which caps a loop of jumps or kNext
    // instructions.
    for (int step = 0; step < kPathMaxSteps; ++step) {
        // Checked on each step because End and faults set pathNumber to 0.
        if (r.pathNumber == 0) return;
        PathInstr in;
        switch (DecodePathInstr(gPath.data, r.pathNumber, r.pathPc, &in)) {
        case kPathDecoded:
            break;
        case kPathBadOpcode:
            Fault(role, kBadOpcode, r.guid, in.op);
            return;
        case kPathBadPath:
            Fault(role, "Path: no path %d (GUID %d)", r.pathNumber, r.guid);
            return;
        case kPathPastEnd:
            EndScript(r); // reading past the end acts as the end instruction
            return;
        }
        const Flow flow = Run(role, in);
        if (flow == Flow::kNext || flow == Flow::kYield) r.pathPc += in.words;
        if (flow == Flow::kYield || flow == Flow::kStop) return;
    }
    // Reached only when every step returned kNext or kJumped.
    Fault(role, "Path: more than %d instructions in one frame (GUID %d)", kPathMaxSteps, r.guid);
}

void PathRun() {
    // Role 0 is never run.
    for (uint32_t i = 1; i < TotalRole && i < kMaxRoles; ++i) {
        RoleRecord& r = gRole[i];
        if (!(r.flags & kRoleActive) || (r.flags & kRoleDeleted)) continue;
        if (r.flags & kRoleCompanion) {
            CompanyWalk(i); // companions follow the player's trail
            continue;
        }
        // Held or talk-locked roles run no script; only their block kind is refreshed while they
        // have an act.
        if ((r.flags & kRoleHeld) || r.talkLock == 1) {
            if (r.act.act != 0) SetRoleBlockKind(&r);
            continue;
        }
        if (r.pathNumber != 0) {
            PathCommand(i);
        } else if ((r.flags & kRoleAnimated) && i != gPlayerRole) {
            if (TakeActData(&r.act) == 0 && FirstReport(i))
                ActErrorBox(r.act.act, "Act Err(Path:NoPathCycle)", kActFailure, r.guid, r.act.act, r.act.qq, r.act.dir);
            if (r.act.act != 0) SetRoleBlockKind(&r);
        }
    }
}

void ResetPathScripts() {
    gPath = PathState{};
    std::memset(gTalkVar, 0, sizeof gTalkVar);
    gClockMark = 0;
    ClearPathSlots();
}
