/*
 * Turns a script's dialog operands into a placed DialogNode. SetupDialog copies the text through
 * its "%Q" end marker, and ReplaceItemNames expands nick-name and item-name codes and measures
 * lines and characters. SetupDialog then sizes the box from the mode, the operands or the line
 * count, and picks frame and caption acts from gDialogScene. It places the box by the speaking
 * role, the scene's talk point or the operands, clamped to the screen. Texts may also be appended
 * to a talk history kept with a tail pointer, which ResetDialogSetup frees along with clearing the
 * scene.
 */
#include "world/role/dialog_setup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/errorbox.h"
#include "base/nick_names.h"
#include "base/settings.h"
#include "draw/act_pack.h"
#include "draw/dialog_node.h"
#include "world/org/obj_tables.h"
#include "world/role/role_helpers.h"
#include "world/role/role_record.h"

DialogScene gDialogScene;
TalkHistoryNode* gTalkHistory = nullptr;

namespace {

// Must be cleared together with gTalkHistory, as FreeTalkHistory does. A stale tail would make the
// next append write into a freed node.
TalkHistoryNode* gTalkHistoryTail = nullptr;

// Each width or height unit and each measured character is 11 pixels, so a one-line text of 10
// characters gives a box 110 by 22.
constexpr uint32_t kDialogUnitPixels = 11;

constexpr char kSetupCaption[] = "\xB3]\xA9w\xB9\xEF\xB8\xDC\xB5\xA1(SetupDialog)";
constexpr char kBadSpeakerText[] =
    "\xB5L\xAE\xC4\xAA\xBA\xA8\xA4\xA6\xE2\xB8\xB9\xBDX \xA9\xCE\xA4\xA3\xA6\x62\xA6\x61\xB9\xCF\xA4WGUID(%d)";
constexpr char kBadFrameText[] = "\xB3]\xA9w\xBF\xF9\xBB~\xAA\xBA\xB9\xEF\xB8\xDC\xAE\xD8(act:%d)";
constexpr char kActErrText[] = "\xB3]\xA9w\xBF\xF9\xBB~ \nact[%d] qq[%d] dir[%d]";
// "%%" prints a literal percent sign, so the message shows "%Q".
constexpr char kNoEndText[] = "%s: no \"%%Q\" within 510 bytes";
constexpr char kItemCaption[] = "\xAA\xAB\xAB~\xA6W\xBA\xD9\xA5N\xB4\xAB";
constexpr char kCodeTooLongText[] = "!! \xC4\xB5\xA7i !!\n\xB8\xB9\xBDX\xA6r\xA6\xEA\xA4\xD3\xAA\xF8\n%s";
constexpr char kBadNumberText[] = "\xBF\xF9\xBB~\xAA\xBA\xB8\xB9\xBDX\xA6r\xA6\xEA\n%s";
constexpr char kNoItemText[] = "\xA7\xE4\xA4\xA3\xA8\xEC\xAA\xAB\xAB~ %d";

// Dialog offsets of the facing codes N, S, W, E, NW, SE, SW, NE.
constexpr int16_t kOffsetX[8] = {0, 0, 160, -160, 80, -80, 80, -80};
constexpr int16_t kOffsetY[8] = {96, -104, -64, -56, 56, -112, -112, 56};

// A byte in 0x81..0xFE starts a two-byte character. Stepping over both bytes keeps a trail byte
// from being read as '%'.
bool IsLead(uint8_t c) { return c >= 0x81 && c <= 0xFE; }

// The nine nick-name codes: "%M", the name-table row (1..3), the slot (1..3)
// and ".". Each is replaced by that slot's text.
constexpr int kNickCodeRows = 3;
constexpr size_t kNickCodeLength = 5;

// When text[i] starts a nick-name code: the code is replaced and the length
// of the name is returned (the code stays when the name would push the
// marker out: then the code's length). -1 when no code starts there.
long ReplaceNickCode(char* text, size_t i, size_t room) {
    // Anything after "%M" that matches none of the nine codes, such as "%M4", gives -1, and the
    // caller then steps past the '%'.
    if (text[i] != '%' || text[i + 1] != 'M') return -1;
    for (int row = 0; row < kNickCodeRows; ++row) {
        for (int slot = 0; slot < kNickSlots; ++slot) {
            const char code[kNickCodeLength + 1] = {'%', 'M', char('1' + row), char('1' + slot), '.', 0};
            if (std::strncmp(text + i, code, kNickCodeLength) != 0) continue;
            const char* name = NickName(row, slot);
            // room + 1 - i is the space left from position i, terminator included. For "%M12." and
            // a three-byte name, 3 is returned, so the caller skips the name instead of scanning
            // it again.
            if (MatchPrefix(text + i, code, name, uint32_t(room + 1 - i))) return long(std::strlen(name));
            return long(kNickCodeLength);
        }
    }
    return -1;
}

// Reads word i of the operands, little-endian. A word not fully inside size reads as 0: with size
// 5 and i 2, bytes 4 and 5 are needed, so the result is 0.
uint16_t Operand(const uint8_t* p, size_t size, int i) {
    size_t at = size_t(i) * 2;
    return at + 2 <= size ? uint16_t(p[at] | (p[at + 1] << 8)) : 0;
}

// Offset of "%Q" within the first `limit` bytes, or -1.
long FindMarker(const uint8_t* text, size_t size, size_t limit) {
    // Scanning limit + 2 bytes lets a marker start as late as offset limit, with its 'Q' at limit
    // + 1. A marker starting one byte later is not found.
    size_t end = std::min(size, limit + 2);
    for (size_t i = 0; i + 1 < end; ++i) {
        if (text[i] == '%' && text[i + 1] == 'Q') return long(i);
    }
    return -1;
}

void StepAct(ActRecord* act, const char* caption) {
    // A null act is skipped. A failed TakeActData reports the act's act, qq and dir.
    if (act && !TakeActData(act)) ActErrorBox(act->act, caption, kActErrText, act->act, act->qq, act->dir);
}

int FacingOf(uint32_t speaker) {
    int32_t dir = gRole[speaker].act.dir;
    // A direction outside 0..7 is treated as index 1.
    return (dir >= 0 && dir < 8) ? dir : 1;
}

void Clamp(DialogNode* n, int32_t minX, int32_t minY) {
    // The lower limits come from the caller. The right and bottom checks keep the box inside 576
    // by 456, so width 176 at x 450 moves to 400. They run last, so a box too big for the span
    // ends flush with the far edge.
    if (int16_t(n->x) < minX) n->x = minX;
    if (n->x + n->width >= 576) n->x = 576 - n->width;
    if (n->y < minY) n->y = minY;
    if (n->y + n->height >= 456) n->y = 456 - n->height;
}

} // namespace

