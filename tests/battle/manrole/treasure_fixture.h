// A party role wearing up to two treasures, and the fame list entries their
// growth keeps.
#pragma once

#include "tests/battle/manrole/man_fixture.h"

class TreasureTest : public ManRoleTest {
protected:
    ManRole& Wearer(uint16_t id0, uint16_t type0, uint16_t max0, uint16_t id1 = 0, uint16_t type1 = 0,
                    uint16_t max1 = 0) {
        ManRole& r = Party(0, 0);
        r.treasureId[0] = id0;
        r.treasure[0].w[kObjAltWord] = type0;
        r.treasure[0].w[kObjGrowthMax] = max0;
        r.treasureId[1] = id1;
        r.treasure[1].w[kObjAltWord] = type1;
        r.treasure[1].w[kObjGrowthMax] = max1;
        return r;
    }
    static CountNode* Entry(uint16_t id) { return FindCount(&gFameList3, id); }
};
