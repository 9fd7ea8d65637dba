// The description boxes of the item, equipment and magic pages in the real
// program on a virtual X display, played with xdotool from a saved game: the
// menu key, each page from the icon bar, the description key (F1) over its
// chosen entry, and the back key. The box stands with its top edge at y 340
// and nothing of the page shows through it (the item page's name strip and
// its list's rim under the box are hidden); the equipment page shows the
// slot pictures in front of its eight labelled slots. No error box at any
// step. With KYV_XVFB_SHOTS set the grabs are kept there.
#include "xvfb_fixture.h"

#include <string>

#include "sample_slot.h"
#include "tools/sample_art.h"

namespace {

class DescriptionXvfb : public SampleOnVirtualDisplay {};

TEST_F(DescriptionXvfb, TheDescriptionBoxesOfTheItemEquipmentAndMagicPages) {
    const std::string& dir = folder.Path();
    folder.MakeFolder("save");
    folder.Write("save/0.sav", SampleReadySlot());

    const std::string step = std::to_string(kStepSeconds);
    const std::string page = ScreenNear(kArtMenuPage), edge = ScreenNear(kArtWindowEdge);
    const std::string grass = ScreenNear(StoryTileColour(kTileGrass)), ink = ScreenNear(ArtRgb(25, 23, 17));
    const std::string panel = ScreenNear(ArtRgb(8, 6, 14)), slot = ScreenNear(kArtEquipSlotColour);
    std::string script = SampleScriptHelpers(dir) +
        "loadscreen() { l=$(near 0 0 640 480 " + page + "); [ $l -ge 100000 ]; }\n"
        "village() { g=$(near 0 0 640 480 " + grass + "); [ $g -ge 150000 ]; }\n"
        "menu() { m=$(near 320 120 320 360 " + page + "); [ $m -ge 100000 ]; }\n"
        "ground() { l=$(near 0 80 180 400 " + panel + "); r=$(near 200 60 440 420 " + page + ");\n"
        "  [ $r -ge 20000 ] && [ $l -ge 15000 ]; }\n"
        "bare() { a=$(near 560 440 80 40 3150A4 12); [ $a -ge 150 ]; }\n"
        "opened() { ! bare && ground; }\n"
        // The box's top edge: the frame's pieces along y 332..339 over its
        // width; `nobox` is the xvfb fixture's (no error box).
        "boxtop() { t=$(near 228 332 360 8 " + edge + "); [ $t -ge 400 ]; }\n"
        // The item page's name strip (218, 452): the item's name in the ink.
        "named() { s=$(near 218 450 200 24 " + ink + "); [ $s -ge 20 ]; }\n"
        // Under the box: the strip's name and the list's rim along y 441.
        "covered() { s=$(near 218 450 200 24 " + ink + "); r=$(near 228 440 360 3 " + edge + ");\n"
        "  [ $s -eq 0 ] && [ $r -eq 0 ]; }\n"
        // The equipment page's slot pictures, one in front of each of the
        // eight labelled slots.
        "slots() { p=$(near 200 100 40 310 " + slot + "); [ $p -ge 800 ]; }\n" +
        StartTheProgram(program, dir) +
        "step 'click continue'\n"
        "click_launcher -10 12\n"
        "until_shown " + step + " loadscreen || { alive 'the load screen'; fail 21 \"the load screen ($l)\"; }\n"
        "xdotool windowfocus --sync \"$(window)\"\n"
        "tap_until " + step + " Return village || fail 12 \"the village ($g)\"\n"
        "step 'the menu and the item page'\n"
        "tap_until " + step + " Return menu || fail 13 \"the menu opens ($m)\"\n"
        "tap_until " + step + " Return opened || fail 13 \"the item page opens (panel $l, page $r)\"\n"
        // Filter 1 lists the herbs: a name in the strip.
        "tap_until " + step + " Right named || fail 13 \"the item's name in the strip ($s)\"\n"
        "snap items; nobox 'the item page'\n"
        "step 'the item description'\n"
        "xdotool keydown F1; until_shown " + step + " boxtop; shown=$?; xdotool keyup F1\n"
        "[ $shown = 0 ] || fail 14 \"the item description's box at y 340 ($t)\"\n"
        "until_shown " + step + " covered || fail 14 \"the box hides the name strip and the rim (name $s, rim $r)\"\n"
        "snap item-description; nobox 'the item description'\n"
        "tap_until " + step + " Escape eval '! boxtop' || fail 14 'the box goes'\n"
        "tap_until " + step + " Escape bare || fail 15 \"the item page closes ($a)\"\n"
        "step 'the equipment page and its description'\n"
        "tap Right; sleep 1\n"
        "tap_until " + step + " Return opened || fail 16 \"the equipment page opens (panel $l, page $r)\"\n"
        "until_shown " + step + " slots || fail 16 \"the slot pictures in front of the slots ($p)\"\n"
        "snap equip; nobox 'the equipment page'\n"
        "xdotool keydown F1; until_shown " + step + " boxtop; shown=$?; xdotool keyup F1\n"
        "[ $shown = 0 ] || fail 17 \"the equipment description's box at y 340 ($t)\"\n"
        "snap equip-description; nobox 'the equipment description'\n"
        "tap_until " + step + " Escape eval '! boxtop' || fail 17 'the box goes'\n"
        "tap_until " + step + " Escape bare || fail 17 \"the equipment page closes ($a)\"\n"
        "step 'the magic page and its description'\n"
        "tap Right; sleep 1\n"
        "tap_until " + step + " Return opened || fail 18 \"the magic page opens (panel $l, page $r)\"\n"
        "snap magic; nobox 'the magic page'\n"
        "xdotool keydown F1; until_shown " + step + " boxtop; shown=$?; xdotool keyup F1\n"
        "[ $shown = 0 ] || fail 19 \"the magic description's box at y 340 ($t)\"\n"
        "snap magic-description; nobox 'the magic description'\n"
        "tap_until " + step + " Escape eval '! boxtop' || fail 19 'the box goes'\n"
        "tap_until " + step + " Escape bare || fail 19 \"the magic page closes ($a)\"\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 20 'the program ends cleanly'\n"
        "step 'done'\n";
    Play(script);
}

} // namespace
