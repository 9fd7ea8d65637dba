// The block the start of a game makes for the world: the image of the role
// database "maps.dat" (the file from byte 512 to its end; its first 512
// bytes are a head that is not read). The running talk's script window is
// the talk machine's own (world/script/talk_machine.h), cleared at start-up.
#pragma once
#include <cstdint>

constexpr uint32_t kMapsHeadBytes = 512;

extern uint8_t* gMapsImage;
extern uint32_t gMapsImageSize;

enum MapsImageResult : int {
    kMapsImageRead = 0,
    kMapsImageMissing,   // the file does not open
    kMapsImageTooShort,  // nothing after its head: there is no image
    kMapsImageNoMemory,
    kMapsImageShortRead,
};
// Replaces gMapsImage with "maps.dat" of the install folder from byte 512
// on, and binds the role definitions (table 1) in it. On any failure
// gMapsImage is left empty (null, size 0) with no definitions bound.
MapsImageResult ReadMapsImage();

void FreeMapsImage();
// The image freed (tests).
void ResetGameBuffers();
