// The enemy's performers run call by call: enemy 0 as the attacker on a
// sprite set of the test's character pack.
#pragma once

#include "tests/battle/role/enemy_fixture.h"

class MonAttackFixture : public EnemyTest {
protected:
    MonRole& Attacker(uint16_t spriteSet, uint16_t power = 60) {
        MonRole& e = Enemy(0);
        e.spriteSet = spriteSet;
        e.skillAmount = power;
        e.name = "Ogre";
        return e;
    }
    // Calls until the performer reports its end; the calls it took (0: not
    // within the limit).
    template <typename F>
    static int Run(F step, int limit = 1000) {
        for (int call = 1; call <= limit; ++call)
            if (step() == 1) return call;
        return 0;
    }
};
