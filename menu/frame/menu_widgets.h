// The menus' own widgets: the vertical scroll bar and the menu's ways of
// drawing an act record, on the fills, the framed box and the shadowed text
// that the world, the menus and the battle share (draw/widgets.h). Everything
// draws on the locked back buffer (gBackPixels).
#pragma once
#include <cstdint>

#include "draw/widgets.h"

struct ActRecord;
struct ListState;

// Where DrawBar put the bar's parts.
struct BarPlaces {
    int top, thumbTop, thumbBottom, bottom;
};
// A vertical scroll bar of height h at (x, y); start and end (0..1) place
// the thumb; flags bit 0 and 1 light the top and bottom caps.
BarPlaces DrawBar(int x, int y, int h, uint32_t flags, float start, float end);

// The record's next frame, translucent at alpha (1..16); 0 when the act
// cannot be stepped (one box per act, then nothing is drawn).
int DrawActGhost(ActRecord* record, int x, int y, int alpha, const char* tag = "Act Err(Menu::DrawActGhost)");
// The frame outlined in white, then the frame.
int DrawActBorder(ActRecord* record, int x, int y);
int DrawActAlpha(ActRecord* record, int x, int y, int alpha);
// Steps the record; a record that cannot be stepped is reported with the
// tag once per tag, act, qq and dir until ResetMenuWidgets.
bool StepMenuAct(ActRecord* record, const char* tag);

// The description box of the item, equipment and magic pages: it slides
// between y 340 (open) and 480 (closed) by a step that starts at 128 and
// halves each frame. While it moves or stands open it is drawn as a band
// of eighth brightness from (216, y - 8) to the screen's foot, the menus'
// frame window (with its middle) from (220, y) to (596, 470) and the text in
// it, wrapped at 360 pixels.
constexpr int32_t kSlidingBoxOpenY = 340, kSlidingBoxClosedY = 480, kSlidingBoxFirstStep = 128;
struct SlidingTextBox {
    int32_t y = kSlidingBoxClosedY;
    int32_t step = 0;  // 0: standing
    bool closing = false;
};
// Starts the slide up from y 480.
void OpenSlidingTextBox(SlidingTextBox* box);
// Starts the slide back down from where the box stands.
void CloseSlidingTextBox(SlidingTextBox* box);
// Closed at once, no slide.
void HideSlidingTextBox(SlidingTextBox* box);
// One frame of the slide (the page's frame handler calls it every frame).
void StepSlidingTextBox(SlidingTextBox* box);
// Whether the box is on the screen (moving or open).
inline bool SlidingTextBoxShown(const SlidingTextBox& box) { return box.y < kSlidingBoxClosedY; }
// Draws the box where it stands, with the text (null: the box alone);
// nothing while it is closed.
void DrawSlidingTextBox(const SlidingTextBox& box, const char* text);

// The travel box of the travel item and the travel magic: a framed box at
// (400, 196), 162 x 208, with up to 8 destinations of gTravelList 24 pixels
// apart from the window's top, the cursor's entry lit (150 x 24), and a
// scroll bar at (550, 208) when there are more than 8. Entry i of the
// window is the 150 x 24 rectangle at (400, 196 + 24 i).
constexpr int kTravelBoxX = 400, kTravelBoxY = 196, kTravelBoxRows = 8;
constexpr int kTravelEntryWidth = 150, kTravelEntryHeight = 24;
void DrawTravelBox(const ListState& window);

// The back buffer cleared to black and shown (before a map is loaded).
void ShowBlackScreen();

// The once-only reports forgotten (a new menu, tests).
void ResetMenuWidgets();
