// The member performances of codes 4, 500, 406 and 409 and of the acts that
// leave the member (the refining flights, skill 33, the dash of code 400,
// the volley of code 402, the drain of code 405), frame by frame: draws,
// sounds, the performer's words and the target's shown numbers.
#include "tests/battle/manrole/perform_trace.h"

#include "battle/effects/actor_effects.h"
#include "battle/hud/accumulator.h"
#include "battle/manrole/man_battle.h"
#include "battle/role/role_resolve.h"
#include "battle/screen/battle_tint.h"

namespace perform_trace {
namespace {

using namespace perform;

// The follow-up used by most cases below. Its act draws picture 6001 offset by XY 5 10. Played on
// the target at 100,300 it shows as d6001 at 95,290; played over the member it shows at 495,290.
constexpr uint16_t kEffect = 6010;     // act 0: three frames, its hit (0x1) on the second
// Registered in SetUp so code 406 finds it. All of code 406's effect draws come from kEffectAct,
// so its trace shows picture 6001 only.
constexpr uint16_t kGather = 6142;     // code 406's gathering effect
constexpr uint16_t kAfter = 8072;      // code 406's after-effect
// Both acts of this effect are kEffectAct, so the outward (command 13) and return (command 14)
// traces draw the same frames. They differ only in path and in the sign of the sound's last field
// (48 against -48).
constexpr uint16_t kRefine = 6251;     // the refining flights: acts 0 and 1
// Drawn on both halves of RunSkill33Act's flight, and left behind as the after-images checked in
// Skill33sFlightsLeaveFadingCopies.
constexpr uint16_t kSkill33 = 7303;    // skill 33's flight
// The one script shared by every registered effect. The WV 88 after PA 1 is why each effect's
// second frame carries s88 in the traces. The AT 1 on that frame is the event that lands a hit
// when the effect plays on the target.
constexpr const char* kEffectAct = "SD 0 XY 5 10 RF 6001 PA 0 ED PA 1 WV 88 AT 1 ED PA 0 O2";

// Act ids registered in SetUp and chosen through Performer's actParam. Their scripts differ only
// in the events (AT) on the frames and in an own follow-up (AE).
enum : int {
    // The baseline act: no event bits, so no hit, no raised effect and no wait. Under code 4, code
    // 500 and code 406 it ends on the fourth call.
    kPlain = 70,      // four frames, sound 77 on the first
    // The hit shows in the traces as the target's shown cursor (sh) rising by one on that frame.
    kHitting = 71,    // the hit (0x1) on the second frame
    // Under code 4 these events change nothing in the traced words; their tint shows only in
    // gTintFadeBack. Under code 500 they set the flags to 0x8000 and the performer waits.
    kRaising = 72,    // the effect (0x8) with the tint (0x400) on the second frame
    // AE 6010 with QE 0 plays kEffect over the member on the first frame. The AT 2 there and the
    // hit on the second frame each move the target's cursor.
    kFollowing = 73,  // its own follow-up (set 6010) on the first frame, the hit on the second
    // The 0x20A events raise the wait from the first frame, so code 500 shows 0x8000 from its
    // first call.
    kWaiting = 74,    // code 500: its follow-up on the first frame, the act waiting (0x200)
    // A second script at kDashing + 40 is registered beside it in SetUp.
    kDashing = 75,    // code 400: the dash (0x108) on the second frame, the hit on the third
    // The three stage scripts are registered as kStages, kStages + 1 and kStages + 2.
    // Code409WithoutItsSecondActStrikesAtOnce replaces them with two.
    kStages = 80,     // code 409: 80 raises the effect, 81 and 82 follow
};

// Shared fixture for the member performances. SetUp registers the act scripts and effects.
// Performer readies the single actor and places the one enemy, Target. WordsOf extends each trace
// line with target cursor, flags and the member's phase counters.
class MemberMagicPins : public PerformTraceTest {
protected:
    // The base SetUp must run first. Every registration below goes onto the state it prepares, and
    // performers later look these scripts up by actParam and followUp.
    void SetUp() override {
        PerformTraceTest::SetUp();
        // Each pair is an act id and its script; ids must match the constants the performers are
        // given.
        Acts({{kPlain, "SD 0 XY 4 40 RF 1 PA 0 WV 77 ED PA 1 ED PA 0 ED PA 1 O2"},
              {kHitting, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 1 ED PA 0 ED PA 1 O2"},
              {kRaising, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 0x408 ED PA 0 ED PA 1 O2"},
              {kFollowing, "SD 0 XY 4 40 RF 1 PA 0 AE 6010 QE 0 AT 2 ED PA 1 AT 1 ED PA 0 O2"},
              {kWaiting, "SD 0 XY 4 40 RF 1 PA 0 AE 6010 QE 0 AT 0x20A ED PA 1 ED PA 0 O2"},
              {kDashing, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 0x108 ED PA 0 AT 1 ED PA 1 O2"},
              {kDashing + 40, "SD 0 XY 4 40 RF 1 PA 1 ED PA 0 AT 8 ED PA 1 O2"},
              {kStages, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 8 ED PA 0 O2"},
              {kStages + 1, "SD 0 XY 4 40 RF 1 PA 1 ED PA 0 ED O2"},
              {kStages + 2, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 1 ED PA 0 O2"}});
        // Each effect id maps to its acts by index. Effects with one entry have only act 0;
        // kRefine also has act 1.
        Effects({{kEffect, {{0, kEffectAct}}},
                 {kGather, {{0, kEffectAct}}},
                 {kAfter, {{0, kEffectAct}}},
                 {kRefine, {{0, kEffectAct}, {1, kEffectAct}}},
                 {kSkill33, {{0, kEffectAct}}}});
        // gActionFlags is global. Code 500 and code 409 watch kActionOver in it, so a flag left by
        // an earlier test would end their wait early.
        gActionFlags = 0;
    }
    // Every call reuses the fixture's one actor. Its act is picked by actParam and its action
    // record is emptied. Enemy 0 is placed at 100,300, where flights end: drawn at 95,290 once the
    // 5,10 offset of kEffectAct is taken off.
    ManRole& Performer(int act) {
        ManRole& m = Actor();
        m.actParam = uint16_t(act);
        // Cases within one test share the actor. Without this reset, a followUp, flag 0x2 or
        // word20 bit from one case would carry into the next.
        m.action = ActionRecord{};
        PlacedEnemy(0, 100, 300);
        ScriptRandom({});
        return m;
    }
    // Always enemy 0, the one Performer places. The enemy is not rebuilt between cases, so its
    // shown cursor keeps counting across cases; the traces' sh values carry over.
    static MonRole& Target() { return gMonRoles[0]; }
    // A fresh battle with the dashing member facing `facing`, its follow-up set.
    ManRole& DashPerformer(uint32_t facing) {
        // Clears gManBattle, so plainAttacks starts at 0 for each dash (pa0 in the traces until
        // the final call).
        ResetManBattle();
        ManRole& m = Performer(kDashing);
        // Facing 0 slides left: slideOffset rises to 150 and the copies move to lower x. Facing 1
        // mirrors it with negative offsets and higher x.
        m.SetRoleFacing(facing);
        // With the follow-up set, each hit of the dash plays kEffect on the target at 95,290.
        m.action.followUp = kEffect;
        return m;
    }
    // The member's after-images, first to last, one line each.
    static std::vector<std::string> AfterImages(const ManRole& m) {
        // Walks the singly linked list from first through next until null, so lines come out in
        // list order. An empty list gives an empty vector.
        std::vector<std::string> out;
        for (const ActorEffectNode* n = m.afterImages.first; n != nullptr; n = n->next) {
            char line[96];
            // One line per node: picture.frame@x,y/drawFlags, then l level and f fade. The widest
            // of these fields fit well within 96 bytes.
            std::snprintf(line, sizeof line, "%u.%u@%d,%d/%u l%d f%d", unsigned(n->picture), unsigned(n->frame),
                          int(n->x), int(n->y), unsigned(n->drawFlags), int(n->level), int(n->fade));
            out.push_back(line);
        }
        return out;
    }
    // The closure holds m by reference and reads it on each call. The words describe the role at
    // that traced frame, and the role must outlive the closure; the fixture's actor does.
    std::function<std::string()> WordsOf(const ManRole& m) {
        return [&m] {
            char s[160];
            // After the base words come: sh, the target's shown cursor; fl, gActionFlags in hex;
            // ap, actPhase; ec, effectCounter; ft, fadeTint; so, slideOffset.
            std::snprintf(s, sizeof s, " sh%u fl%x ap%u ec%d ft%d so%d", unsigned(Target().shownCursor),
                          unsigned(gActionFlags), unsigned(m.actPhase), int(m.effectCounter), int(m.fadeTint),
                          int(m.slideOffset));
            // The base words come first, so each line reads its drawn items, then the base fields,
            // then these six.
            return Words(m) + s;
        };
    }
};

// Code 4 with five acts: plain, hitting with and without the action's follow-up, the act's own
// follow-up, and the raising act. A hit only ever moves the target's shown cursor.
TEST_F(MemberMagicPins, Code4PlaysOnTheTargetWithItsFollowUps) {
    // Each case readies the performer afresh but keeps the target. The sh column runs 0, 1, 2, 3
    // across the cases instead of restarting.
    const auto code4 = [this](int act, uint16_t followUp) {
        ManRole& m = Performer(act);
        m.action.followUp = followUp;
        // One trace line per call, prefixed by the call's return. The last line is the call that
        // returned 1.
        return Trace([&m] { return m.RunCode4Act(&Target()); }, WordsOf(m));
    };
    // Four calls over four frames. Sound 77 plays on the first; the target's cursor stays 0.
    ExpectTrace(code4(kPlain, 0), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph1 fr2 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr3 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph0 fr0 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
                });
    // The hit on the second frame moves the target's cursor from 0 to 1, with nothing else drawn.
    ExpectTrace(code4(kHitting, 0), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph1 fr2 ct0 h1 a1 sh1 fl0 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr3 ct0 h1 a1 sh1 fl0 ap0 ec0 ft0 so0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph0 fr0 ct0 h1 a1 sh1 fl0 ap0 ec0 ft0 so0",
                });
    // The action's follow-up starts on the hit and plays on the target.
    ExpectTrace(code4(kHitting, kEffect), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr1 ct0 h0 a1 sh1 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d6001.0@95,290/1/0 | ph3 fr2 ct0 h1 a1 sh2 fl0 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 d6001.1@95,290/1/0 s88.7.-48 | ph3 fr3 ct0 h1 a1 sh2 fl0 ap0 ec0 ft0 so0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d6001.0@95,290/1/0 | ph0 fr0 ct0 h1 a1 sh2 fl0 ap0 ec0 ft0 so0",
                });
    // The act's own follow-up plays over the member.
    ExpectTrace(code4(kFollowing, 0), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 d6001.0@495,290/1/0 | ph1 fr1 ct0 h0 a1 sh2 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d6001.1@495,290/1/0 s88.7.48 | ph1 fr2 ct0 h1 a1 sh3 fl0 ap0 ec0 ft0 so0",
        "1: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 d6001.0@495,290/1/0 | ph0 fr0 ct0 h1 a1 sh3 fl0 ap0 ec0 ft0 so0",
                });
    // The 0x408 events raise no draw and leave the flags at 0. Code 4 ends on the fourth call just
    // as the plain act does.
    ExpectTrace(code4(kRaising, 0), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr1 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph1 fr2 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr3 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph0 fr0 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so0",
                });
}

// Code 500 waits on kActionOver only after an act raises its effect. A plain act ends with its
// frames.
TEST_F(MemberMagicPins, Code500WaitsForTheEffectItRaised) {
    const auto code500 = [this](int act) {
        ManRole& m = Performer(act);
        // Cleared per case because code 500 leaves kActionOver set once its wait ends (fl8001 on
        // the last line).
        gActionFlags = 0;
        // Copied into the mutable lambda, so each Trace gets its own counter starting at 0.
        int calls = 0;
        return Trace(
            [&m, calls]() mutable {
                // The battle ends a raised effect on the sixth frame.
                if (++calls == 6) gActionFlags |= kActionOver;
                // On the sixth call the flag is set before the performer runs, so that call
                // already sees the battle's end.
                return m.RunCode500Act(&Target());
            },
            WordsOf(m));
    };
    // With nothing raised, code 500 behaves as code 4 does: four frames, sound 77, done on the
    // fourth call.
    ExpectTrace(code500(kPlain), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph1 fr2 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr3 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph0 fr0 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
                });
    // The raise on the second frame sets 0x8000. The fifth call has nothing left to draw and keeps
    // waiting. The sixth sees kActionOver (fl8001) and returns 1.
    ExpectTrace(code500(kRaising), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph9 fr2 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph9 fr3 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | phd fr4 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "0: | phd fr5 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "1: | ph0 fr0 ct0 h0 a1 sh0 fl8001 ap0 ec0 ft0 so0",
                });
    // Waiting from the first frame (fl8000). The act's own follow-up draws over the member for
    // three frames, then the wait runs on until the sixth call.
    ExpectTrace(code500(kWaiting), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 d6001.0@495,290/1/0 | ph9 fr1 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 d6001.1@495,290/1/0 s88.7.48 | ph9 fr2 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 d6001.0@495,290/1/0 | ph9 fr3 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph9 fr4 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | phd fr5 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "1: | ph0 fr0 ct0 h0 a1 sh0 fl8001 ap0 ec0 ft0 so0",
                });
}

// Code 406 plays the act alone, or, once the effect is raised, fades the member out, gathers the
// effect over the member, strikes the target and fades back.
TEST_F(MemberMagicPins, Code406FadesGathersStrikesAndComesBack) {
    const auto code406 = [this](int act) {
        ManRole& m = Performer(act);
        // A fresh performer per case; the target's cursor is untouched by the plain case.
        return Trace([&m] { return m.RunCode406Act(&Target()); }, WordsOf(m));
    };
    // No effect raised: the act alone.
    ExpectTrace(code406(kPlain), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 s77.7.48 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph1 fr2 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph1 fr3 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph0 fr0 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
                });
    // After the raise, ec climbs by one per frame from -30 to 1 while ft falls from -1 to -30. The
    // effect's tint follows ec less one. At ap 4 the effect moves from over the member
    // (495,290/17) to the target (95,290/1). The hit lands with ap 16384, then 8192, while ft
    // climbs back by 2 from -31 to -1.
    ExpectTrace(code406(kRaising), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d1.1@484,260/17/0 d6001.0@495,290/17/0t-31,-31,-31 | ph1 fr2 ct0 h0 a1 sh0 fl0 ap3 ec-30 ft-1 so0",
        "0: d1.0@484,260/1/0 d1.0@484,260/17/0t-1,-1,-1 d6001.1@495,290/17/0t-30,-30,-30 s88.7.48 | ph1 fr3 ct0 h0 a1 sh0 fl0 ap3 ec-29 ft-2 so0",
        "0: d1.1@484,260/1/0 d6001.0@495,290/17/0t-29,-29,-29 | ph5 fr4 ct0 h0 a1 sh0 fl0 ap3 ec-28 ft-3 so0",
        "0: d6001.0@495,290/17/0t-28,-28,-28 | ph5 fr5 ct0 h0 a1 sh0 fl0 ap3 ec-27 ft-4 so0",
        "0: d6001.1@495,290/17/0t-27,-27,-27 s88.7.48 | ph5 fr6 ct0 h0 a1 sh0 fl0 ap3 ec-26 ft-5 so0",
        "0: d6001.0@495,290/17/0t-26,-26,-26 | ph5 fr7 ct0 h0 a1 sh0 fl0 ap3 ec-25 ft-6 so0",
        "0: d6001.0@495,290/17/0t-25,-25,-25 | ph5 fr8 ct0 h0 a1 sh0 fl0 ap3 ec-24 ft-7 so0",
        "0: d6001.1@495,290/17/0t-24,-24,-24 s88.7.48 | ph5 fr9 ct0 h0 a1 sh0 fl0 ap3 ec-23 ft-8 so0",
        "0: d6001.0@495,290/17/0t-23,-23,-23 | ph5 fr10 ct0 h0 a1 sh0 fl0 ap3 ec-22 ft-9 so0",
        "0: d6001.0@495,290/17/0t-22,-22,-22 | ph5 fr11 ct0 h0 a1 sh0 fl0 ap3 ec-21 ft-10 so0",
        "0: d6001.1@495,290/17/0t-21,-21,-21 s88.7.48 | ph5 fr12 ct0 h0 a1 sh0 fl0 ap3 ec-20 ft-11 so0",
        "0: d6001.0@495,290/17/0t-20,-20,-20 | ph5 fr13 ct0 h0 a1 sh0 fl0 ap3 ec-19 ft-12 so0",
        "0: d6001.0@495,290/17/0t-19,-19,-19 | ph5 fr14 ct0 h0 a1 sh0 fl0 ap3 ec-18 ft-13 so0",
        "0: d6001.1@495,290/17/0t-18,-18,-18 s88.7.48 | ph5 fr15 ct0 h0 a1 sh0 fl0 ap3 ec-17 ft-14 so0",
        "0: d6001.0@495,290/17/0t-17,-17,-17 | ph5 fr16 ct0 h0 a1 sh0 fl0 ap3 ec-16 ft-15 so0",
        "0: d6001.0@495,290/17/0t-16,-16,-16 | ph5 fr17 ct0 h0 a1 sh0 fl0 ap3 ec-15 ft-16 so0",
        "0: d6001.1@495,290/17/0t-15,-15,-15 s88.7.48 | ph5 fr18 ct0 h0 a1 sh0 fl0 ap3 ec-14 ft-17 so0",
        "0: d6001.0@495,290/17/0t-14,-14,-14 | ph5 fr19 ct0 h0 a1 sh0 fl0 ap3 ec-13 ft-18 so0",
        "0: d6001.0@495,290/17/0t-13,-13,-13 | ph5 fr20 ct0 h0 a1 sh0 fl0 ap3 ec-12 ft-19 so0",
        "0: d6001.1@495,290/17/0t-12,-12,-12 s88.7.48 | ph5 fr21 ct0 h0 a1 sh0 fl0 ap3 ec-11 ft-20 so0",
        "0: d6001.0@495,290/17/0t-11,-11,-11 | ph5 fr22 ct0 h0 a1 sh0 fl0 ap3 ec-10 ft-21 so0",
        "0: d6001.0@495,290/17/0t-10,-10,-10 | ph5 fr23 ct0 h0 a1 sh0 fl0 ap3 ec-9 ft-22 so0",
        "0: d6001.1@495,290/17/0t-9,-9,-9 s88.7.48 | ph5 fr24 ct0 h0 a1 sh0 fl0 ap3 ec-8 ft-23 so0",
        "0: d6001.0@495,290/17/0t-8,-8,-8 | ph5 fr25 ct0 h0 a1 sh0 fl0 ap3 ec-7 ft-24 so0",
        "0: d6001.0@495,290/17/0t-7,-7,-7 | ph5 fr26 ct0 h0 a1 sh0 fl0 ap3 ec-6 ft-25 so0",
        "0: d6001.1@495,290/17/0t-6,-6,-6 s88.7.48 | ph5 fr27 ct0 h0 a1 sh0 fl0 ap3 ec-5 ft-26 so0",
        "0: d6001.0@495,290/17/0t-5,-5,-5 | ph5 fr28 ct0 h0 a1 sh0 fl0 ap3 ec-4 ft-27 so0",
        "0: d6001.0@495,290/17/0t-4,-4,-4 | ph5 fr29 ct0 h0 a1 sh0 fl0 ap3 ec-3 ft-28 so0",
        "0: d6001.1@495,290/17/0t-3,-3,-3 s88.7.48 | ph5 fr30 ct0 h0 a1 sh0 fl0 ap3 ec-2 ft-29 so0",
        "0: d6001.0@495,290/17/0t-2,-2,-2 | ph5 fr31 ct0 h0 a1 sh0 fl0 ap3 ec-1 ft-30 so0",
        "0: d6001.0@495,290/17/0t-1,-1,-1 | ph5 fr32 ct0 h0 a1 sh0 fl0 ap2 ec0 ft-30 so0",
        "0: d6001.1@495,290/17/0 s88.7.48 | ph5 fr33 ct0 h0 a1 sh0 fl0 ap2 ec1 ft-30 so0",
        "0: d6001.0@495,290/17/0t1,1,1 | ph5 fr34 ct0 h0 a1 sh0 fl0 ap4 ec0 ft0 so0",
        "0: d6001.0@95,290/1/0 | ph5 fr35 ct0 h0 a1 sh0 fl0 ap4 ec0 ft0 so0",
        "0: d6001.1@95,290/1/0 s88.7.-48 | ph5 fr36 ct0 h0 a1 sh0 fl0 ap4 ec0 ft0 so0",
        "0: d6001.0@95,290/1/0 | ph5 fr37 ct0 h1 a1 sh1 fl0 ap16384 ec0 ft-31 so0",
        "0: d6001.0@95,290/1/0 | ph5 fr38 ct0 h1 a1 sh1 fl0 ap16384 ec0 ft-31 so0",
        "0: d6001.1@95,290/1/0 s88.7.-48 | ph5 fr39 ct0 h1 a1 sh1 fl0 ap16384 ec0 ft-31 so0",
        "0: d6001.0@95,290/1/0 | ph5 fr40 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-31 so0",
        "0: | ph5 fr41 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-29 so0",
        "0: | ph5 fr42 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-27 so0",
        "0: | ph5 fr43 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-25 so0",
        "0: | ph5 fr44 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-23 so0",
        "0: | ph5 fr45 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-21 so0",
        "0: | ph5 fr46 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-19 so0",
        "0: | ph5 fr47 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-17 so0",
        "0: | ph5 fr48 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-15 so0",
        "0: | ph5 fr49 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-13 so0",
        "0: | ph5 fr50 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-11 so0",
        "0: | ph5 fr51 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-9 so0",
        "0: | ph5 fr52 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-7 so0",
        "0: | ph5 fr53 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-5 so0",
        "0: | ph5 fr54 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-3 so0",
        "0: | ph5 fr55 ct0 h1 a1 sh1 fl0 ap8192 ec0 ft-1 so0",
        "1: | ph0 fr0 ct0 h1 a1 sh1 fl0 ap0 ec0 ft0 so0",
                });
}

