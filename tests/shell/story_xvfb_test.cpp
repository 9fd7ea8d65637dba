// The sample story in the real program on a virtual X display, played with
// xdotool as a player would: the first minute (the launcher's new game, the
// title, a name typed in, the opening's sunrise, the opening talk confirmed
// to its end, the menu key, every page of the menu from the icon bar and the save screen
// scrolled down its slots), the woods and the shrine from a saved game, and
// the training fight and the spirit's strike back from a game saved beside
// the dummy; no error box (a window of its own) at any step. Screenshots of the game's window (xwd)
// are looked at with `xwd_colours`: how many pixels of a region are near a
// colour of the sample art, or whether a region changed.
//
// The scripts hold on a busy or slow machine by construction (and are
// checked so in the slow mode, docs/slow-mode.md): every step waits for
// what the screen shows, polling it with a deadline that holds on a machine
// ten times slower, and a key is pressed only once the screen shows what
// the key is for; after a press the script waits for its effect before the
// next one, since two presses the game reads in one frame count once. A
// talk's page is confirmed once its next-page or end button shows, and
// counts as turned once the button is gone or the text beside it changed.
// A short effect (the spell's picture, a damage number, the video) is
// watched for in the background from the press that starts it (watch_x11).
//
// The game reads the keyboard's state once a frame (35 ms) and keeps a
// press it has not read yet. Without a window manager the window that has
// the keyboard is set with `xdotool windowfocus`; the game's display opens
// its own window after the launcher's, which is found and given the
// keyboard again. A missing tool skips the test, and scripts/test then
// fails the run.
#include "xvfb_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "sample_slot.h"
#include "battle/role/mon_record.h"
#include "tools/fig_asm.h"
#include "tools/obj_db_writer.h"
#include "tools/sample_art.h"
#include "tools/sample_story.h"
#include "tools/scene_writer.h"
#include "world/org/obj_record.h"