void AppendTalkHistory(const char* text) {
    // The text is copied, so the caller's buffer may change afterwards. If an allocation fails,
    // the entry is dropped silently. calloc leaves next null, so the new node ends the list.
    auto* node = static_cast<TalkHistoryNode*>(std::calloc(1, sizeof(TalkHistoryNode)));
    if (!node) return;
    size_t length = std::strlen(text);
    node->text = static_cast<char*>(std::malloc(length + 1));
    if (!node->text) {
        std::free(node);
        return;
    }
    std::memcpy(node->text, text, length + 1);
    // The tail is kept, so appending does not walk the list.
    if (gTalkHistoryTail) gTalkHistoryTail->next = node;
    else gTalkHistory = node;
    gTalkHistoryTail = node;
}

void FreeTalkHistory() {
    TalkHistoryNode* n = gTalkHistory;
    while (n) {
        TalkHistoryNode* next = n->next;
        std::free(n->text);
        std::free(n);
        n = next;
    }
    gTalkHistory = gTalkHistoryTail = nullptr;
}

bool MatchPrefix(char* text, const char* prefix, const char* replacement, uint32_t room) {
    // Replaces prefix at the start of text with replacement, in place. room counts the bytes free
    // from text on, terminator included. An empty prefix, a mismatch or too little room returns
    // false and leaves text alone. For example, "%T12.ab" with prefix "%T12." and a three-byte
    // name needs 3 + 2 + 1 = 6 bytes.
    size_t p = std::strlen(prefix);
    if (p == 0 || std::strncmp(text, prefix, p) != 0) return false;
    size_t r = std::strlen(replacement);
    size_t rest = std::strlen(text + p);
    if (r + rest + 1 > room) return false;
    // memmove runs before memcpy because the moved tail and the name's place overlap.
    std::memmove(text + r, text + p, rest + 1);
    std::memcpy(text, replacement, r);
    return true;
}