// Three stages. The first act raises the effect (fl8000, ap 1) and the next act draws the member
// at 84 for three frames. From 172 it walks back 28 per frame to 480 (172 + 11 x 28), stops at 496
// with ap 3, and the next call returns 1.
TEST_F(MemberMagicPins, Code409PlaysItsThreeStages) {
    ManRole& m = Performer(kStages);
    int calls = 0;
    ExpectTrace(Trace(
                    [&] {
                        // The flag is set on the twelfth call, mid-walk. The walk still runs on to
                        // 496 before the performer ends.
                        if (++calls == 12) gActionFlags |= kActionOver;
                        return m.RunCode409Act(&Target());
                    },
                    WordsOf(m)),
                {
        "0: d1.0@484,260/1/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,260/1/0 | ph9 fr2 ct0 h0 a1 sh0 fl8000 ap0 ec0 ft0 so0",
        "0: d1.0@484,260/1/0 | ph9 fr3 ct0 h0 a1 sh0 fl8000 ap1 ec0 ft0 so0",
        "0: d1.1@84,287/13/0t-6,-6,-6 d1.1@84,260/1/0 | ph9 fr4 ct0 h0 a1 sh0 fl8000 ap1 ec0 ft0 so0",
        "0: d1.0@84,287/13/0t-6,-6,-6 d1.0@84,260/1/0 | ph9 fr5 ct0 h0 a1 sh0 fl8000 ap1 ec0 ft0 so0",
        "0: d1.0@84,287/13/0t-6,-6,-6 d1.0@84,260/1/0 | ph9 fr6 ct0 h0 a1 sh0 fl8000 ap2 ec0 ft0 so0",
        "0: d1.0@172,287/12/0t-6,-6,-6 d1.0@172,260/0/0 | ph9 fr7 ct0 h0 a1 sh0 fl8000 ap2 ec0 ft0 so0",
        "0: d1.1@200,287/12/0t-6,-6,-6 d1.1@200,260/0/0 | ph9 fr8 ct0 h0 a1 sh0 fl8000 ap2 ec0 ft0 so0",
        "0: d1.0@228,287/12/0t-6,-6,-6 d1.0@228,260/0/0 | ph9 fr9 ct0 h0 a1 sh0 fl8000 ap2 ec0 ft0 so0",
        "0: d1.0@256,287/12/0t-6,-6,-6 d1.0@256,260/0/0 | ph9 fr10 ct0 h0 a1 sh0 fl8000 ap2 ec0 ft0 so0",
        "0: d1.0@284,287/12/0t-6,-6,-6 d1.0@284,260/0/0 | ph9 fr11 ct0 h0 a1 sh0 fl8000 ap2 ec0 ft0 so0",
        "0: d1.0@312,287/12/0t-6,-6,-6 d1.0@312,260/0/0 | ph9 fr12 ct0 h0 a1 sh0 fl8001 ap2 ec0 ft0 so0",
        "0: d1.0@340,287/12/0t-6,-6,-6 d1.0@340,260/0/0 | ph9 fr13 ct0 h0 a1 sh0 fl8001 ap2 ec0 ft0 so0",
        "0: d1.0@368,287/12/0t-6,-6,-6 d1.0@368,260/0/0 | ph9 fr14 ct0 h0 a1 sh0 fl8001 ap2 ec0 ft0 so0",
        "0: d1.0@396,287/12/0t-6,-6,-6 d1.0@396,260/0/0 | ph9 fr15 ct0 h0 a1 sh0 fl8001 ap2 ec0 ft0 so0",
        "0: d1.0@424,287/12/0t-6,-6,-6 d1.0@424,260/0/0 | ph9 fr16 ct0 h0 a1 sh0 fl8001 ap2 ec0 ft0 so0",
        "0: d1.0@452,287/12/0t-6,-6,-6 d1.0@452,260/0/0 | ph9 fr17 ct0 h0 a1 sh0 fl8001 ap2 ec0 ft0 so0",
        "0: d1.0@480,287/12/0t-6,-6,-6 d1.0@480,260/0/0 | ph9 fr18 ct0 h0 a1 sh0 fl8001 ap2 ec0 ft0 so0",
        "0: d1.0@496,287/12/0t-6,-6,-6 d1.0@496,260/0/0 | ph9 fr19 ct0 h0 a1 sh0 fl8001 ap3 ec0 ft0 so0",
        "1: | ph0 fr0 ct0 h0 a1 sh0 fl8001 ap0 ec0 ft0 so0",
                });
}