namespace {

// A stored 555 colour as the screen shows it, for --near: "RRGGBB".
std::string Hex(uint16_t c) { return ScreenColour(c); }

// The sample played on the virtual display (xvfb_fixture.h): the shell
// functions of a talk (SampleScriptHelpers), a step's deadline
// (kStepSeconds) and the tolerance of a colour (kTolerance).
class StoryXvfb : public SampleOnVirtualDisplay {};

TEST_F(StoryXvfb, FirstMinuteShowsTheDialogTheMapAndTheMenu) {
    const std::string& dir = folder.Path();

    const std::string tol = " " + std::to_string(kTolerance), step = std::to_string(kStepSeconds);
    const std::string page = Hex(kArtMenuPage) + tol, token = Hex(kArtHeroColour) + tol;
    const std::string edge = Hex(kArtWindowEdge) + tol, fill = Hex(kArtWindowFill) + tol;
    const std::string grass = Hex(StoryTileColour(kTileGrass)) + tol, path = Hex(StoryTileColour(kTilePath)) + tol;
    const std::string wall = Hex(StoryTileColour(kTileWall)) + tol;
    const std::string panel = Hex(ArtRgb(8, 6, 14)) + tol;
    std::string script = SampleScriptHelpers(dir) +
        // What must be on the screen at each point.
        "title() { n=$(near 0 0 640 480 " + page + "); [ $n -ge 250000 ]; }\n"
        "naming() { n=$(near 0 0 640 480 " + token + "); [ $n -ge 100 ]; }\n"
        // The opening's box grows from the hero's start, above and left of it.
        "dialog() { e=$(near 64 16 256 160 " + edge + "); f=$(near 64 16 256 160 " + fill + ");\n"
        "  [ $e -ge 500 ] && [ $f -ge 4000 ]; }\n"
        "map() { g=$(near 0 0 640 480 " + grass + "); p=$(near 0 0 640 480 " + path + ");\n"
        "  v=$(near 0 0 640 480 " + wall + "); k=$(near 0 0 640 480 000000 0); b=$(near 0 0 640 480 " + edge + ");\n"
        "  [ $g -ge 150000 ] && [ $p -ge 8000 ] && [ $v -ge 8000 ] && [ $k -le 3072 ] && [ $b -lt 50 ]; }\n"
        "menu() { m=$(near 320 120 320 360 " + page + "); [ $m -ge 103680 ]; }\n"
        // A page of the menu on its ground beside the status panel.
        "ground() { l=$(near 0 80 180 400 " + panel + "); r=$(near 200 60 440 420 " + page + ");\n"
        "  [ $r -ge 20000 ] && [ $l -ge 15000 ]; }\n"
        // No page open: the money box shows at the bottom right (a page
        // covers it; the refining page's picture may stay behind the icon
        // bar); the icon bar's lit icon, its centre in lx.
        "bare() { a=$(near 560 440 80 40 3150A4 12); [ $a -ge 150 ]; }\n"
        "opened() { ! bare && ground; }\n"
        "lit() { lx=$(\"$KYV_XWD_COLOURS\" --find 90 0 550 40 " + Hex(ArtRgb(8, 16, 22)) + tol + " <\"$SHOT\") && lx=${lx% *}; }\n"
        "moved() { lit && [ \"$lx\" != \"$from\" ]; }\n"
        // The save screen: its slots' own ground left of them, no panel.
        // Left of the selected slot's frame (its pieces from x 14).
        "saves() { c=$(near 0 0 14 480 " + page + "); l=$(near 0 80 180 400 " + panel + "); [ $c -ge 6030 ] && [ $l -lt 1000 ]; }\n"
        "slots() { fingerprint 16 0 624 440; }\n"
        "scrolled() { [ \"$(slots)\" != \"$at\" ]; }\n"
        "panel() { l=$(near 0 80 180 400 " + panel + "); [ $l -ge 15000 ]; }\n" +
        StartTheProgram(program, dir) +
        // Eight moves of (-10, +17) from the centre bring the pointer onto
        // new game.
        "step 'click new game'\n"
        "click_launcher -10 17\n"
        "step 'the title screen shows its page'\n"
        "until_shown " + step + " title || { alive title; fail 12 \"the title screen shows its page (page colour $n)\"; }\n"
        "xdotool windowfocus --sync \"$(window)\"\n"
        "step 'new game on the title opens the name entry'\n"
        "tap_until " + step + " space naming || { alive 'name entry'; fail 13 \"the name entry shows the typist ($n)\"; }\n"
        // The field takes the typed characters and the confirm key from the
        // window's messages, in the order they come.
        "step 'type a name and confirm it'\n"
        // While the game loads, the opening's sequence shows the sun risen
        // whole over the village's hills (a pale yellow disc in the middle
        // of the letterbox), watched for from the confirm on: it shows for a
        // few frames only.
        "xdotool type --delay 100 Lan\n"
        "watch " + step + " sunrise:near:280,130,80,200,F8F070,24,1200\n"
        "tap Return\n"
        "step 'the opening talk shows its dialog box'\n"
        "until_shown " + step + " dialog || { alive 'opening'; fail 14 \"the dialog box of the opening talk (edge $e, fill $f)\"; }\n"
        "seen sunrise || fail 14 'the opening shows the sun risen over the village'; unwatch\n"
        "echo \"dialog box: edge $e, fill $f\"; snap dialog\n"
        "step 'confirm the talk until the map shows'\n"
        "talk_until " + step + " map || { alive 'the talk'; map; "
        "fail 15 \"the map's tiles fill the screen after the talk (grass $g, path $p, wall $v, black $k, box $b)\"; }\n"
        "echo \"map: grass $g, path $p, wall $v, black $k\"; snap map\n"
        // A tap far shorter than a frame: the key still reads as down once.
        "step 'a tap of the menu key opens the menu'\n"
        "tap Return\n"
        "until_shown " + step + " menu || { alive menu; fail 16 \"the menu's page fills the right of the screen ($m)\"; }\n"
        "echo \"menu: page $m\"; snap menu\n"
        "step 'the back key closes the menu'\n"
        "tap_until " + step + " Escape map || fail 17 'the map after the first menu'\n"
        "nobox 'the first menu'\n"
        // Every page of the menu: entered from the icon bar, looked at, left.
        "step 'every page of the menu'\n"
        "tap Return; until_shown " + step + " menu || fail 24 'the menu opens again'\n"
        "for i in 0 1 2 3 4 5; do\n"
        "  tap_until " + step + " Return opened || fail 25 \"page $i opens on its ground beside the status panel (panel $l, page $r)\"\n"
        "  snap page$i; nobox \"page $i\"; echo \"page $i: panel $l, page $r\"\n"
        "  [ $i = 5 ] && break\n"
        "  tap_until " + step + " Escape bare || fail 25 \"page $i closes ($a)\"\n"
        "  until_shown " + step + " lit || fail 25 \"the icon bar lights an icon after page $i\"; from=$lx\n"
        "  tap_until " + step + " Right moved || fail 25 \"the icon bar moves on from page $i\"\n"
        "done\n"
        "step 'the save screen, scrolled'\n"
        "tap_until " + step + " Return saves || fail 26 \"the save screen opens ($c, panel $l)\"\n"
        "snap save; nobox 'the save screen'\n"
        "for i in $(seq 1 12); do at=$(slots); tap_until " + step + " Down scrolled || fail 26 \"down $i moves the slots\"; done\n"
        "snap scrolled; nobox 'scrolling'\n"
        "saves; echo \"save screen after scrolling: left ground $c\"\n"
        "[ $c -ge 6030 ] || fail 26 \"the scrolled slots stand on a clean ground ($c)\"\n"
        "step 'back to the map'\n"
        "tap_until " + step + " Escape panel || fail 27 'the save screen closes onto the system page'\n"
        "tap_until " + step + " Escape bare || fail 27 \"the system page closes ($a)\"\n"
        "tap_until " + step + " Escape map || fail 27 'the map after the menu'\n"
        "nobox 'the map'\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 17 'the program ends cleanly'\n"
        "step 'done'\n";
    Play(script);
}

// From a saved game in the woods: continue on the launcher, the rain over
// the woods, a walk north onto the shrine's cell, its video, its mini-game
// climbed and given up, and the talk to its end, with no error box at any
// step.
TEST_F(StoryXvfb, TheWoodsInTheRainAndTheShrineFromASavedGame) {
    const std::string& dir = folder.Path();
    // Two cells south of the shrine's cell, on the grass beside the path.
    folder.MakeFolder("save");
    folder.Write("save/0.sav", SampleReadySlot({2, "Woods", 30, 10, 1, {8}}));

    const std::string tol = " " + std::to_string(kTolerance), step = std::to_string(kStepSeconds);
    const std::string edge = Hex(kArtWindowEdge) + tol;
    const std::string grass = Hex(StoryTileColour(kTileGrass)) + tol, floor = Hex(StoryTileColour(kTileFloor)) + tol;
    // The water moves between its two tiles.
    const std::string water = Hex(StoryTileColour(kTileWater)) + tol, waterB = Hex(StoryTileColour(kTileWaterB)) + tol;
    // The mini-game's drifting ground and the climber.
    const std::string ground = Hex(ArtRgb(6, 10, 22)) + tol, climber = Hex(ArtRgb(6, 14, 28)) + tol;
    std::string script = SampleScriptHelpers(dir) +
        "anybox() { b=$(near 0 0 640 480 " + edge + "); [ $b -ge 100 ]; }\n"
        "loadscreen() { l=$(near 0 0 640 480 " + Hex(kArtMenuPage) + tol + "); [ $l -ge 100000 ]; }\n"
        "woods() { g=$(near 0 0 640 480 " + grass + "); w=$(( $(near 0 0 640 480 " + water + ") + $(near 0 0 640 480 " + waterB + ") ));\n"
        "  f=$(near 0 0 640 480 " + floor + "); k=$(near 0 0 640 480 000000 0);\n"
        "  [ $g -ge 150000 ] && [ $w -ge 8000 ] && [ $f -ge 4000 ] && [ $k -le 3072 ]; }\n"
        // The woods show about two dozen colours; a streak brightens the
        // ground it crosses step by step, each step a colour of its own.
        "rain() { r=$(colours); [ \"$r\" -ge 50 ]; }\n"
        "minigame() { d=$(near 0 0 640 480 " + ground + "); o=$(near 0 0 640 480 " + climber + ");\n"
        "  [ $d -ge 40000 ] && [ $o -ge 400 ]; }\n"
        // A frame of the video is one colour over the whole screen (the
        // sample's clip), where the map, the talk and the mini-game show
        // dozens.
        "video() { c=$(colours); k=$(near 0 0 640 480 000000 8); [ \"$c\" -le 4 ] && [ $k -lt 100000 ]; }\n" +
        StartTheProgram(program, dir) +
        // From the centre of the picture (320, 240) onto continue.
        "step 'click continue'\n"
        "click_launcher -10 12\n"
        // The load screen opens on the newest slot: one confirm loads it.
        "step 'the load screen loads the saved game in the woods'\n"
        "until_shown " + step + " loadscreen || { alive 'the load screen'; fail 21 \"the load screen shows the saved slot ($l)\"; }\n"
        "xdotool windowfocus --sync \"$(window)\"\n"
        "slot_settled " + step + " || fail 21 'the load screen runs past its first frames'\n"
        "tap_until " + step + " Return woods || { alive 'the load'; woods; "
        "fail 12 \"the woods fill the screen (grass $g, water $w, floor $f, black $k)\"; }\n"
        "snap woods; nobox 'the woods'\n"
        "step 'the rain over the woods'\n"
        "until_shown " + step + " rain || fail 13 \"rain streaks over the woods ($r colours)\"\n"
        "echo \"rain: $r colours\"; snap rain\n"
        // Held until the shrine's talk opens its box: the talk holds the
        // player, so the key held a little longer walks no further.
        "step 'north onto the shrine'\n"
        "xdotool keydown Up\n"
        "until_shown " + step + " anybox; shown=$?; xdotool keyup Up\n"
        "[ $shown = 0 ] || fail 14 \"the shrine's talk opens its box ($b)\"\n"
        "snap shrine; nobox 'the shrine'\n"
        // The video comes between two pages of the talk and lasts two
        // seconds: it is watched for from now on, while the pages are
        // confirmed up to the mini-game.
        "step 'the shrine video, then the mini-game'\n"
        "watch 600 video:plain:16,90\n"
        "talk_until " + step + " minigame || { alive 'the shrine'; minigame; "
        "fail 16 \"the mini-game shows its ground and climber (ground $d, climber $o)\"; }\n"
        "snap minigame; nobox 'the shrine talk'\n"
        "seen video video || fail 15 'the shrine video fills the screen'\n"
        "unwatch; echo \"video: $c colours\"\n"
        "step 'climb, then give up'\n"
        "for i in 1 2 3 4 5 6; do tap Up; until_shown " + step + " minigame || "
        "fail 17 \"the mini-game goes on while climbing (ground $d, climber $o)\"; done\n"
        "nobox 'the climb'\n"
        "tap_until " + step + " Escape eval '! minigame' || fail 17 'the back key gives the mini-game up'\n"
        "step 'the talk ends on the woods'\n"
        "talk_until " + step + " woods || { alive 'the end of the talk'; woods; "
        "fail 18 \"the woods after the shrine (grass $g, water $w, floor $f, black $k)\"; }\n"
        "nobox 'the woods after the shrine'\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 20 'the program ends cleanly'\n"
        "step 'done'\n";
    Play(script);
}

// The shell functions of the stories that continue a game saved beside the
// straw dummy, after SampleScriptHelpers: anybox, loadscreen, village, hud (the
// battle HUD's base strip along the bottom), target (the target's box naming
// the dummy), results (a page of the fight's results), results_area (its
// fingerprint) and playing (while the fight plays out by itself, each change
// of the screen gives the wait's deadline, $end, another step's time).
std::string DummyStoryHelpers() {
    const std::string tol = " " + std::to_string(kTolerance);
    const std::string edge = Hex(kArtWindowEdge) + tol;
    const std::string grass = Hex(StoryTileColour(kTileGrass)) + tol, path = Hex(StoryTileColour(kTilePath)) + tol;
    const std::string wall = Hex(StoryTileColour(kTileWall)) + tol;
    const std::string strip = Hex(kArtHudStrip) + tol, stripEdge = Hex(kArtHudStripEdge) + tol;
    return "anybox() { b=$(near 0 0 640 480 " + edge + "); [ $b -ge 100 ]; }\n"
           "loadscreen() { l=$(near 0 0 640 480 " + Hex(kArtMenuPage) + tol + "); [ $l -ge 100000 ]; }\n"
           "village() { g=$(near 0 0 640 480 " + grass + "); p=$(near 0 0 640 480 " + path + ");\n"
           "  v=$(near 0 0 640 480 " + wall + "); k=$(near 0 0 640 480 000000 0); b=$(near 0 0 640 480 " + edge + ");\n"
           "  [ $g -ge 150000 ] && [ $p -ge 8000 ] && [ $v -ge 8000 ] && [ $k -le 3072 ] && [ $b -lt 50 ]; }\n"
           "hud() { h=$(near 0 384 640 96 " + strip + "); e=$(near 0 384 640 96 " + stripEdge + ");\n"
           "  [ $h -ge 20000 ] && [ $e -ge 600 ]; }\n"
           // The target's box at the top left, naming the dummy.
           "target() { t=$(near 0 0 200 60 41719C 12); [ $t -ge 1000 ]; }\n"
           // A page of the fight's results: its yellow lines where the pages
           // stand, over the field in the victory's tint; or a member's
           // level page, its name in a blue box over the purple box of its
           // values.
           "results() { y=$(near 190 150 260 160 FFFA29 32); u=$(near 190 60 260 60 3161FF 12);\n"
           "  n=$(near 190 120 260 150 62409C 12); [ $y -ge 150 ] || { [ $u -ge 3000 ] && [ $n -ge 3000 ]; }; }\n"
           "results_area() { fingerprint 190 60 260 250; }\n"
           "playing() { changed 0 0 640 480 && end=$((SECONDS + " + std::to_string(kStepSeconds) + ")); }\n";
}

// The watch's check for a damage number over the field (watch_x11): its
// digits in their full colour.
std::string DamageCheck() {
    return "damage:near:0,0,640,384," + Hex(kArtDamageDigits) + "," + std::to_string(kTolerance) + ",40";
}

// The steps from the program's start to the dummy's question: continue on
// the launcher, the load screen's newest slot, the village, the talk key
// until the question's box shows.
std::string ContinueToTheDummysQuestion(const std::string& program, const std::string& dir) {
    const std::string step = std::to_string(kStepSeconds);
    return StartTheProgram(program, dir) +
           "step 'click continue'\n"
           "click_launcher -10 12\n"
           "step 'the load screen loads the game saved by the dummy'\n"
           "until_shown " + step + " loadscreen || { alive 'the load screen'; fail 21 \"the load screen shows the saved slot ($l)\"; }\n"
           "xdotool windowfocus --sync \"$(window)\"\n"
           "slot_settled " + step + " || fail 21 'the load screen runs past its first frames'\n"
           "tap_until " + step + " Return village || "
           "fail 12 \"the village fills the screen (grass $g, path $p, wall $v, black $k, box $b)\"\n"
           "snap village; nobox 'the village'\n"
           // Facing the dummy, the confirm key speaks to it.
           "step 'speak to the dummy'\n"
           "tap_until " + step + " space anybox || fail 13 \"the dummy's question opens its box ($b)\"\n"
           "snap question; nobox 'the question'\n";
}

// The training fight's records in the install folder `folder`, until the
// sample writes its own: the dummy (a monster of sprite set 1001, 40 life)
// alone in scene 1 on the training yard, its script (the opening, eight
// turns, then the win forced, so the fight ends however the turns go) and,
// in "mon.dat", the hero's Fire Charm made castable in battle with the fire
// effect as its hit act (the object's id word). False with the reason in
// *error.
bool WriteTrainingFight(const InstallFolder& folder, std::string* error) {
    if (!folder.Exists("battle.ffd")) {
        SampleStory story;
        if (!LoadSampleStory(SampleSourceFolder(), &story, error)) return false;
        const std::string fireAct = std::to_string(kSampleFireAct);
        const std::string extra =
            "monster 1001 \"Straw Dummy\" 1 4 2 2 40 exp=5 silver=5 action=170 sprite=1001 \"Straw on a pole.\"\n"
            "object 201 \"Fire Charm\" 0x10 w11=0x10 w13=5 w14=0x8005 w20=" + fireAct + " kind=17 \"Burns one foe.\"\n";
        if (!ParseStoryObjects(extra, &story, error)) return false;
        folder.Write("mon.dat", BuildMonDat(story.objects, story.actions));
        BattleSceneRecord r{};
        r.background = 1;
        r.enemyCount = 1;
        r.monsterId[0] = 1001;
        r.homeX[0] = 170;
        r.homeY[0] = 250;
        folder.Write("battle.ffd", BuildBattleFfd({{1, {r}}}));
    }
    if (!folder.Exists("figtalk.dat") &&
        !WriteFigTalk(folder.Path(), "battle 1\n  opening 0\n  fight 8\n  forcewin\n  fight 100\n  end\n", error))
        return false;
    return true;
}

// From a game saved beside the village's straw dummy: continue on the
// launcher, face the dummy, confirm its question and the first answer, and
// in the training fight command the party with the keys (the digit of an
// icon, a list row, a target): the hero's spell, then plain attacks to the
// victory pages and back to the village. The screen shows the battle HUD, a
// damage number over a hit role and the spell's effect; no error box at any
// step.
TEST_F(StoryXvfb, TheTrainingFightOnScreen) {
    const std::string& dir = folder.Path();
    std::string error;
    ASSERT_TRUE(WriteTrainingFight(folder, &error)) << error;
    // One cell north of the dummy (cell 6, 28 of the village), facing it: a
    // saved player faces south.
    folder.MakeFolder("save");
    folder.Write("save/0.sav", SampleReadySlot({1, "Village", 6, 27, 1, {}}));

    const std::string tol = " " + std::to_string(kTolerance), step = std::to_string(kStepSeconds);
    uint16_t fireColour = 0;
    for (const EffectActSpec& e : BattleEffectActs())
        if (e.act == kSampleFireAct) fireColour = e.colour;
    ASSERT_NE(fireColour, 0);
    // The command panel's ground (its nine-part frame), and the small
    // portrait of the commanding member at the top of it, in the colour of
    // the member's face.
    const std::string panel = Hex(ArtRgb(4, 4, 12)) + tol;
    static const uint16_t kFaces[4] = {kArtHeroColour, ArtRgb(26, 10, 14), ArtRgb(10, 22, 10), ArtRgb(24, 20, 6)};
    std::string faces;
    for (uint16_t f : kFaces) faces += " " + Hex(f);
    std::string script = SampleScriptHelpers(dir) + DummyStoryHelpers() +
        // A member's command panel, and whose it is (the face colour's
        // number, 0 the hero; none without a panel).
        "panel() { n=$(near 160 80 340 220 " + panel + "); [ $n -ge 3000 ]; }\n"
        "member() { local i=0 c; panel || { echo none; return; }\n"
        "  for c in" + faces + "; do [ $(near 240 140 60 40 $c 12) -ge 200 ] && { echo $i; return; }; i=$((i + 1)); done; echo none; }\n"
        // The magic list's description strip across the field, as the
        // screen shows it (its colours run from lilac to white).
        "magic() { s=$(near 0 345 640 40 A4A0FF 24); [ $s -ge 5000 ]; }\n"
        // A talk in the fight: its box's black page and dark edge on the
        // field (the speakers stand at the right, so the box runs past the
        // screen's edge and its button is not seen).
        "btalk() { k=$(near 0 0 640 384 000000 8); w=$(near 0 0 640 384 182052 8); [ $k -ge 1500 ] && [ $w -ge 1000 ]; }\n"
        "letters() { near 0 0 640 384 FFFFFF 16; }\n"
        // One step of a talk in the fight: once its letters stand still
        // (typed out) the confirm key, then the letters change or the box
        // goes.
        "btalk_step() { local t; t=$(letters); sleep 1.5; shot || return 0; btalk || return 0\n"
        "  [ \"$(letters)\" = \"$t\" ] || return 0\n"
        "  tap Return; local end=$((SECONDS + " + step + "))\n"
        "  while [ $SECONDS -lt $end ]; do shot && { btalk || return 0; [ \"$(letters)\" != \"$t\" ] && return 0; }; sleep 0.1; done\n"
        "  fail 14 'a page of the talk in the fight turns'; }\n" +
        ContinueToTheDummysQuestion(program, dir) +
        // The question, then its first answer: the fight starts.
        "step 'confirm the question and its first answer'\n"
        "talk_until " + step + " hud || { alive 'the question'; fail 14 \"the battle HUD along the bottom (strip $h, edge $e)\"; }\n"
        "echo \"hud: strip $h, edge $e\"; snap hud; nobox 'the start of the fight'\n"
        // A member whose gauge is full shows its command panel and takes the
        // digit of an icon. The hero: 2 the magic list, the confirm key on
        // its first row (the Fire Charm) and on the target the list chose;
        // the fire and the numbers over the dummy are watched for from that
        // last press. Any other member lets its turn pass (5), so the dummy
        // stands until the spell.
        "step 'the hero casts the Fire Charm'\n"
        "end=$((SECONDS + " + step + "))\n"
        "while :; do\n"
        "  [ $SECONDS -lt $end ] || { snap stalled; fail 22 'a member takes a command before the spell'; }\n"
        "  shot || { sleep 0.1; continue; }; alive 'the fight'\n"
        "  village && fail 22 'the fight ended before the spell'\n"
        "  who=$(member)\n"
        "  if [ \"$who\" = 0 ]; then\n"
        "    snap commands\n"
        "    tap_until " + step + " 2 magic || fail 23 \"the hero's magic list opens ($s)\"\n"
        "    snap magic\n"
        "    tap_until " + step + " Return target || fail 23 \"the spell's target is chosen ($t)\"\n"
        "    snap target\n"
        "    watch " + std::to_string(kScriptSeconds) + " fire:near:0,0,640,384," + Hex(fireColour) + "," + std::to_string(kTolerance) + ",40 " +
        DamageCheck() + "\n"
        "    tap Return; break\n"
        "  elif [ \"$who\" != none ]; then\n"
        "    tap_until " + step + " 5 eval '[ \"$(member)\" != \"$who\" ]' || fail 23 \"member $who lets its turn pass\"\n"
        "    end=$((SECONDS + " + step + "))\n"
        "  elif btalk; then btalk_step; end=$((SECONDS + " + step + "))\n"
        "  else playing; sleep 0.1; fi\n"
        "done\n"
        // The confirm is taken when the target's box goes; from there the
        // hero steps out and casts by himself while the fight goes on, and
        // the watch looks for his fire until the fight is over.
        "until_shown " + step + " eval '! target || seen fire' || fail 15 'the spell on its target is confirmed'\n"
        // Plain attacks while a command panel shows (1, then the confirm key
        // on the target the menu chose), the confirm key on each result
        // page; back on the village's map the fight is over.
        "step 'attack to the end of the fight'\n"
        "end=$((SECONDS + " + step + ")); quiet=0; turns=0\n"
        "while [ $quiet -lt 5 ]; do\n"
        "  [ $SECONDS -lt $end ] || { snap lastfight; "
        "fail 17 \"the fight ends on the village (grass $g, path $p, wall $v, black $k, box $b)\"; }\n"
        "  shot || { sleep 0.1; continue; }; alive 'the fight'\n"
        "  if village; then quiet=$((quiet + 1)); sleep 0.1; continue; fi; quiet=0\n"
        "  if ! hud; then\n"
        // Should a key reach the map, the menu key opens the game's menu
        // there: the back key closes it.
        "    loadscreen && { tap_until " + step + " Escape village || fail 17 'the menu on the map closes'; }\n"
        "    sleep 0.1; continue\n"
        "  elif panel && [ \"$(member)\" != none ]; then\n"
        // The digit takes the attack on the one enemy at once, or shows its
        // target to be confirmed.
        "    who=$(member); tap_until " + step + " 1 eval 'target || [ \"$(member)\" != \"$who\" ]' || "
        "fail 24 \"member $who takes the attack\"\n"
        "    target && { tap_until " + step + " Return eval '! target' || fail 24 'the attack on the target is made'; }\n"
        "  elif results; then\n"
        "    r=$(results_area); tap_until " + step + " Return eval '! results || [ \"$(results_area)\" != \"$r\" ]' || "
        "fail 25 'a result page turns'\n"
        "  elif btalk; then btalk_step\n"
        // Between commands the fight plays out by itself: while the screen
        // changes, the wait gets another step's time.
        "  else playing; sleep 0.1; continue; fi\n"
        "  end=$((SECONDS + " + step + ")); turns=$((turns + 1)); [ $((turns % 4)) = 0 ] && snap b$turns\n"
        "  nobox 'the fight'\n"
        "done\n"
        "seen fire eval 'f=$(near 0 0 640 384 " + Hex(fireColour) + tol + ")' || "
        "fail 15 \"the Fire Charm's effect over the dummy\"\n"
        "echo \"fire: $f\"; SHOT=fire.xwd snap fire-seen\n"
        "seen damage eval 'd=$(near 0 0 640 384 " + Hex(kArtDamageDigits) + tol + ")' || "
        "fail 16 'a damage number over a hit role'\n"
        "echo \"damage: $d\"; SHOT=damage.xwd snap damage-seen; unwatch\n"
        "snap after; nobox 'the village after the fight'\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 20 'the program ends cleanly'\n"
        "step 'done'\n";
    Play(script);
}

// From a game saved beside the straw dummy with the hero alone and the earth
// spirit beside him (story flag 90, spirit slot 5). In this install the
// dummy's fight is the Shrine Warden alone, whose blows all fall on the
// hero, the one member. On the hero's first command menu the spirit
// is given order 4 (its gauge stops: it strikes back and rescues), then the
// hero only defends, so nobody of the party attacks: a damage number over
// the enemies is the spirit's strike back at the enemy that hit the hero.
// The script ends once it shows; the fight's own end (its script's turns, or
// the party beaten and the talk that wakes it in the village) ends the wait
// for it. No error box at any step.
TEST_F(StoryXvfb, TheSpiritStrikesBackAtTheEnemyOnScreen) {
    const std::string& dir = folder.Path();
    folder.MakeFolder("save");
    SampleSlotPlace place{1, "Village", 6, 27, 1, {90}};
    place.members = 1;
    place.spiritSlot = 5;  // the earth spirit
    folder.Write("save/0.sav", SampleReadySlot(place));
    std::string error;
    // Scene 1: the warden where the dummy stands in the sample's; its
    // script: the turns, then the fight is won. Here the warden is a
    // creature that can be caught (type 0x800, a class below 11), as the
    // hero's menu offers the spirit's orders only beside the capture.
    SampleStory story;
    ASSERT_TRUE(LoadSampleStory(SampleSourceFolder(), &story, &error)) << error;
    ASSERT_TRUE(ParseStoryObjects("monster 1005 \"Warden\" 3 18 10 8 150 exp=50 silver=20 action=1107 class=3 "
                                  "type=0x800 sprite=1005 \"A shrine's warden.\"\n",
                                  &story, &error))
        << error;
    folder.Write("mon.dat", BuildMonDat(story.objects, story.actions));
    BattleSceneRecord r{};
    r.background = 1;
    r.enemyCount = 1;
    r.monsterId[0] = 1005;
    r.homeX[0] = 170;
    r.homeY[0] = 250;
    folder.Write("battle.ffd", BuildBattleFfd({{1, {r}}}));
    ASSERT_TRUE(WriteFigTalk(dir, "battle 1\n  opening 0\n  fight 30\n  forcewin\n  fight 100\n  end\n", &error)) << error;

    const std::string tol = " " + std::to_string(kTolerance), step = std::to_string(kStepSeconds);
    const std::string panel = Hex(ArtRgb(4, 4, 12)) + tol, hero = Hex(kArtHeroColour);
    std::string script = SampleScriptHelpers(dir) + DummyStoryHelpers() +
        // The hero's command panel: its ground and his face at its top.
        "panel() { n=$(near 160 80 340 220 " + panel + "); [ $n -ge 3000 ]; }\n"
        "heros() { panel && [ $(near 240 140 60 40 " + hero + " 12) -ge 200 ]; }\n"
        // The spirit's orders slide in on their panel (340, 110, 100 x 200),
        // which the spirit's figure overlaps on its right: the rows left of
        // it are read as a fingerprint.
        "orders() { fingerprint 342 112 72 194; }\n"
        "steady() { local a; a=$(orders); sleep 0.5; shot || return 1; [ \"$(orders)\" = \"$a\" ]; }\n" +
        ContinueToTheDummysQuestion(program, dir) +
        "step 'confirm the question and its first answer'\n"
        "talk_until " + step + " hud || { alive 'the question'; fail 14 \"the battle HUD along the bottom (strip $h, edge $e)\"; }\n"
        "snap hud; nobox 'the start of the fight'\n"
        "step 'the spirit is given order 4, then the hero defends'\n"
        "ordered=0; end=$((SECONDS + " + step + ")); quiet=0\n"
        "while [ $quiet -lt 5 ]; do\n"
        "  [ $SECONDS -lt $end ] || { snap lastfight; fail 17 'the fight goes on to its end on the village'; }\n"
        "  shot || { sleep 0.1; continue; }; alive 'the fight'\n"
        "  [ $ordered = 1 ] && seen foe && break\n"
        "  if village; then quiet=$((quiet + 1)); sleep 0.1; continue; fi; quiet=0\n"
        "  if [ $ordered = 0 ] && heros; then\n"
        "    snap commands; before=$(orders)\n"
        "    tap_until " + step + " 7 eval '[ \"$(orders)\" != \"$before\" ]' || fail 18 'the spirit orders open'\n"
        "    until_shown " + step + " steady || fail 18 'the orders stand still'; snap orders\n"
        // From order 1 (the spirit's first order) three steps down.
        "    for i in 1 2 3; do a=$(orders); tap_until " + step + " Down eval '[ \"$(orders)\" != \"$a\" ]' || fail 18 \"the cursor steps ($i)\"; "
        "until_shown " + step + " steady || fail 18 'the cursor stands'; done\n"
        "    snap order4\n"
        "    a=$(orders); tap_until " + step + " Return eval '[ \"$(orders)\" != \"$a\" ]' || fail 18 'order 4 is given'\n"
        "    until_shown " + step + " heros || fail 18 'the hero commands again after the order'\n"
        "    snap ordered; ordered=1\n"
        // From the order on, a number over the enemies (the left of the
        // field) is the spirit's: the hero only defends. The blow on the
        // hero (the right of the field) is kept to look at beside it.
        "    watch " + std::to_string(kScriptSeconds) + " foe:near:20,100,320,240," + Hex(kArtDamageDigits) + "," +
        std::to_string(kTolerance) + ",40 hero:near:420,120,220,240," + Hex(kArtDamageDigits) + "," +
        std::to_string(kTolerance) + ",40\n"
        "  fi\n"
        "  if heros; then\n"
        "    tap_until " + step + " 5 eval '! heros' || fail 19 'the hero defends'\n"
        "  elif results; then\n"
        "    r=$(results_area); tap_until " + step + " Return eval '! results || [ \"$(results_area)\" != \"$r\" ]' || "
        "fail 25 'a result page turns'\n"
        // A lost fight wakes the party in the village with a talk.
        "  elif ! hud && page; then turn space || fail 22 'a page of the talk after the fight turns'\n"
        "  else playing; sleep 0.1; continue; fi\n"
        "  end=$((SECONDS + " + step + "))\n"
        "  nobox 'the fight'\n"
        "done\n"
        "[ $ordered = 1 ] || fail 18 'the spirit got its order'\n"
        "seen foe eval 'w=$(near 20 100 320 240 " + Hex(kArtDamageDigits) + tol + ")' || "
        "{ snap nostrike; fail 20 'a number over the enemies: the spirit struck back'; }\n"
        "echo \"over the enemies: $w\"; SHOT=foe.xwd snap strike-back\n"
        "seen hero && SHOT=hero.xwd snap blow-on-hero; unwatch\n"
        "nobox 'the village after the fight'\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 21 'the program ends cleanly'\n"
        "step 'done'\n";
    Play(script);
}

// The training fight's straw dummy and what beating it pays (the sample's
// monster record): the victory page's two numbers.
constexpr uint16_t kDummy = 1001;
uint16_t DummyWord(size_t offset) {
    SampleStory story;
    std::string error;
    if (!LoadSampleStory(SampleSourceFolder(), &story, &error)) return 0;
    const auto it = story.objects.find(kDummy);
    ObjRecord m{};
    if (it == story.objects.end() || !ParseObjRecord(it->second.data(), it->second.size(), &m)) return 0;
    const uint16_t w = ObjWordAt(m, offset);
    FreeRecordText(&m);
    return w;
}

// From a game saved beside the straw dummy: the training fight fought with
// the automatic attack (the key A on the first command menu, its target
// confirmed), nothing pressed after the first blow, so the victory page
// shows as the battle draws it: its title, then the experience and the
// silver the dummy paid, whose digits are drawn in the page's text colour
// after their labels. Then the confirm key through the pages back to the
// village.
TEST_F(StoryXvfb, TheVictoryPageShowsTheExperienceAndSilverWon) {
    const std::string& dir = folder.Path();
    folder.MakeFolder("save");
    folder.Write("save/0.sav", SampleReadySlot({1, "Village", 6, 27, 1, {}}));
    const uint16_t experience = DummyWord(mon::kExperience), silver = DummyWord(mon::kSilver);
    ASSERT_GT(experience, 0);
    ASSERT_GT(silver, 0);

    // The pages' text: the battle's medium font, 18 pixels a character of
    // two bytes and 9 of one; the lines "每人得到經驗值:%d" (seven
    // characters and the colon) at (208, 220) and "得到銀兩:%d" (four and the
    // colon) at (208, 240), the title "戰鬥勝利" at (248, 180).
    constexpr int kWide = 18, kNarrow = 9, kRow = 18;
    const int expX = 208 + 7 * kWide + kNarrow, silverX = 208 + 4 * kWide + kNarrow;
    const int expWidth = int(std::to_string(experience).size()) * kNarrow;
    const int silverWidth = int(std::to_string(silver).size()) * kNarrow;
    const std::string tol = " " + std::to_string(kTolerance), step = std::to_string(kStepSeconds);
    const std::string text = Hex(0xFFC0) + tol, allyFrame = Hex(ArtRgb(31, 26, 4)) + tol;
    auto box = [](int x, int y, int w, int h) {
        return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h) + " ";
    };
    std::string script = SampleScriptHelpers(dir) + DummyStoryHelpers() +
        // A member commands: its gold frame in the HUD (about 220 to 400
        // pixels, by the member and the list open; none without a menu).
        "commands() { a=$(near 0 384 640 96 " + allyFrame + "); [ $a -ge 150 ]; }\n"
        // The page's title in its text colour, then its lines.
        "victory() { t=$(near " + box(248, 180, 4 * kWide, kRow) + text + "); [ $t -ge 40 ]; }\n"
        "lines() { x=$(near " + box(208, 220, 7 * kWide, kRow) + text + "); s=$(near " + box(208, 240, 4 * kWide, kRow) + text + ");\n"
        "  [ $x -ge 60 ] && [ $s -ge 40 ]; }\n"
        "digits() { xd=$(near " + box(expX, 220, expWidth, kRow) + text + "); sd=$(near " + box(silverX, 240, silverWidth, kRow) + text + "); }\n" +
        ContinueToTheDummysQuestion(program, dir) +
        // The question, its first answer and the fight's opening words.
        "step 'the fight starts'\n"
        "talk_until " + step + " eval 'hud && commands' || { alive 'the question'; fail 14 \"a member's command menu in the battle HUD (strip $h, frame $a)\"; }\n"
        "snap commands; nobox 'the start of the fight'\n"
        // A and the confirm key on a member's menu start the automatic
        // attack; once a blow has landed nothing more is pressed. A number
        // over the dummy shows in its full colour for a dozen frames: it is
        // watched for in the background from the first press. While the
        // fight plays out by itself, each change of the screen (a member
        // running up, a gauge filling) gives the wait another step's time.
        "step 'the automatic attack'\n"
        "watch " + std::to_string(kScriptSeconds) + " " + DamageCheck() + "\n"
        "end=$((SECONDS + " + step + ")); until seen damage; do\n"
        "  [ $SECONDS -lt $end ] || { snap noblow; fail 15 'a blow lands on the dummy'; }\n"
        "  shot || { sleep 0.1; continue; }; alive 'the attack'\n"
        "  if commands; then tap_until " + step + " a eval 'seen damage || target || ! commands'; target && tap Return\n"
        "    end=$((SECONDS + " + step + "))\n"
        "  else playing; fi\n"
        "  sleep 0.1\n"
        "done\n"
        "unwatch; SHOT=damage.xwd snap blow; nobox 'the attack'\n"
        "step 'the victory page'\n"
        "end=$((SECONDS + " + step + ")); until shot && victory; do\n"
        "  [ $SECONDS -lt $end ] || { alive 'the fight'; snap lastfight; fail 16 \"the victory page's title in its colour ($t)\"; }\n"
        "  playing; sleep 0.1\n"
        "done\n"
        "snap victory\n"
        "until_shown " + step + " lines || { snap nolines; fail 17 \"the victory page's lines ($x, $s)\"; }\n"
        "digits; snap page; echo \"page: experience digits $xd, silver digits $sd\"\n"
        "[ $xd -ge " + std::to_string(12 * int(std::to_string(experience).size())) + " ] || fail 18 \"the experience won, " +
        std::to_string(experience) + ", drawn after its label ($xd)\"\n"
        "[ $sd -ge " + std::to_string(12 * int(std::to_string(silver).size())) + " ] || fail 18 \"the silver won, " +
        std::to_string(silver) + ", drawn after its label ($sd)\"\n"
        "nobox 'the victory page'\n"
        "step 'through the pages back to the village'\n"
        "end=$((SECONDS + " + step + ")); quiet=0\n"
        "while [ $quiet -lt 5 ] && [ $SECONDS -lt $end ]; do\n"
        "  shot || { sleep 0.1; continue; }\n"
        "  if village; then quiet=$((quiet + 1)); sleep 0.2; continue; fi; quiet=0\n"
        // The fight is over: while its screen shows, a page of its results
        // stands (the victory, a member's level, an item found, an art
        // learned): the confirm key, then the page's area changes or the
        // screen goes. A confirm that reaches the map opens the menu there:
        // the back key closes it.
        "  if loadscreen; then tap_until " + step + " Escape eval 'village || ! loadscreen' || fail 19 'the menu on the map closes'\n"
        "    end=$((SECONDS + " + step + "))\n"
        "  elif hud; then r=$(results_area)\n"
        "    tap_until " + step + " Return eval '! hud || [ \"$(results_area)\" != \"$r\" ]' || fail 19 'a result page turns'\n"
        "    end=$((SECONDS + " + step + ")); fi\n"
        "  alive 'the pages'; nobox 'the pages'; sleep 0.1\n"
        "done\n"
        "[ $quiet -ge 5 ] || { snap lastpage; fail 19 \"the village after the pages (grass $g, path $p, wall $v, black $k, box $b)\"; }\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 20 'the program ends cleanly'\n"
        "step 'done'\n";
    Play(script);
}


} // namespace
