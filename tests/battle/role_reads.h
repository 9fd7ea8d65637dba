// A role's home point and life as its own getters give them.
#pragma once
#include <cstdint>

#include "battle/role/roles.h"

inline int16_t HomeX(const Role& r) {
    int16_t x = 0, y = 0;
    r.GetHomePos(&x, &y);
    return x;
}
inline int16_t HomeY(const Role& r) {
    int16_t x = 0, y = 0;
    r.GetHomePos(&x, &y);
    return y;
}
inline int32_t Life(const Role& r) {
    int32_t life = 0, max = 0;
    r.GetRoleLife(&life, &max);
    return life;
}
