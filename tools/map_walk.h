// Walking the current map by shortest paths over its free cells, for the
// players of tools/ (the story player, the soak): where a step may go, the
// first step toward a cell, the map's event cells and people, and the move
// of a frame toward one of them.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Cell bits the players read: a wall or water, a role standing there, and
// the event point (the low byte; 0 is none).
constexpr uint32_t kWalkCellWall = 0x40000000;
constexpr uint32_t kWalkCellRole = 0x10000000;
constexpr uint32_t kWalkCellEvent = 0xFF;

// Step directions: 0 up, 1 down, 2 left, 3 right.
constexpr int kWalkDx[4] = {0, 0, -1, 1}, kWalkDy[4] = {-1, 1, 0, 0};

// A cell a walk may cross: inside the map, no wall, no role, no event point
// (stepping on one starts its talk).
bool WalkFreeCell(int x, int y);
// The first step of a shortest walk from (x, y) to a cell beside (tx, ty)
// whose last step goes toward (tx, ty), so that the walk ends facing it (or,
// for an event cell, steps onto it): roles block the way, and a step toward
// one only to turn would slide round it. -1 when there is none.
int WalkFirstStep(int x, int y, int tx, int ty);
// The direction of the step from (x, y) to the cell beside it at (tx, ty);
// -1 when the cells are not neighbours.
int WalkStepBeside(int x, int y, int tx, int ty);
// The cells of the current map's event points, row by row: its exits and
// the places whose talk starts when they are stepped on.
std::vector<std::pair<int, int>> WalkEventCells();
// The people of the current map: the GUIDs of the roles that answer the
// talk key, neither the player nor a companion.
std::vector<uint16_t> WalkPeople();

// Where a walk goes: a person (guid), or else the cell (x, y), which it
// steps onto.
struct WalkGoal {
    uint16_t guid = 0;
    int x = 0, y = 0;
};
// What the player does this frame to get there.
struct WalkMove {
    bool over = false;   // nothing more to do: the person is not on the map
    bool talk = false;   // press the talk key: beside the person, facing them
    int direction = -1;  // the arrow to hold (a step direction), -1 none
    bool keep = false;   // the player or the person is between cells: keep what is held
};
// The move of this frame by a shortest path, taken again at every cell
// (people walk too).
WalkMove WalkToward(const WalkGoal& goal);
