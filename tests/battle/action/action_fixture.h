// A clean battle for the command application and the action performance:
// party roles and enemies placed by hand, a small object table, and fake
// performers that finish after a set number of frames (and can leave an
// amount to book on their last frame).
#pragma once
#include <array>

#include "battle/action/action_perform.h"
#include "battle/action/action_state.h"
#include "battle/action/enemy_command.h"
#include "battle/action/party_command.h"
#include "battle/action/performers.h"
#include "battle/battle_debug.h"
#include "battle/battle_services.h"
#include "battle/role/mon_record.h"
#include "battle/turn/attack_order.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/battle/role_reads.h"
#include "world/org/count_list.h"

// What a fake performer of a kind does: frames until it finishes, the life
// amount it leaves in gActionLife on that frame, and the frames it was called.
struct FakeKind {
    int frames = 1;
    int32_t amount = 0;
    int calls = 0;
    int result = 1;  // what it returns when it finishes
};

enum FakeId : int {
    kFakeAttack, kFakeApproach, kFakeWalkBack, kFakeTechnique, kFakeSkill, kFakeSkill24, kFakeRefine, kFakeSteal,
    kFakeRetreat, kFakeSummon, kFakeFusion, kFakeCapture, kFakeDefeat, kFakeAppear, kFakeVanish, kFakeMonAttack,
    kFakeMonSpecial, kFakeMonLeave, kFakeSwallow, kFakeCount
};

inline std::array<FakeKind, kFakeCount> gFakes;

template <int K>
int Fake(Role*, Role*, int) {
    FakeKind& f = gFakes[K];
    if (++f.calls < f.frames) return 0;
    gActionLife = f.amount;
    return f.result;
}

class ActionTest : public ManRoleTest {
protected:
    void SetUp() override {
        ManRoleTest::SetUp();
        gFakes = {};
        gInvincible = 0;
        gPerformers.attack = Fake<kFakeAttack>;
        gPerformers.approach = Fake<kFakeApproach>;
        gPerformers.walkBack = Fake<kFakeWalkBack>;
        gPerformers.technique = Fake<kFakeTechnique>;
        gPerformers.skill = Fake<kFakeSkill>;
        gPerformers.skill24 = Fake<kFakeSkill24>;
        gPerformers.refine = Fake<kFakeRefine>;
        gPerformers.steal = Fake<kFakeSteal>;
        gPerformers.retreat = Fake<kFakeRetreat>;
        gPerformers.summon = Fake<kFakeSummon>;
        gPerformers.fusion = Fake<kFakeFusion>;
        gPerformers.capture = Fake<kFakeCapture>;
        gPerformers.defeat = Fake<kFakeDefeat>;
        gPerformers.appear = Fake<kFakeAppear>;
        gPerformers.vanish = Fake<kFakeVanish>;
        gPerformers.monAttack = Fake<kFakeMonAttack>;
        gPerformers.monSpecial = Fake<kFakeMonSpecial>;
        gPerformers.monLeave = Fake<kFakeMonLeave>;
        gPerformers.swallow = Fake<kFakeSwallow>;
    }
    void TearDown() override {
        UseDefaultPerformers();
        gInvincible = 0;
        ManRoleTest::TearDown();
    }

    // A case of a loop starts afresh: the battle's services (its messages
    // with them), the bag, the fame lists and the fakes' counts.
    static void NewCase() {
        ResetBattleServices();
        FreeFameLists();
        FreeItemLists();
        gFakes = {};
    }

    // A party member and the enemy its command is aimed at.
    struct MemberAndEnemy {
        ManRole& member;
        MonRole& enemy;
    };
    // Member 0 on its turn with command `code` begun on enemy 0 of `life`.
    MemberAndEnemy CommandOnEnemy(uint16_t code, uint32_t life = 300) {
        ManRole& m = Party(0, 0);
        MonRole& e = Enemy(0, life);
        Turn(20);
        m.BeginRoleAction(0);
        m.SetCommand(code);
        return {m, e};
    }
    // Member 0 on its turn about to steal (command 23) from enemy 0, which
    // carries `carried` with the chance `chance` in tenths (10: any roll).
    MemberAndEnemy StealTurn(uint16_t carried, uint8_t chance) {
        const MemberAndEnemy turn = CommandOnEnemy(23);
        SetObjWordAt(turn.enemy.objRecord, mon::kStealObject, carried);
        SetObjByteAt(turn.enemy.objRecord, mon::kStealChance, chance);
        return turn;
    }
    // Member 0 on its turn about to capture (command 6) enemy 1 of two, the
    // monster `monster`, taken `fame` times before (0: never).
    MemberAndEnemy CaptureTurn(uint16_t monster, int fame) {
        ManRole& m = Party(0, 0);
        Enemy(0);
        MonRole& e = Enemy(1);
        e.spriteSet = monster;
        if (fame != 0) AddCount(&gFameList2, monster, fame);
        AddToAttackOrder(2, 1);
        Turn(20);
        m.BeginRoleAction(1);
        m.SetCommand(6);
        return {m, e};
    }

    // Enemy 0 on its turn against member 0, its run-up (command 200) begun
    // with `then` kept as the command to follow.
    MonRole& EnemyRunUp(uint16_t then) {
        Party(0, 0);
        MonRole& e = Enemy(0);
        Turn(0);
        e.BeginRoleAction(0);
        e.command = 200;
        e.subCommand = then;
        return e;
    }
    // Members 0 and 1 against enemy 0; member 0 has the summon item 300 of
    // the table (one in the bag) selected.
    ManRole& SummonerWithItem() {
        ManRole& m = Party(0, 0);
        Party(1, 1);
        Enemy(0);
        Bag(300, 1);
        m.SelectBagEntry(300, false);
        return m;
    }
    // Slot `slot` as a guard of the party's side that is down.
    static ManRole& DownedGuard(int slot) {
        ManRole& g = gManRoles[slot];
        g.side = 1;
        g.SetGuardFlag(1);
        g.SetOut(1);
        return g;
    }

    // The turn of combatant `id` as the queue hands it.
    static void Turn(int id, int sideWord = 0, int whole = 0, int group = 0, int alk = 1) {
        gCurRole = EmptyOrderEntry();
        gCurRole.id = id;
        gCurRole.ALk = alk;
        if (id < kFirstManId)
            gCurRole.monCommandSet = sideWord;
        else
            gCurRole.manCommandSet = sideWord;
        gCurRole.wholeSide = whole;
        gCurRole.sideFlag = group;
    }

    // One battle frame of a party command: the command, then the action
    // performance with its over bit, as the battle frame runs them.
    static int PartyFrame(int slot, int target) {
        const int r = ApplyBattleCommand(slot, target);
        if (RunCurrentAction() == 1) gActionFlags |= kActionOver;
        return r;
    }
    static int EnemyFrame(int id, int target) {
        const int r = ApplyEnemyCommand(id, target);
        if (RunCurrentAction() == 1) gActionFlags |= kActionOver;
        return r;
    }
    // Frames until the command finishes (at most `limit`); -1 when it did not.
    template <typename F>
    static int FramesUntilDone(F frame, int limit = 100) {
        for (int n = 1; n <= limit; ++n)
            if (frame() == 1) return n;
        return -1;
    }

    static bool AllTargetsOpen() {
        for (int32_t d : gHitDone)
            if (d != -1) return false;
        return true;
    }
    static std::string LastMessage() {
        const BattleMessage* last = nullptr;
        for (BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) last = m;
        return last != nullptr ? last->text : "";
    }
};