// Command 13 flies the effect from the member to the target, command 14 from the target back. Both
// use the kRefine acts, and the member's body is not drawn.
TEST_F(MemberMagicPins, TheRefiningFlightsGoThereAndBack) {
    const auto flight = [this](bool back) {
        ManRole& m = Performer(kPlain);
        const auto words = WordsOf(m);
        // back is captured by value, so each Trace keeps the direction it was built with.
        return Trace([&m, back] { return back ? m.RunCommand14Act(&Target()) : m.RunCommand13Act(&Target()); },
                     [&m, words] {
                         // Appends the flight's own point; it reads 0,0 once the flight has ended.
                         return words() + " at" + std::to_string(m.flight.x) + "," + std::to_string(m.flight.y);
                     });
    };
    // The flight's x falls by 16, 24, 32 and so on, 8 more each frame: 492, 476, 452 ... 140. Each
    // draw sits 5,10 before the flight point, and the last call draws at the target, 95,290.
    ExpectTrace(flight(false), {
        "0: d6001.0@487,290/1/0 | ph1 fr1 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at492,300",
        "0: d6001.1@471,290/1/0 s88.7.48 | ph1 fr2 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at476,300",
        "0: d6001.0@447,290/1/0 | ph1 fr3 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at452,300",
        "0: d6001.0@415,290/1/0 | ph1 fr4 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at420,300",
        "0: d6001.0@375,290/1/0 | ph1 fr5 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at380,300",
        "0: d6001.0@327,290/1/0 | ph1 fr6 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at332,300",
        "0: d6001.0@271,290/1/0 | ph1 fr7 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at276,300",
        "0: d6001.0@207,290/1/0 | ph1 fr8 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at212,300",
        "0: d6001.0@135,290/1/0 | ph1 fr9 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at140,300",
        "1: d6001.0@95,290/1/0 | ph0 fr0 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at0,0",
                });
    // The mirror of the outward flight: x rises by 16, 24, 32 ... from 108 to 460. The last call
    // draws over the member at 495,290.
    ExpectTrace(flight(true), {
        "0: d6001.0@103,290/1/0 | ph1 fr1 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at108,300",
        "0: d6001.1@119,290/1/0 s88.7.-48 | ph1 fr2 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at124,300",
        "0: d6001.0@143,290/1/0 | ph1 fr3 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at148,300",
        "0: d6001.0@175,290/1/0 | ph1 fr4 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at180,300",
        "0: d6001.0@215,290/1/0 | ph1 fr5 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at220,300",
        "0: d6001.0@263,290/1/0 | ph1 fr6 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at268,300",
        "0: d6001.0@319,290/1/0 | ph1 fr7 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at324,300",
        "0: d6001.0@383,290/1/0 | ph1 fr8 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at388,300",
        "0: d6001.0@455,290/1/0 | ph1 fr9 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at460,300",
        "1: d6001.0@495,290/1/0 | ph0 fr0 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0 at0,0",
                });
}

