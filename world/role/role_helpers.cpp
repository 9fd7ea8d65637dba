/*
 * Helpers over the role table gRole and the map's cell words. They resolve roles by guid, set and
 * clear the marks a role's footprint leaves in cells, snap a role to the cell grid, and report
 * which neighbours of a footprint are blocked. They also turn a vector into an angle in 5-degree
 * steps and then into one of eight facings. A moving role's marks are cleared with
 * SetRoleBlockFlags at the old place and set with SetRoleBlockKind at the new one, the order
 * SnapRoleToCell follows.
 */
#include "world/role/role_helpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/plat_system.h"
#include "world/map/draw_order.h"
#include "world/map/map.h"
#include "world/map/map_render.h"
#include "world/role/role_record.h"


const int16_t kSineTable[90] = {0, 142, 285, 428, 571, 713, 856, 998, 1140, 1281, 1422, 1563, 1703, 1842, 1981, 2120, 2258, 2395, 2531, 2667, 2801, 2935, 3068, 3200, 3331, 3462, 3591, 3719, 3845, 3971, 4096, 4219, 4341, 4461, 4580, 4698, 4815, 4930, 5043, 5155, 5265, 5374, 5481, 5586, 5690, 5792, 5892, 5991, 6087, 6182, 6275, 6366, 6455, 6542, 6627, 6710, 6791, 6870, 6947, 7021, 7094, 7164, 7233, 7299, 7362, 7424, 7483, 7540, 7595, 7647, 7697, 7745, 7791, 7834, 7874, 7912, 7948, 7982, 8012, 8041, 8067, 8091, 8112, 8130, 8147, 8160, 8172, 8180, 8187, 8190};
const int8_t kFacingDx[8] = {0, 0, -1, 1, -1, 1, -1, 1};
const int8_t kFacingDy[8] = {-1, 1, 0, 0, -1, 1, 1, -1};

namespace {

// Lets GuidOfRole show its message only once, until ResetRoleHelpers runs.
bool gIllegalRoleShown = false;

// Indexed by angle * 16 / 360, one entry per 22.5 degrees, so 45 degrees gives index 2. Entry 16
// serves the angle 360 itself.
constexpr int8_t kAngleFacing[17] = {3, 7, 7, 0, 0, 4, 4, 2, 2, 6, 6, 1, 1, 5, 5, 3, 0};

uint32_t CellMarks(const RoleRecord* role) {
    // Every role marks its cells as occupied. Two role flags are mirrored into cell bits, and the
    // role holding the map script's guid adds that bit too.
    uint32_t marks = kCellRoleHere;
    if (role->flags & kRoleMarkBit29) marks |= kCellRoleMark29;
    if (role->flags & kRoleMarkBit23) marks |= kCellRoleMark23;
    if (role->guid == gMapScriptGuid) marks |= kCellScriptGuid;
    return marks;
}

int FootprintCells(uint32_t v) { return v ? int(v) : 1; }

// The footprints of two roles share a cell.
bool FootprintsMeet(const RoleRecord& a, const RoleRecord& b) {
    // Tests the overlap of two cell rectangles, each at least one cell wide and high. Role a at
    // column 2, two cells wide, and role b at column 3, one cell wide, share column 3.
    const int ac = a.x >> 4, ar = a.y >> 4, bc = b.x >> 4, br = b.y >> 4;
    return ac < bc + FootprintCells(b.act.width) && bc < ac + FootprintCells(a.act.width) &&
           ar < br + FootprintCells(b.act.height) && br < ar + FootprintCells(a.act.height);
}

// Calls fn on every in-map cell of the role's footprint (width and height
// from its act record, at least one cell each).
template <typename Fn>
void ForEachFootprintCell(const RoleRecord* role, Fn fn) {
    int cx = role->x >> 4, cy = role->y >> 4;
    int w = role->act.width ? int(role->act.width) : 1;
    int h = role->act.height ? int(role->act.height) : 1;
    for (int row = cy; row < cy + h; ++row) {
        for (int col = cx; col < cx + w; ++col) {
            if (uint32_t* cell = CellPtr(col, row)) fn(*cell);
        }
    }
}

} // namespace

