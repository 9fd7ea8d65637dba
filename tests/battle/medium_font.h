// The medium font at 16 on a stand-in face drawing onto the 640 x 480
// screen: by default the face of tests/support/text_log.h, whose every
// glyph is one pixel at (2, 2) of its cell.
#pragma once
#include "base/edition.h"
#include "draw/text_font.h"
#include "platform/plat_font.h"
#include "tests/support/text_log.h"

inline void OpenMediumFont(PlatGlyphRasteriser face = TextLog::Dot) {
    PlatFontSetRasteriser(face);
    gFontMedium.Init(nullptr);
    gFontMedium.SetFont(gEdition.fontFace, 16);
    gFontMedium.SetTarget(640, 480);
}