// Skill 33 plays the member's act, then flies the effect out to the target and back, and ends with
// sound 276 on its last call.
TEST_F(MemberMagicPins, Skill33FliesToTheTargetAndBack) {
    ManRole& m = Performer(kPlain);
    // kThrowAct is not registered in SetUp, so it is given a four-frame script here.
    Acts({{kThrowAct, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 1 ED PA 0 ED PA 1 O2"}});
    // The outward flight moves 28 per frame from 457 to 93, then stops at 85. One frame draws
    // nothing. The return moves 32 per frame from 117 to 469 and stops at 485.
    ExpectTrace(Trace([&] { return m.RunSkill33Act(&Target(), 0); }, WordsOf(m)), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@457,290/1/0 | ph3 fr2 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 d6001.1@429,290/1/0 s88.7.48 | ph3 fr3 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@401,290/1/0 | ph7 fr4 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@373,290/1/0 | ph7 fr5 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@345,290/1/0 | ph7 fr6 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@317,290/1/0 | ph7 fr7 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@289,290/1/0 | ph7 fr8 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@261,290/1/0 | ph7 fr9 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@233,290/1/0 | ph7 fr10 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@205,290/1/0 | ph7 fr11 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@177,290/1/0 | ph7 fr12 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@149,290/1/0 | ph7 fr13 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@121,290/1/0 | ph7 fr14 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@93,290/1/0 | ph7 fr15 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@85,290/1/0 | ph7 fr16 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: | ph207 fr17 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@117,290/1/0 | ph207 fr18 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.1@149,290/1/0 s88.7.-48 | ph207 fr19 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@181,290/1/0 | ph207 fr20 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@213,290/1/0 | ph207 fr21 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@245,290/1/0 | ph207 fr22 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@277,290/1/0 | ph207 fr23 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@309,290/1/0 | ph207 fr24 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@341,290/1/0 | ph207 fr25 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@373,290/1/0 | ph207 fr26 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@405,290/1/0 | ph207 fr27 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@437,290/1/0 | ph207 fr28 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@469,290/1/0 | ph207 fr29 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@485,290/1/0 | ph207 fr30 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "1: s276.7.0 | ph0 fr0 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
                });
}

// The dash slides the member toward the target leaving tinted copies, strikes three times, then
// slides back. The whole dash counts as one plain attack.
TEST_F(MemberMagicPins, TheDashSlidesStrikesAndComesBack) {
    const auto dash = [this](uint32_t facing) {
        ManRole& m = DashPerformer(facing);
        const auto words = WordsOf(m);
        // Appends gManBattle.plainAttacks. It rises from 0 to 1 only on the final call.
        return Trace([&m] { return m.RunCode400Act(&Target(), 0); },
                     [words] { return words() + " pa" + std::to_string(gManBattle.plainAttacks); });
    };
    // so rises by 10 per frame to 150 while the sliding copies move left from 484 to 344. The
    // strike at 334 lands three hits (sh 1 to 3), each playing kEffect on the target. so then
    // falls back by 10 per frame to 0.
    ExpectTrace(dash(0), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@484,260/21/8 d1.1@484,260/17/0t10,0,0 | ph21 fr2 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so10 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@474,260/21/8 d1.1@474,260/17/0t10,0,0 | ph21 fr3 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so20 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@464,260/21/8 d1.1@464,260/17/0t10,0,0 | ph21 fr4 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so30 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@454,260/21/8 d1.1@454,260/17/0t10,0,0 | ph21 fr5 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so40 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@444,260/21/8 d1.1@444,260/17/0t10,0,0 | ph21 fr6 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so50 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@434,260/21/8 d1.1@434,260/17/0t10,0,0 | ph21 fr7 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so60 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@424,260/21/8 d1.1@424,260/17/0t10,0,0 | ph21 fr8 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so70 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@414,260/21/8 d1.1@414,260/17/0t10,0,0 | ph21 fr9 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so80 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@404,260/21/8 d1.1@404,260/17/0t10,0,0 | ph21 fr10 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so90 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@394,260/21/8 d1.1@394,260/17/0t10,0,0 | ph21 fr11 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so100 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@384,260/21/8 d1.1@384,260/17/0t10,0,0 | ph21 fr12 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so110 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@374,260/21/8 d1.1@374,260/17/0t10,0,0 | ph21 fr13 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so120 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@364,260/21/8 d1.1@364,260/17/0t10,0,0 | ph21 fr14 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so130 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@354,260/21/8 d1.1@354,260/17/0t10,0,0 | ph21 fr15 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so140 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.1@344,260/21/8 d1.1@344,260/17/0t10,0,0 | ph41 fr16 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so150 pa0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 d1.1@334,260/1/0 d6001.0@95,290/1/0 | ph8041 fr17 ct0 h1 a1 sh1 fl0 ap0 ec0 ft0 so150 pa0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d1.0@334,260/1/0 d6001.0@95,290/1/0 d6001.1@95,290/1/0 s88.7.-48 | ph8045 fr18 ct0 h2 a1 sh2 fl0 ap0 ec0 ft0 so150 pa0",
        "0: d1.1@334,260/1/0 d6001.1@95,290/1/0 d6001.0@95,290/1/0 s88.7.-48 | ph8085 fr19 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so140 pa0",
        "0: d6001.0@95,290/1/0 | ph8085 fr20 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so130 pa0",
        "0: | ph8085 fr21 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so120 pa0",
        "0: | ph8085 fr22 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so110 pa0",
        "0: | ph8085 fr23 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so100 pa0",
        "0: | ph8085 fr24 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so90 pa0",
        "0: | ph8085 fr25 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so80 pa0",
        "0: | ph8085 fr26 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so70 pa0",
        "0: | ph8085 fr27 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so60 pa0",
        "0: | ph8085 fr28 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so50 pa0",
        "0: | ph8085 fr29 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so40 pa0",
        "0: | ph8085 fr30 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so30 pa0",
        "0: | ph8085 fr31 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so20 pa0",
        "0: | ph8085 fr32 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so10 pa0",
        "1: | ph0 fr0 ct0 h3 a1 sh3 fl0 ap0 ec0 ft0 so0 pa1",
                });
    // The mirror image: offsets from -10 to -150, copies from 496 to 636, strike at 646, and draw
    // flags one lower. The target's cursor carries on from 3 to 6, so re-placing the enemy leaves
    // it as it was.
    ExpectTrace(dash(1), {
        "0: d1.0@496,287/12/0t-6,-6,-6 d1.0@496,260/4/0 | ph1 fr1 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so0 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@496,260/20/8 d1.1@496,260/16/0t10,0,0 | ph21 fr2 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-10 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@506,260/20/8 d1.1@506,260/16/0t10,0,0 | ph21 fr3 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-20 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@516,260/20/8 d1.1@516,260/16/0t10,0,0 | ph21 fr4 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-30 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@526,260/20/8 d1.1@526,260/16/0t10,0,0 | ph21 fr5 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-40 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@536,260/20/8 d1.1@536,260/16/0t10,0,0 | ph21 fr6 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-50 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@546,260/20/8 d1.1@546,260/16/0t10,0,0 | ph21 fr7 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-60 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@556,260/20/8 d1.1@556,260/16/0t10,0,0 | ph21 fr8 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-70 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@566,260/20/8 d1.1@566,260/16/0t10,0,0 | ph21 fr9 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-80 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@576,260/20/8 d1.1@576,260/16/0t10,0,0 | ph21 fr10 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-90 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@586,260/20/8 d1.1@586,260/16/0t10,0,0 | ph21 fr11 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-100 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@596,260/20/8 d1.1@596,260/16/0t10,0,0 | ph21 fr12 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-110 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@606,260/20/8 d1.1@606,260/16/0t10,0,0 | ph21 fr13 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-120 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@616,260/20/8 d1.1@616,260/16/0t10,0,0 | ph21 fr14 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-130 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@626,260/20/8 d1.1@626,260/16/0t10,0,0 | ph21 fr15 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-140 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.1@636,260/20/8 d1.1@636,260/16/0t10,0,0 | ph41 fr16 ct0 h0 a1 sh3 fl0 ap0 ec0 ft0 so-150 pa0",
        "0: d1.0@496,287/12/0t-6,-6,-6 d1.0@496,260/4/0 d1.1@646,260/0/0 d6001.0@95,290/0/0 | ph8041 fr17 ct0 h1 a1 sh4 fl0 ap0 ec0 ft0 so-150 pa0",
        "0: d1.1@496,287/12/0t-6,-6,-6 d1.1@496,260/4/0 d1.0@646,260/0/0 d6001.0@95,290/0/0 d6001.1@95,290/0/0 s88.7.-48 | ph8045 fr18 ct0 h2 a1 sh5 fl0 ap0 ec0 ft0 so-150 pa0",
        "0: d1.1@646,260/0/0 d6001.1@95,290/0/0 d6001.0@95,290/0/0 s88.7.-48 | ph8085 fr19 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-140 pa0",
        "0: d6001.0@95,290/0/0 | ph8085 fr20 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-130 pa0",
        "0: | ph8085 fr21 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-120 pa0",
        "0: | ph8085 fr22 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-110 pa0",
        "0: | ph8085 fr23 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-100 pa0",
        "0: | ph8085 fr24 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-90 pa0",
        "0: | ph8085 fr25 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-80 pa0",
        "0: | ph8085 fr26 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-70 pa0",
        "0: | ph8085 fr27 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-60 pa0",
        "0: | ph8085 fr28 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-50 pa0",
        "0: | ph8085 fr29 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-40 pa0",
        "0: | ph8085 fr30 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-30 pa0",
        "0: | ph8085 fr31 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-20 pa0",
        "0: | ph8085 fr32 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so-10 pa0",
        "1: | ph0 fr0 ct0 h3 a1 sh6 fl0 ap0 ec0 ft0 so0 pa1",
                });
}

// Eight shots leave a ring around the member, one every third frame with sound 62. Each curves
// onto the target, and its landing moves the target's cursor.
TEST_F(MemberMagicPins, TheVolleyShootsEightFromTheRing) {
    // The hitting act's second frame starts the volley.
    ManRole& m = Performer(kHitting);
    // The shots are this follow-up; without one nothing is shot (see the last case of the edge
    // test).
    m.action.followUp = kEffect;
    // n shows actEffectsAdded: one more each time sound 62 plays, eight in all, back to 0 on the
    // final call. sh reaches 8 as the last shot lands.
    ExpectTrace(Trace([&] { return m.RunCode402Act(&Target()); },
                      [&] { return WordsOf(m)() + " n" + std::to_string(m.actEffectsAdded); }, 120),
                {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d6001.0@484,190/1/0 s62.7.0 | ph201 fr2 ct1 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n1",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 d6001.1@482,190/1/0 s88.7.48 | ph201 fr3 ct2 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n1",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d6001.0@478,191/1/0 | ph205 fr4 ct3 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n1",
        "0: d6001.0@470,192/1/0 d6001.0@484,390/1/0 s62.7.0 | ph205 fr5 ct4 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n2",
        "0: d6001.0@454,195/1/0 d6001.1@482,389/1/0 s88.7.48 | ph205 fr6 ct5 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n2",
        "0: d6001.0@422,199/1/0 d6001.0@478,388/1/0 | ph205 fr7 ct6 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n2",
        "0: d6001.0@358,209/1/0 d6001.0@470,385/1/0 d6001.0@364,290/1/0 s62.7.0 | ph205 fr8 ct7 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n3",
        "0: d6001.0@246,226/1/0 d6001.0@454,379/1/0 d6001.1@362,290/1/0 s88.7.48 | ph205 fr9 ct8 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n3",
        "0: d6001.0@86,250/1/0 d6001.0@422,368/1/0 d6001.0@358,289/1/0 | ph205 fr10 ct9 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 n3",
        "0: d6001.0@85,250/1/0 d6001.0@358,346/1/0 d6001.0@350,288/1/0 d6001.0@604,290/1/0 s62.7.0 | ph205 fr11 ct10 h0 a1 sh1 fl0 ap0 ec0 ft0 so0 n4",
        "0: d6001.0@246,306/1/0 d6001.0@334,286/1/0 d6001.1@602,290/1/0 s88.7.48 | ph205 fr12 ct11 h0 a1 sh1 fl0 ap0 ec0 ft0 so0 n4",
        "0: d6001.0@86,250/1/0 d6001.0@302,281/1/0 d6001.0@598,289/1/0 | ph205 fr13 ct12 h0 a1 sh1 fl0 ap0 ec0 ft0 so0 n4",
        "0: d6001.0@85,250/1/0 d6001.0@238,272/1/0 d6001.0@590,289/1/0 d6001.0@414,240/1/0 s62.7.0 | ph205 fr14 ct13 h0 a1 sh2 fl0 ap0 ec0 ft0 so0 n5",
        "0: d6001.0@126,256/1/0 d6001.0@574,288/1/0 d6001.1@412,240/1/0 s88.7.48 | ph205 fr15 ct14 h0 a1 sh2 fl0 ap0 ec0 ft0 so0 n5",
        "0: d6001.0@85,250/1/0 d6001.0@542,285/1/0 d6001.0@408,240/1/0 | ph205 fr16 ct15 h0 a1 sh3 fl0 ap0 ec0 ft0 so0 n5",
        "0: d6001.0@478,280/1/0 d6001.0@400,240/1/0 d6001.0@554,240/1/0 s62.7.0 | ph205 fr17 ct16 h0 a1 sh3 fl0 ap0 ec0 ft0 so0 n6",
        "0: d6001.0@366,272/1/0 d6001.0@384,241/1/0 d6001.1@552,240/1/0 s88.7.48 | ph205 fr18 ct17 h0 a1 sh3 fl0 ap0 ec0 ft0 so0 n6",
        "0: d6001.0@206,259/1/0 d6001.0@352,242/1/0 d6001.0@548,240/1/0 | ph205 fr19 ct18 h0 a1 sh3 fl0 ap0 ec0 ft0 so0 n6",
        "0: d6001.0@85,250/1/0 d6001.0@288,244/1/0 d6001.0@540,240/1/0 d6001.0@414,340/1/0 s62.7.0 | ph205 fr20 ct19 h0 a1 sh4 fl0 ap0 ec0 ft0 so0 n7",
        "0: d6001.0@176,247/1/0 d6001.0@524,241/1/0 d6001.1@412,339/1/0 s88.7.48 | ph205 fr21 ct20 h0 a1 sh4 fl0 ap0 ec0 ft0 so0 n7",
        "0: d6001.0@85,250/1/0 d6001.0@492,241/1/0 d6001.0@408,338/1/0 | ph205 fr22 ct21 h0 a1 sh5 fl0 ap0 ec0 ft0 so0 n7",
        "0: d6001.0@428,243/1/0 d6001.0@400,336/1/0 d6001.0@554,340/1/0 s62.7.0 | ph205 fr23 ct22 h0 a1 sh5 fl0 ap0 ec0 ft0 so0 n8",
        "0: d6001.0@316,245/1/0 d6001.0@384,332/1/0 d6001.1@552,339/1/0 s88.7.48 | ph205 fr24 ct22 h0 a1 sh5 fl0 ap0 ec0 ft0 so0 n8",
        "0: d6001.0@156,248/1/0 d6001.0@352,323/1/0 d6001.0@548,339/1/0 | ph205 fr25 ct22 h0 a1 sh5 fl0 ap0 ec0 ft0 so0 n8",
        "0: d6001.0@85,250/1/0 d6001.0@288,305/1/0 d6001.0@540,337/1/0 | ph205 fr26 ct22 h0 a1 sh6 fl0 ap0 ec0 ft0 so0 n8",
        "0: d6001.0@176,275/1/0 d6001.0@524,334/1/0 | ph205 fr27 ct22 h0 a1 sh6 fl0 ap0 ec0 ft0 so0 n8",
        "0: d6001.0@85,250/1/0 d6001.0@492,328/1/0 | ph205 fr28 ct22 h0 a1 sh7 fl0 ap0 ec0 ft0 so0 n8",
        "0: d6001.0@428,316/1/0 | ph205 fr29 ct22 h0 a1 sh7 fl0 ap0 ec0 ft0 so0 n8",
        "0: d6001.0@316,294/1/0 | ph205 fr30 ct22 h0 a1 sh7 fl0 ap0 ec0 ft0 so0 n8",
        "0: d6001.0@156,264/1/0 | ph205 fr31 ct22 h0 a1 sh7 fl0 ap0 ec0 ft0 so0 n8",
        "0: d6001.0@85,250/1/0 | ph205 fr32 ct22 h0 a1 sh8 fl0 ap0 ec0 ft0 so0 n8",
        "1: | ph0 fr0 ct0 h0 a1 sh8 fl0 ap0 ec0 ft0 so0 n0",
                });
}

// The drain hits on the act's hit, or, with a follow-up, on the follow-up's own hit. Either way
// the member's shown cursor moves by two per hit.
TEST_F(MemberMagicPins, TheDrainLandsWithItsFollowUpOrAtOnce) {
    const auto drain = [this](uint16_t follow) {
        ManRole& m = Performer(kHitting);
        m.action.followUp = follow;
        const auto words = WordsOf(m);
        // me is the member's shown cursor. The drain adds two shown numbers to it per hit (life
        // and stamina, checked in the next test).
        return Trace([&m] { return m.RunCode405Act(&Target()); },
                     [&m, words] { return words() + " me" + std::to_string(m.shownCursor); });
    };
    // No follow-up: the act's hit on the second frame moves the target's cursor by 1 and the
    // member's by 2.
    ExpectTrace(drain(0), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 me0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph13 fr2 ct0 h1 a1 sh1 fl0 ap0 ec0 ft0 so0 me2",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph13 fr3 ct0 h1 a1 sh1 fl0 ap0 ec0 ft0 so0 me2",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 | ph0 fr0 ct0 h1 a1 sh1 fl0 ap0 ec0 ft0 so0 me2",
                });
    // With kEffect the hit waits for the effect's own hit on the third frame. The member's cursor
    // carries on from 2 to 4.
    ExpectTrace(drain(kEffect), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 | ph1 fr1 ct0 h0 a1 sh1 fl0 ap0 ec0 ft0 so0 me2",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@95,290/1/0 | ph3 fr2 ct0 h0 a1 sh1 fl0 ap0 ec0 ft0 so0 me2",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/1/0 d6001.1@95,290/1/0 s88.7.-48 | ph13 fr3 ct0 h1 a1 sh2 fl0 ap0 ec0 ft0 so0 me4",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/1/0 d6001.0@95,290/1/0 | ph0 fr0 ct0 h1 a1 sh2 fl0 ap0 ec0 ft0 so0 me4",
                });
}