uint32_t RoleIndexByGuid(uint16_t guid) {
    // Searches only the first min(TotalRole, kMaxRoles) entries, skips deleted entries and returns
    // the first match. 0xFFFFFFFF means no match.
    uint32_t count = TotalRole < kMaxRoles ? TotalRole : kMaxRoles;
    for (uint32_t i = 0; i < count; ++i) {
        if (gRole[i].guid == guid && !(gRole[i].flags & kRoleDeleted)) return i;
    }
    return 0xFFFFFFFFu;
}

bool FindRole(uint16_t guid, uint32_t* index) {
    *index = RoleIndexByGuid(guid);
    return *index != 0xFFFFFFFFu;
}

bool ResolveRole(uint16_t guid, uint32_t* index) {
    *index = 0;
    // The player's guid maps straight to gPlayerRole, without a table search.
    if (guid == kGuidPlayer) {
        *index = gPlayerRole;
        return true;
    }
    return FindRole(guid, index);
}

uint16_t GuidOfRole(uint32_t index) {
    // Beyond kMaxRoles the guid is kGuidNone. An index at or past TotalRole but still inside the
    // table returns the stored guid after the one-time message.
    uint16_t guid = index < kMaxRoles ? gRole[index].guid : kGuidNone;
    if (index >= TotalRole && !gIllegalRoleShown) {
        gIllegalRoleShown = true;
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(guid));
        PlatMessageBox(text, "Illegal Role id", kMsgButtonsOk);
    }
    return guid;
}

void SetRoleBlockKind(const RoleRecord* role) {
    uint32_t marks = CellMarks(role);
    ForEachFootprintCell(role, [marks](uint32_t& cell) { cell |= marks; });
}

void SetRoleBlockFlags(const RoleRecord* role) {
    // Clears only the occupied bit and the two mirrored marks. The script-guid bit is cleared only
    // when this role holds that guid.
    uint32_t clear = kCellRoleHere | kCellRoleMark29 | kCellRoleMark23;
    if (role->guid == gMapScriptGuid) clear |= kCellScriptGuid;
    ForEachFootprintCell(role, [clear](uint32_t& cell) { cell &= ~clear; });
    // Another role on a cleared cell (one that walked through it, or was
    // placed on it) keeps its marks: without them it stood unmarked from
    // then on, and walkers and the player went through it.
    for (uint32_t i = 0; i < TotalRole && i < kMaxRoles; ++i) {
        const RoleRecord& other = gRole[i];
        // Only roles with an act, whose active, hidden and deleted flags amount to active alone,
        // are marked again.
        if (&other == role || other.act.act == 0 ||
            (other.flags & (uint32_t(kRoleActive) | kRoleHidden | kRoleDeleted)) != kRoleActive)
            continue;
        if (other.guid == role->guid && other.x == role->x && other.y == role->y) continue;  // a copy of the role
        if (FootprintsMeet(*role, other)) SetRoleBlockKind(&other);
    }
}

int32_t RoleCellIndex(const RoleRecord* role) {
    int cx = role->x >> 4, cy = role->y >> 4;
    // Row-major: cell (3, 2) on a map 40 wide is 83. A cell off the map gives -1.
    return CellInMap(cx, cy) ? int32_t(uint32_t(cy) * gMap.width + uint32_t(cx)) : -1;
}

void SnapRoleToCell(RoleRecord* role) {
    // Rounds to the nearest cell multiple, halves going up, which works only because the mask
    // needs a power of two. With 16-pixel cells, 23 becomes 32 and 7 becomes 0. The int64 keeps
    // the addition from overflowing.
    auto snap = [](int32_t v) { return int32_t((int64_t(v) + kCellPixels / 2) & ~int64_t(kCellPixels - 1)); };
    if (role->x % kCellPixels == 0 && role->y % kCellPixels == 0) return;
    // Marks are cleared at the old place before moving, since clearing uses the role's position.
    // They are set again only for an active role.
    SetRoleBlockFlags(role);
    role->x = snap(role->x);
    role->y = snap(role->y);
    role->cellIndex = RoleCellIndex(role);
    if (role->flags & kRoleActive) SetRoleBlockKind(role);
    RebucketRole(role);  // only when it is in the draw order
}