uint32_t ReplaceItemNames(char* text) {
    // The first pass, up to "%Q", replaces "%T<digits>." with the object's name and nick-name
    // codes with names. The second pass measures the result, and the return value packs lines into
    // the high 16 bits and characters into the low 16.
    constexpr size_t kRoom = kDialogTextRoom + 2;  // the text and its "%Q"
    size_t i = 0;
    while (i < kRoom && text[i] && !(text[i] == '%' && text[i + 1] == 'Q')) {
        if (!(text[i] == '%' && text[i + 1] == 'T')) {
            const long nick = ReplaceNickCode(text, i, kRoom);
            if (nick >= 0) {
                i += size_t(nick);
                continue;
            }
            // A two-byte character is stepped over whole, unless its second byte is the
            // terminator.
            i += (IsLead(uint8_t(text[i])) && text[i + 1]) ? 2 : 1;
            continue;
        }
        // The code: "%T", its digits and the "."; at most 7 bytes are looked at.
        char code[16] = {};
        size_t n = 0;
        while (n < 7 && text[i + n] && text[i + n] != '.') {
            code[n] = text[i + n];
            ++n;
        }
        // With seven bytes looked at, at most four digits fit: "%T1234." is read. "%T12345.", or a
        // code with no ".", shows both errors and skips four bytes.
        bool dot = text[i + n] == '.';
        if (n >= 7 || !dot) {
            code[n] = '.';
            ErrorBox(kItemCaption, kCodeTooLongText, code);
            ErrorBox(kItemCaption, kBadNumberText, code);
            i += 4;
            continue;
        }
        char* end = nullptr;
        long id = std::strtol(code + 2, &end, 10);
        // Rejects a code with no digits ("%T."), any non-digit before the ".", and a negative
        // number. strtol also accepts leading spaces or a '+'.
        if (n == 2 || end != code + n || id < 0) {
            code[n] = '.';
            ErrorBox(kItemCaption, kBadNumberText, code);
            i += 4;
            continue;
        }
        // The record is read only for its name. Its text is released at once, and only record.name
        // is used afterwards.
        ObjRecord record{};
        int found = ReadObjRecord(&record, uint32_t(id));
        FreeRecordText(&record);
        if (!found) {
            ErrorBox(kItemCaption, kNoItemText, int(id));
            i += 4;
            continue;
        }
        // Putting the "." back makes the prefix the whole code, so MatchPrefix swaps all of it for
        // the name.
        code[n] = '.';
        if (MatchPrefix(text + i, code, record.name, uint32_t(kRoom + 1 - i))) {
            i += std::strlen(record.name);
        } else {
            i += n + 1;  // the name would push the marker out: the code stays
        }
    }
    // Measure lines and characters.
    uint32_t lines = 1, chars = 0, column = 0;
    for (size_t k = 0; k < kRoom && text[k];) {
        if (text[k] == '%') {
            char c = text[k + 1];
            if (c == 'Q') break;
            if (c == 'K' || c == 'L' || c == 'N' || c == 'P') {
                ++lines;
                column = 0;
                k += 2;
                continue;
            }
            if (c == 'C' || c == 'D' || c == 'S') {
                k += 3;
                continue;
            }
            if (c == 'A' || c == 'B') {
                k += 2;
                continue;
            }
        }
        ++chars;
        // The 21st character on a line wraps it, and that character opens the next line at column
        // 1. So 25 plain characters give 2 lines and 25 characters.
        if (++column == 21) {
            ++lines;
            column = 1;
        }
        ++k;
    }
    return (lines << 16) | chars;
}

void AppendDialogNode(DialogNode* node) {
    // Walks gDialogList to its tail. Clearing next first makes the node end the list.
    node->next = nullptr;
    DialogNode** link = &gDialogList;
    while (*link) link = &(*link)->next;
    *link = node;
}