// The drain's numbers: the damage on the target (counted in the running
// total), and on the member the life it takes back (at once) and the
// stamina (8 frames later), both regained.
TEST_F(MemberMagicPins, TheDrainShowsAndRegainsWhatItTakes) {
    // No follow-up, so the act's own hit drains at once.
    ManRole& m = Performer(kHitting);
    m.action.followUp = 0;
    // Life, spirit and stamina start apart so each check below tells which gauge moved.
    m.baseStats->gauge[0] = 100;
    m.baseStats->gauge[1] = 50;
    m.baseStats->gauge[2] = 10;
    // The cursors carry over between tests, so they are reset; the checks index shown[0] and
    // shown[1].
    m.shownCursor = 0;
    Target().shownCursor = 0;
    // A fresh accumulator with a high cap, so the running total equals this one hit's damage.
    ResetAccumulator();
    SetAccumulatorCap(100000);
    // Counting from 1 makes calls the number of the call that returned nonzero: 4 here, as in the
    // drain's four-line trace.
    int calls = 1;
    while (calls < 20 && m.RunCode405Act(&Target()) == 0) ++calls;
    // The loop's limit of 20 only stops a drain that never ends.
    EXPECT_EQ(calls, 4);
    ASSERT_EQ(Target().shownCursor, 1);
    const int damage = Target().shown[0].Amount();
    // A damage of 100 means the life check below expects 200, under the cap of 500.
    EXPECT_EQ(damage, 100);
    EXPECT_EQ(gAccumTotal, damage);
    // Two numbers on the member: the life taken back at once and the stamina shown 8 frames later.
    ASSERT_EQ(m.shownCursor, 2);
    EXPECT_EQ(m.shown[0].sprite, resolve::kDigitsHeal);
    EXPECT_EQ(m.shown[0].Amount(), damage);
    EXPECT_EQ(m.shown[0].delay, 0);
    EXPECT_EQ(m.shown[1].sprite, resolve::kDigitsStamina);
    EXPECT_EQ(m.shown[1].delay, 8);
    // Life gains the damage but not past 500: min(100 + 100, 500) = 200.
    EXPECT_EQ(m.baseStats->gauge[0], std::min(100 + damage, 500));
    // Stamina gains exactly what its shown number says.
    EXPECT_EQ(m.baseStats->gauge[2], 10 + m.shown[1].Amount());
    EXPECT_EQ(m.baseStats->gauge[1], 50);  // the spirit is not touched
    EXPECT_EQ(m.performHits, 1);
    // Leaves the accumulator empty for later tests.
    ResetAccumulator();
}

