/*
 * Finds shortest walks over the current map's cells, read through CellAt, and turns them into one
 * frame's move for the player role. WalkToward reads the player's and the goal's positions from
 * gRole and acts only when both stand exactly on a cell. It then asks WalkStepBeside, and after it
 * WalkFirstStep, for the arrow to hold. WalkEventCells and WalkPeople list goals to feed it.
 */
#include "tools/map_walk.h"

#include <cstdlib>
#include <deque>

#include "world/map/map.h"
#include "world/role/role_helpers.h"
#include "world/role/role_record.h"

bool WalkFreeCell(int x, int y) {
    const uint32_t cell = CellAt(x, y);
    // A cell reading kCellOutside is off the map; otherwise any wall, role or event bit blocks it.
    return cell != kCellOutside && !(cell & (kWalkCellWall | kWalkCellRole | kWalkCellEvent));
}

int WalkFirstStep(int x, int y, int tx, int ty) {
    const int w = int(gMap.width), h = int(gMap.height);
    if (!CellInMap(x, y)) return -1;
    // first holds, for each cell, the direction of the walk's first step: -2 means not reached and
    // -1 the start. Breadth-first order makes the first arrival at a cell a shortest one.
    std::vector<int> first(size_t(w) * size_t(h), -2);
    std::deque<std::pair<int, int>> open;
    first[size_t(y) * size_t(w) + size_t(x)] = -1;
    open.push_back({x, y});
    while (!open.empty()) {
        const auto [cx, cy] = open.front();
        open.pop_front();
        const int via = first[size_t(cy) * size_t(w) + size_t(cx)];
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + kWalkDx[d], ny = cy + kWalkDy[d];
            if (!WalkFreeCell(nx, ny)) continue;
            const int step = via == -1 ? d : via;
            // Success is tested on stepping into the neighbour, not on popping it: the cell past
            // it in the same direction must be the target, so the walk arrives moving toward it.
            // E.g. from (5,5) to (5,2), up steps reach (5,4) and then (5,3), and (5,2) lies
            // beyond, so 0 is returned. The target itself need not be free.
            if (nx + kWalkDx[d] == tx && ny + kWalkDy[d] == ty) return step;
            int& seen = first[size_t(ny) * size_t(w) + size_t(nx)];
            if (seen != -2) continue;
            seen = step;
            open.push_back({nx, ny});
        }
    }
    return -1;
}

int WalkStepBeside(int x, int y, int tx, int ty) {
    const int dx = tx - x, dy = ty - y;
    if (std::abs(dx) + std::abs(dy) != 1) return -1;
    return dy < 0 ? 0 : dy > 0 ? 1 : dx < 0 ? 2 : 3;
}

std::vector<std::pair<int, int>> WalkEventCells() {
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < int(gMap.height); ++y)
        for (int x = 0; x < int(gMap.width); ++x) {
            const uint32_t cell = CellAt(x, y);
            if (cell != kCellOutside && (cell & kWalkCellEvent) != 0) cells.push_back({x, y});
        }
    return cells;
}

std::vector<uint16_t> WalkPeople() {
    std::vector<uint16_t> people;
    for (uint32_t i = 1; i < TotalRole && i < kMaxRoles; ++i) {
        const RoleRecord& r = gRole[i];
        const bool answers = (r.flags & kRoleActive) && !(r.flags & (kRoleDeleted | kRoleNoTalkKey | kRoleCompanion));
        if (i != gPlayerRole && answers && r.talkNumber != 0) people.push_back(r.guid);
    }
    return people;
}

WalkMove WalkToward(const WalkGoal& goal) {
    static constexpr int32_t kFacing[4] = {kFaceN, kFaceS, kFaceW, kFaceE};
    WalkMove move;
    if (gPlayerRole >= TotalRole) {
        move.over = true;
        return move;
    }
    const RoleRecord& p = gRole[gPlayerRole];
    if (p.x % kCellPixels || p.y % kCellPixels) {
        move.keep = true;
        return move;
    }
    const int px = p.x / kCellPixels, py = p.y / kCellPixels;
    if (goal.guid == 0) {
        move.direction = WalkStepBeside(px, py, goal.x, goal.y);
        if (move.direction < 0) move.direction = WalkFirstStep(px, py, goal.x, goal.y);
        return move;
    }
    uint32_t index = 0;
    if (!FindRole(goal.guid, &index)) {
        move.over = true;
        return move;
    }
    const RoleRecord& r = gRole[index];
    if (r.x % kCellPixels || r.y % kCellPixels) {
        move.keep = true;
        return move;
    }
    const int rx = r.x / kCellPixels, ry = r.y / kCellPixels;
    const int toward = WalkStepBeside(px, py, rx, ry);
    if (toward >= 0 && p.act.dir == kFacing[toward]) {
        move.talk = true;
        return move;
    }
    move.direction = WalkFirstStep(px, py, rx, ry);
    return move;
}