uint8_t GetBlockedNeighbours(int cx, int cy, uint32_t width, uint32_t height, uint32_t mask) {
    // Bits 1 to 128 run clockwise from NW to W, and a zero size counts as one cell. For a one-cell
    // footprint each diagonal tests only its corner cell; for wider footprints the row or column
    // beyond is shifted one cell out.
    int w = int(width ? width : 1), h = int(height ? height : 1);
    auto blocked = [mask](int x, int y) { return (CellAt(x, y) & mask) != 0; };
    auto anyRow = [&](int y, int from, int to) {
        for (int x = from; x <= to; ++x)
            if (blocked(x, y)) return true;
        return false;
    };
    auto anyCol = [&](int x, int from, int to) {
        for (int y = from; y <= to; ++y)
            if (blocked(x, y)) return true;
        return false;
    };
    int left = cx - 1, right = cx + w, top = cy - 1, bottom = cy + h;
    uint8_t out = 0;
    // Diagonals: the row beyond shifted one column out, or the column beyond
    // shifted one row out.
    if (anyRow(top, left, cx + w - 2) || anyCol(left, top, cy + h - 2)) out |= 1;     // NW
    if (anyRow(top, cx, cx + w - 1)) out |= 2;                                        // N
    if (anyRow(top, cx + 1, right) || anyCol(right, top, cy + h - 2)) out |= 4;       // NE
    if (anyCol(right, cy, cy + h - 1)) out |= 8;                                      // E
    if (anyRow(bottom, cx + 1, right) || anyCol(right, cy + 1, bottom)) out |= 16;    // SE
    if (anyRow(bottom, cx, cx + w - 1)) out |= 32;                                    // S
    if (anyRow(bottom, left, cx + w - 2) || anyCol(left, cy + 1, bottom)) out |= 64;  // SW
    if (anyCol(left, cy, cy + h - 1)) out |= 128;                                     // W
    return out;
}

int32_t GetDistanceAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* distance) {
    // The vector runs from the second point to the first. The distance is the truncated length,
    // capped at INT32_MAX, and equal points give angle 0.
    int64_t dx = int64_t(x1) - x2, dy = int64_t(y1) - y2;
    int64_t d = int64_t(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
    if (distance) *distance = int32_t(d > INT32_MAX ? INT32_MAX : d);
    if (d == 0) return 0;
    // r is |dy| scaled to 8192 over the length, and it is compared with table entries. The signs
    // of dy and dx pick the 90-degree quadrant and whether the entries are taken rising or
    // falling.
    int64_t r = std::llabs((dy * 8192) / d);
    int base = 0;
    bool rising = true;  // entries 0, 5, .. 85 (else 89, 84, .. 4)
    if (dy < 0 && dx >= 0) base = 0;
    else if (dy < 0) base = 90, rising = false;
    else if (dx < 0) base = 180;
    else base = 270, rising = false;
    int64_t best = 9000;
    int32_t angle = 0;
    for (int j = 0; j < 18; ++j) {
        int entry = rising ? 5 * j : 89 - 5 * j;
        int64_t diff = std::llabs(r - kSineTable[entry]);
        // The nearest entry wins, and "<=" lets a later step win a tie. The result is the base
        // plus 5 times the step, from 0 to 355.
        if (diff <= best) {
            best = diff;
            angle = base + 5 * j;
        }
    }
    return angle;
}

int32_t AngleToDirection(uint32_t angle) {
    // Angles above 360 wrap around. 360 itself stays and reads entry 16.
    if (angle > 360) angle %= 360;
    return kAngleFacing[angle * 16 / 360];
}

void ResetRoleHelpers() {
    gMapScriptGuid = 0;
    gIllegalRoleShown = false;
}