// Without a target the flight goes nowhere: it starts and ends at the member.
// The volley of an action aimed at no point (flag 0x2) shoots at the
// screen's edge.
TEST_F(MemberMagicPins, TheFlightWithoutATargetAndTheVolleyAtTheEdge) {
    {
        // With a null target the flight ends on its first call, drawn over the member at 495,290.
        ManRole& m = Performer(kPlain);
        ExpectTrace(Trace([&] { return m.RunCommand13Act(nullptr); }, WordsOf(m)), {
        "1: d6001.0@495,290/1/0 | ph0 fr0 ct0 h0 a0 sh0 fl0 ap0 ec0 ft0 so0",
                });
    }
    {
        // The same volley as above, but with flag 0x2 on the action.
        ManRole& m = Performer(kHitting);
        m.action.followUp = kEffect;
        // Where the aimed shots stop at 85,250, these run out to -15,-10, and their paths bend
        // upward instead.
        m.action.flags |= 0x2;
        // Until the shots land, ring positions, sounds and counts match the aimed volley: shots
        // every third frame, eight landings.
        ExpectTrace(Trace([&] { return m.RunCode402Act(&Target()); }, WordsOf(m), 120), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d6001.0@484,190/1/0 s62.7.0 | ph201 fr2 ct1 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 d6001.1@482,189/1/0 s88.7.48 | ph201 fr3 ct2 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 d6001.0@478,187/1/0 | ph205 fr4 ct3 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@470,184/1/0 d6001.0@484,389/1/0 s62.7.0 | ph205 fr5 ct4 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@454,178/1/0 d6001.1@482,388/1/0 s88.7.48 | ph205 fr6 ct5 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@422,165/1/0 d6001.0@478,384/1/0 | ph205 fr7 ct6 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@358,139/1/0 d6001.0@470,378/1/0 d6001.0@364,289/1/0 s62.7.0 | ph205 fr8 ct7 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@246,94/1/0 d6001.0@454,365/1/0 d6001.1@362,288/1/0 s88.7.48 | ph205 fr9 ct8 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@86,30/1/0 d6001.0@422,340/1/0 d6001.0@358,284/1/0 | ph205 fr10 ct9 h0 a1 sh0 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@-15,-10/1/0 d6001.0@358,288/1/0 d6001.0@350,278/1/0 d6001.0@604,290/1/0 s62.7.0 | ph205 fr11 ct10 h0 a1 sh1 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@246,199/1/0 d6001.0@334,266/1/0 d6001.1@602,289/1/0 s88.7.48 | ph205 fr12 ct11 h0 a1 sh1 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@86,71/1/0 d6001.0@302,240/1/0 d6001.0@598,287/1/0 | ph205 fr13 ct12 h0 a1 sh1 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@-15,-10/1/0 d6001.0@238,190/1/0 d6001.0@590,283/1/0 d6001.0@414,239/1/0 s62.7.0 | ph205 fr14 ct13 h0 a1 sh2 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@126,101/1/0 d6001.0@574,275/1/0 d6001.1@412,238/1/0 s88.7.48 | ph205 fr15 ct14 h0 a1 sh2 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@-15,-10/1/0 d6001.0@542,260/1/0 d6001.0@408,236/1/0 | ph205 fr16 ct15 h0 a1 sh3 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@478,229/1/0 d6001.0@400,231/1/0 d6001.0@554,240/1/0 s62.7.0 | ph205 fr17 ct16 h0 a1 sh3 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@366,174/1/0 d6001.0@384,222/1/0 d6001.1@552,239/1/0 s88.7.48 | ph205 fr18 ct17 h0 a1 sh3 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@206,97/1/0 d6001.0@352,203/1/0 d6001.0@548,237/1/0 | ph205 fr19 ct18 h0 a1 sh3 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@-2,-4/1/0 d6001.0@288,166/1/0 d6001.0@540,233/1/0 d6001.0@414,339/1/0 s62.7.0 | ph205 fr20 ct19 h0 a1 sh3 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@-15,-10/1/0 d6001.0@176,101/1/0 d6001.0@524,226/1/0 d6001.1@412,338/1/0 s88.7.48 | ph205 fr21 ct20 h0 a1 sh4 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@16,8/1/0 d6001.0@492,212/1/0 d6001.0@408,334/1/0 | ph205 fr22 ct21 h0 a1 sh4 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@-15,-10/1/0 d6001.0@428,184/1/0 d6001.0@400,328/1/0 d6001.0@554,339/1/0 s62.7.0 | ph205 fr23 ct22 h0 a1 sh5 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@316,135/1/0 d6001.0@384,315/1/0 d6001.1@552,338/1/0 s88.7.48 | ph205 fr24 ct22 h0 a1 sh5 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@156,65/1/0 d6001.0@352,289/1/0 d6001.0@548,336/1/0 | ph205 fr25 ct22 h0 a1 sh5 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@-15,-10/1/0 d6001.0@288,237/1/0 d6001.0@540,331/1/0 | ph205 fr26 ct22 h0 a1 sh6 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@176,145/1/0 d6001.0@524,321/1/0 | ph205 fr27 ct22 h0 a1 sh6 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@16,15/1/0 d6001.0@492,301/1/0 | ph205 fr28 ct22 h0 a1 sh6 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@-15,-10/1/0 d6001.0@428,262/1/0 | ph205 fr29 ct22 h0 a1 sh7 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@316,193/1/0 | ph205 fr30 ct22 h0 a1 sh7 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@156,95/1/0 | ph205 fr31 ct22 h0 a1 sh7 fl0 ap0 ec0 ft0 so0",
        "0: d6001.0@-15,-10/1/0 | ph205 fr32 ct22 h0 a1 sh8 fl0 ap0 ec0 ft0 so0",
        "1: | ph0 fr0 ct0 h0 a1 sh8 fl0 ap0 ec0 ft0 so0",
                });
    }
    {
        // Without a follow-up act there is nothing to shoot: one sound.
        ManRole& m = Performer(kHitting);
        // With no follow-up the volley has nothing to shoot. Sound 62 plays once and the act ends
        // on its fourth call.
        m.action.followUp = 0;
        // sh stays 8 from the previous case, since nothing lands.
        ExpectTrace(Trace([&] { return m.RunCode402Act(&Target()); }, WordsOf(m), 120), {
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph1 fr1 ct0 h0 a1 sh8 fl0 ap0 ec0 ft0 so0",
        "0: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 s62.7.0 | ph201 fr2 ct1 h0 a1 sh8 fl0 ap0 ec0 ft0 so0",
        "0: d1.0@484,287/13/0t-6,-6,-6 d1.0@484,260/5/0 | ph201 fr3 ct2 h0 a1 sh8 fl0 ap0 ec0 ft0 so0",
        "1: d1.1@484,287/13/0t-6,-6,-6 d1.1@484,260/5/0 | ph0 fr0 ct0 h0 a1 sh8 fl0 ap0 ec0 ft0 so0",
                });
    }
}