bool SetupDialog(DialogNode* node, const uint8_t* operands, size_t size, const char* caption, uint32_t mode,
                 uint16_t xOffset, uint16_t value) {
    // A caller that has already set an anchor keeps it, and the box is then not re-centred on a
    // role or on the talk point.
    bool anchored = node->anchorX != 0 || node->anchorY != 0;
    bool free = (node->flags & kDlgFromOrigin) != 0;
    uint32_t kind = mode & kDialogKindMask;
    bool oneLine = (mode & kDialogOneLine) != 0;
    // The text starts after 6 operand words for kind 1, after 4 for kind 2 and after 2 otherwise,
    // so at byte 12 for kind 1. A one-line box from the origin always uses 2.
    int textWord = kind == 1 ? 6 : kind == 2 ? 4 : 2;
    if (oneLine && free) textWord = 2;
    size_t start = size_t(textWord) * 2;
    // If no "%Q" lies within kDialogTextRoom bytes, or the text start is past the operands, the
    // node is reset and the call fails.
    long marker = start <= size ? FindMarker(operands + start, size - start, kDialogTextRoom) : -1;
    if (marker < 0) {
        ErrorBox(kSetupCaption, kNoEndText, "SetupDialog");
        *node = DialogNode{};
        return false;
    }
    std::memset(node->text, 0, sizeof node->text);
    // Copies the text together with its "%Q", and the zeroed buffer ends it.
    std::memcpy(node->text, operands + start, size_t(marker) + 2);
    node->readPos = node->pageStart = 0;
    uint32_t measure = ReplaceItemNames(node->text);
    int32_t lines = int32_t(measure >> 16), chars = int32_t(measure & 0xFFFF);
    if (mode & kDialogHistory) AppendTalkHistory(node->text);

    const int32_t u = int32_t(kDialogUnitPixels);
    // One-line boxes are as wide as the measured characters and two units high. Kinds 1 and 2 read
    // width and height from words 4 and 5, or from words 2 and 3. Otherwise the line count
    // decides: up to 3 lines gives 16 by 6 units (176 by 66 pixels), 4 lines gives 18 by 8, and
    // more gives 20 by 10.
    if (oneLine) {
        node->width = u * chars;
        node->height = 2 * u;
    } else if (kind == 1) {
        node->width = u * Operand(operands, size, 4);
        node->height = u * Operand(operands, size, 5);
    } else if (kind == 2) {
        node->width = u * Operand(operands, size, 2);
        node->height = u * Operand(operands, size, 3);
    } else {
        node->width = u * (lines > 4 ? 20 : lines == 4 ? 18 : 16);
        node->height = u * (lines > 4 ? 10 : lines == 4 ? 8 : 6);
    }

    uint16_t guid = Operand(operands, size, 0);
    uint32_t speaker = kDialogNoSpeaker;
    // A from-origin box, or guid kGuidNone, has no speaker. A guid that does not resolve to a role
    // below kMaxRoles resets the node and fails.
    bool hasSpeaker = guid != kGuidNone && !free;
    if (hasSpeaker && (!ResolveRole(guid, &speaker) || speaker >= kMaxRoles)) {
        ErrorBox(kSetupCaption, kBadSpeakerText, int(guid));
        *node = DialogNode{};
        return false;
    }
    if (!hasSpeaker) speaker = kDialogNoSpeaker;

    int act = Operand(operands, size, 1);
    int frame = 0;
    while (frame < 4 && !(gDialogScene.frames[frame] && gDialogScene.frames[frame]->act == act)) ++frame;
    if (frame == 4) {
        ErrorBox("SetupDialog", kBadFrameText, act);
        frame = 0;
    }
    node->frameAct = gDialogScene.frames[frame];
    StepAct(gDialogScene.frames[frame], "Act Err(Dialog:Frame)");
    node->captionAct = nullptr;
    std::memset(node->caption, 0, sizeof node->caption);
    if (caption && caption[0]) {
        node->captionAct = gDialogScene.captions[frame];
        // The caption is cut to kDialogCaptionBytes - 1 bytes, and the cleared buffer ends it.
        std::strncpy(node->caption, caption, kDialogCaptionBytes - 1);
        StepAct(gDialogScene.captions[frame], "Act Err(Dialog:Caption)");
    }

    node->speaker = uint16_t(speaker);
    node->typeDelay = uint16_t(2 * gTextSpeed);
    node->border[0] = node->border[1] = 4;
    node->inset = 4;
    bool tall = (node->flags & kDlgTall) != 0;
    int32_t tallShift = 0;
    if (tall) {
        node->border[0] = node->border[1] = 5;
        // A tall box's facing offset is changed by -48 when the speaker's y offset is positive,
        // and by 32 otherwise.
        if (hasSpeaker) tallShift = kOffsetY[FacingOf(speaker)] > 0 ? -48 : 32;
    }
    // When role 0 is the speaker, the role itself is moved near the camera's top-left corner, and
    // its box keeps its operand position below.
    if (hasSpeaker && speaker == 0) {
        gRole[0].x = gDialogScene.cameraLeft + 64;
        gRole[0].y = gDialogScene.cameraTop + 16;
    }
    node->x = Operand(operands, size, 2);
    node->y = Operand(operands, size, 3);
    // In centred mode word 2 is the box's middle, so x 300 with width 176 gives 212.
    if (mode & kDialogCentred) node->x -= node->width / 2;

    // A one-line box from the origin takes x from value: value 200 with height 22 gives 162, never
    // below 16. It is then kept inside 608 by 464 and placed no further.
    if (oneLine && free) {
        node->x = std::max<int32_t>(int32_t(value) - node->height - 16, 16);
        node->y = std::max<int32_t>(node->y, 16);
        if (node->x + node->width >= 608) node->x = 608 - node->width;
        if (node->y + node->height >= 464) node->y = 464 - node->height;
        return true;
    }
    // Kind 1 and any other kind keep their operand position, unclamped.
    if (kind != 0 && kind != 2) return true;

    if (!anchored) {
        if (hasSpeaker && speaker != 0) {
            node->anchorX = gRole[speaker].x;
            node->anchorY = gRole[speaker].y;
        } else if (!hasSpeaker) {
            node->anchorX = gDialogScene.talkX;
            node->anchorY = gDialogScene.talkY;
        }
        // Centring turns the anchor into screen coordinates by subtracting the camera corner.
        if (!(hasSpeaker && speaker == 0)) {
            node->x = node->anchorX - node->width / 2 - gDialogScene.cameraLeft;
            node->y = node->anchorY - node->height / 2 - gDialogScene.cameraTop;
        }
    }
    // With a speaker and not from the origin, kDialogOffsets takes the offsets from xOffset and
    // value. Otherwise the box moves by the facing's table entry plus the tall shift. Boxes
    // without a speaker use entry 1.
    if (!free && hasSpeaker) {
        int f = FacingOf(speaker);
        if (mode & kDialogOffsets) {
            // The offsets are signed words: a box may move left or up.
            node->x += int16_t(xOffset);
            node->y += int16_t(value);
        } else {
            node->x += kOffsetX[f];
            node->y += kOffsetY[f] + tallShift;
        }
    } else {
        node->x += kOffsetX[1];
        node->y += kOffsetY[1];
    }
    Clamp(node, 30, 40);
    if (!(mode & kDialogOffsets) && !tall && hasSpeaker) {
        int32_t sx = gRole[speaker].x - gDialogScene.cameraLeft, sy = gRole[speaker].y - gDialogScene.cameraTop;
        // When the speaker's screen point lies within the box widened by 16 on the left and top,
        // 48 on the right and 64 below, the box moves once more by the facing offset. It is then
        // clamped with the looser limits 24 and 32.
        if (sx > node->x - 16 && sx < node->x + node->width + 48 && sy > node->y - 16 && sy < node->y + node->height + 64) {
            int f = FacingOf(speaker);
            node->x += kOffsetX[f];
            node->y += kOffsetY[f];
            Clamp(node, 24, 32);
        }
    }
    return true;
}

void ResetDialogSetup() {
    FreeTalkHistory();
    gDialogScene = DialogScene{};
}