// Code 4's events on the frame that raises them: 0x800 makes the view
// follow, 0x40 recentre it (for the party's side); 0x4 marks the target
// hurt; the act's tint starts with 0x8 and 0x400 together.
TEST_F(MemberMagicPins, Code4sEventsMoveTheViewMarkTheTargetAndTint) {
    // Each case runs one three-frame act whose second frame carries these events and checks what
    // that frame changed.
    const struct {
        const char* events;
        int32_t pan;
        uint32_t hurt;
        int tint;
    } cases[] = {{"0", kPanOff, 0, 0},       {"0x800", kPanFollow, 0, 0}, {"0x40", kPanRecentre, 0, 0},
                 {"0x840", kPanRecentre, 0, 0}, {"4", kPanOff, 1, 0},       {"0x408", kPanOff, 0, 1},
                 {"8", kPanOff, 0, 0},       {"0x400", kPanOff, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        // Frame one has no events. Frame two raises c.events. Frame three ends the act.
        const std::string act = std::string("SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT ") + c.events + " ED PA 0 O2";
        // Replaces kPlain's script, so the case's events reach the performer Performer readies
        // next.
        Acts({{kPlain, act.c_str()}});
        ManRole& m = Performer(kPlain);
        // The pan, side and tint are globals. They are reset per case so each check reflects this
        // case alone.
        gPanMode = kPanOff;
        gPanSide = 0;
        gTintFadeBack = 0;
        // Clears the hurt mark so only this case's 0x4 can set it.
        Target().state &= ~kStateHurt;
        // The first frame raises nothing, so the pan is still off after it.
        EXPECT_EQ(m.RunCode4Act(&Target()), 0);
        EXPECT_EQ(gPanMode, kPanOff);
        // The second frame carries the events. 0x840 gives recentre, so 0x40 wins over 0x800.
        EXPECT_EQ(m.RunCode4Act(&Target()), 0);
        EXPECT_EQ(gPanMode, c.pan);
        // Any pan selects side 1; none leaves it at 0.
        EXPECT_EQ(gPanSide, c.pan != kPanOff ? 1 : 0);
        EXPECT_EQ(Target().IsHurtMarked(), c.hurt);
        // Only 0x408 starts the tint. 0x8 alone and 0x400 alone leave it at 0.
        EXPECT_EQ(gTintFadeBack, c.tint);
        // The third call ends the act.
        EXPECT_EQ(m.RunCode4Act(&Target()), 1);
    }
    // Restores the globals for the tests after this one.
    gPanMode = kPanOff;
    gPanSide = 0;
    gTintFadeBack = 0;
}

// Code 409 without its second act goes straight to the strike (one trace);
// the strike stage marks the action (word 20, 0x8). An act that never
// raises the effect ends without waiting for the battle.
TEST_F(MemberMagicPins, Code409WithoutItsSecondActStrikesAtOnce) {
    // Only the first and third stage scripts are given. The first has no AT, so it never raises
    // the effect and the performer never waits on kActionOver.
    Acts({{kStages, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED PA 0 O2"},
          {kStages + 2, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 1 ED PA 0 O2"}});
    ManRole& m = Performer(kStages);
    // The count before the run; the check at the end expects exactly one trace added by this path.
    const size_t traces = HeadlessTraces().size();
    const auto words = WordsOf(m);
    // Appends bit 0x8 of word20. It turns on at the frame where ap goes to 2, the start of the
    // strike.
    ExpectTrace(Trace([&] { return m.RunCode409Act(&Target()); },
                      [&] { return words() + " w" + std::to_string(m.action.word20 & 0x8); }),
                {
        "0: d1.0@484,260/1/0 | ph1 fr1 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 w0",
        "0: d1.1@484,260/1/0 | ph1 fr2 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 w0",
        "0: d1.0@484,260/1/0 | ph1 fr3 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@172,287/12/0t-6,-6,-6 d1.0@172,260/0/0 | ph1 fr4 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.1@200,287/12/0t-6,-6,-6 d1.1@200,260/0/0 | ph1 fr5 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@228,287/12/0t-6,-6,-6 d1.0@228,260/0/0 | ph1 fr6 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@256,287/12/0t-6,-6,-6 d1.0@256,260/0/0 | ph1 fr7 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@284,287/12/0t-6,-6,-6 d1.0@284,260/0/0 | ph1 fr8 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@312,287/12/0t-6,-6,-6 d1.0@312,260/0/0 | ph1 fr9 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@340,287/12/0t-6,-6,-6 d1.0@340,260/0/0 | ph1 fr10 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@368,287/12/0t-6,-6,-6 d1.0@368,260/0/0 | ph1 fr11 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@396,287/12/0t-6,-6,-6 d1.0@396,260/0/0 | ph1 fr12 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@424,287/12/0t-6,-6,-6 d1.0@424,260/0/0 | ph1 fr13 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@452,287/12/0t-6,-6,-6 d1.0@452,260/0/0 | ph1 fr14 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@480,287/12/0t-6,-6,-6 d1.0@480,260/0/0 | ph1 fr15 ct0 h0 a1 sh0 fl0 ap2 ec0 ft0 so0 w8",
        "0: d1.0@496,287/12/0t-6,-6,-6 d1.0@496,260/0/0 | ph1 fr16 ct0 h0 a1 sh0 fl0 ap3 ec0 ft0 so0 w8",
        "1: | ph0 fr0 ct0 h0 a1 sh0 fl0 ap0 ec0 ft0 so0 w8",
                });
    // One added trace, and the run ended on its own without any kActionOver.
    EXPECT_EQ(HeadlessTraces().size(), traces + 1);
}

// Skill 33's flights leave their after-images in the member's list: a copy
// every second frame where the flight was, fading by 1 on the way out and
// by 7 on the way back.
TEST_F(MemberMagicPins, Skill33sFlightsLeaveFadingCopies) {
    // A fresh performer with no after-images; the assert below pins that.
    ManRole& m = Performer(kPlain);
    // The same four-frame throw script as in the flight test, so the copies fall on the same
    // points as that trace's draws.
    Acts({{kThrowAct, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 1 ED PA 0 ED PA 1 O2"}});
    // Every copy checked below then comes from this one run.
    ASSERT_EQ(m.afterImages.first, nullptr);
    int calls = 1;
    while (calls < 100 && m.RunSkill33Act(&Target(), 0) == 0) ++calls;
    // Outward copies step 56 apart (two frames of 28) from 401 to the end point 85 and fade by 1.
    // Return copies step 64 apart (two of 32) from 181 to 485 and fade by 7. All are at level 12.
    ExpectTrace(AfterImages(m), {
        "6001.0@401,290/1 l12 f1",
        "6001.0@345,290/1 l12 f1",
        "6001.0@289,290/1 l12 f1",
        "6001.0@233,290/1 l12 f1",
        "6001.0@177,290/1 l12 f1",
        "6001.0@121,290/1 l12 f1",
        "6001.0@85,290/1 l12 f1",
        "6001.0@181,290/1 l12 f7",
        "6001.0@245,290/1 l12 f7",
        "6001.0@309,290/1 l12 f7",
        "6001.0@373,290/1 l12 f7",
        "6001.0@437,290/1 l12 f7",
        "6001.0@485,290/1 l12 f7",
                });
}

// The dash act's after-images in the member's list: a copy every second
// frame where the slide left the member, fading by 3.
TEST_F(MemberMagicPins, TheDashLeavesFadingCopies) {
    // Runs one whole dash and returns the copies it left.
    const auto copies = [this](uint32_t facing) {
        ManRole& m = DashPerformer(facing);
        // DashPerformer reuses the actor, so copies from an earlier dash are freed first.
        FreeActorEffects(&m.afterImages);
        // Counted as in the drain test; 100 calls is past the dash's 33.
        int calls = 1;
        while (calls < 100 && m.RunCode400Act(&Target(), 0) == 0) ++calls;
        return AfterImages(m);
    };
    // Facing 0: two copies, both at the strike point 334 with draw flag 1, fading by 3.
    ExpectTrace(copies(0), {
        "1.1@334,260/1 l12 f3",
        "1.1@334,260/1 l12 f3",
                });
    // Facing 1: the same two copies at its strike point 646, with the draw flag one lower as in
    // its trace.
    ExpectTrace(copies(1), {
        "1.1@646,260/0 l12 f3",
        "1.1@646,260/0 l12 f3",
                });
}

// Every performer whose act loops for ever ends at its cap with one trace:
// 300 frames (1200 for the magics that wait for their effect), the call
// after the cap ending it; the cap's own clean-up with it.
TEST_F(MemberMagicPins, LoopingActsEndAtTheirCaps) {
    // An act id used only here. kLoop's OV in place of O2 never ends the script, so only a cap
    // stops the performer.
    constexpr int kLooping = 90;
    constexpr const char* kLoop = "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 OV";
    // The same endless script goes under every act id these performers play.
    Acts({{kLooping, kLoop}, {kStealAct, kLoop}, {kSkill24Act, kLoop}, {kPoseAct, kLoop}, {kThrowAct, kLoop},
          {kSkillAct, kLoop}});
    // Each case is a performer's step and the number of calls the loop should see.
    const struct {
        const char* what;
        std::function<int(ManRole&)> step;
        int calls;
    } cases[] = {
        {"steal", [](ManRole& m) { return m.RunStealAct(&Target()); }, 301},
        {"skill 24", [](ManRole& m) { return m.RunSkill24Act(&Target()); }, 301},
        {"pose", [](ManRole& m) { return m.RunQueuedPoseAct(); }, 301},
        {"strike on all", [](ManRole& m) { return m.RunStrikeAllAct(kEffect); }, 301},
        {"skill 33", [](ManRole& m) { return m.RunSkill33Act(&Target(), 0); }, 301},
        {"code 4", [](ManRole& m) { return m.RunCode4Act(&Target()); }, 301},
        {"code 500", [](ManRole& m) { return m.RunCode500Act(&Target()); }, 1201},
        {"code 406", [](ManRole& m) { return m.RunCode406Act(&Target()); }, 301},
        {"code 409", [](ManRole& m) { return m.RunCode409Act(&Target()); }, 1201},
        {"code 400", [](ManRole& m) { return m.RunCode400Act(&Target(), 0); }, 301},
        {"code 402", [](ManRole& m) { return m.RunCode402Act(&Target()); }, 301},
        {"code 405", [](ManRole& m) { return m.RunCode405Act(&Target()); }, 301},
    };
    // 301 calls are the 300 capped frames plus the call that ends; 1201 likewise for the magics
    // that wait for their effect.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = Performer(kLooping);
        // Cleared so the kActionOver checked below can only come from code 500's clean-up.
        gActionFlags = 0;
        // Set before the run, so the checks below show which clean-ups clear them: code 409 clears
        // running, code 400 clears slideOffset, the rest keep both.
        m.player.running = 1;
        m.slideOffset = 5;
        // Each capped performer adds exactly one trace.
        const size_t traces = HeadlessTraces().size();
        int calls = 1;
        while (calls < 2000 && c.step(m) == 0) ++calls;
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(HeadlessTraces().size(), traces + 1);
        // Every cap leaves the perform phase, frame count, perform and begin acts and actPhase
        // cleared, so the member can start its next act from scratch.
        EXPECT_EQ(m.performPhase, 0);
        EXPECT_EQ(m.performFrames, 0);
        EXPECT_TRUE(m.acts[kActPerform].Empty());
        EXPECT_TRUE(m.acts[kActBegin].Empty());
        EXPECT_EQ(m.actPhase, 0);
        // Only code 500's clean-up leaves kActionOver set.
        EXPECT_EQ(gActionFlags & kActionOver, std::string(c.what) == "code 500" ? kActionOver : 0u);
        EXPECT_EQ(m.player.running, std::string(c.what) == "code 409" ? 0u : 1u);
        EXPECT_EQ(m.slideOffset, std::string(c.what) == "code 400" ? 0 : 5);
        // Both trails end switched off whichever performer was capped.
        EXPECT_EQ(m.player.trail.on, 0);
        EXPECT_EQ(m.dashTrail.on, 0);
    }
    // Code 500's case leaves kActionOver set, so it is cleared for later tests.
    gActionFlags = 0;
}

}  // namespace
}  // namespace perform_trace
