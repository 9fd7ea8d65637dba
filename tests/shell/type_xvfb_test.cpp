// A name typed on a Linux keyboard through the SDL back-end reaches the field
// as Big5: the real window on a virtual X display, keys sent with xdotool.
// scripts/setup installs Xvfb, xdotool and xmodmap.
#include "xvfb_fixture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The Unicode code point of one UTF-8 character.
uint32_t CodePoint(const std::string& c) {
    const auto b = [&c](size_t i) { return uint32_t(uint8_t(c[i])); };
    if (c.size() == 1) return b(0);
    if (c.size() == 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    if (c.size() == 3) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
}

// Types the characters one by one, then Enter, into the check command's
// window once it has the keyboard; returns the field as hex bytes, or the
// script's failure with the step it failed at and its log. Each character
// is typed once the one before has arrived (the command reports each).
// Characters the keyboard lacks get keys of their own on the test's X
// server before the command starts: xdotool would otherwise map a spare key
// for each and take the mapping back at once, and a window that reads the
// key after that (on a busy machine) gets nothing. (Which is also why these
// runs once sent a character first that the field refuses: the window
// missed the first key xdotool mapped while it was busy starting.)
std::string TypeIntoField(const std::string& edition, const std::vector<std::string>& characters) {
    InstallFolder folder;
    const std::string program = BuildTreeProgram("type_check_sdl");
    const std::string out = folder.Path() + "out.txt";
    std::string bindings;
    for (const std::string& c : characters)
        if (CodePoint(c) > 0x7F) {
            char name[16];
            std::snprintf(name, sizeof name, "U%04X", CodePoint(c));
            bindings += "bind " + std::string(name) + "\n";
        }
    std::string script =
        "export ASAN_OPTIONS=detect_leaks=0 XDG_RUNTIME_DIR='" + folder.Path() + "'\n"
        // `said WORD SECONDS` waits until the command has said the word.
        "said() { local end=$((SECONDS + $2)); until grep -q \"^$1\" '" + out + "'; do\n"
        "  [ $SECONDS -lt $end ] || return 1; sleep 0.05; done; }\n"
        "arrived() { grep -c '^char' '" + out + "'; }\n"
        // `type_one TEXT` types it and waits until it has arrived.
        "type_one() { local n=$(arrived) end=$((SECONDS + 120)); xdotool type --delay 0 \"$1\" || fail 13 'type a character'\n"
        "  until [ $(arrived) -gt $n ]; do [ $SECONDS -lt $end ] || fail 13 \"the character $1 arrives (the command said: $(tr '\\n' ' ' <'" + out + "'))\"\n"
        "    sleep 0.05; done; }\n"
        "step 'keys for the characters the keyboard lacks'\n"
        "free=$(xmodmap -pke | awk 'NF == 3 { print $2 }' | tail -n +2)\n"
        "bind() { local k; k=$(echo $free | cut -d' ' -f1); free=$(echo $free | cut -d' ' -f2-)\n"
        "  [ -n \"$k\" ] && xmodmap -e \"keycode $k = $1 $1\" || fail 16 \"a key for $1\"; echo \"key $k: $1\"; }\n" +
        bindings +
        "step 'start the check command'\n"
        "'" + program + "' " + edition + " > '" + out + "' & pid=$!\n"
        "said ready 120 || fail 11 'the check command opens its window'\n"
        "step 'find its window'\n"
        "w=$(xdotool search --sync --name TypeCheck | head -1) || fail 11 'find its window'\n"
        "step 'give it the keyboard'\n"
        "xdotool windowfocus --sync \"$w\" || fail 12 'give it the keyboard'\n"
        "said focused 120 || fail 12 'the window has the keyboard'\n"
        "step 'type the characters'\n";
    for (const std::string& c : characters) script += "type_one '" + c + "'\n";
    script +=
        "step 'press Return'\n"
        "xdotool key --delay 0 Return || fail 14 'press Return'\n"
        "step 'the command ends'\n"
        "wait $pid || fail 15 'the command ends without an error'\n"
        "step 'done'\n";
    const XvfbResult r = RunOnVirtualDisplay(folder, script, 900);
    if (r.code != 0) return "script failed: " + Explain(r);
    std::vector<uint8_t> bytes = folder.Read("out.txt");
    std::string text(bytes.begin(), bytes.end());
    // "ready", "focused", the characters, then the hex line last.
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t at = text.rfind('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

TEST(TypeXvfb, SimplifiedEditionStoresTheBig5OfTheTraditionalForm) {
    const std::string missing = MissingTools({"Xvfb", "xauth", "mcookie", "xdotool", "xmodmap"});
    ASSERT_TRUE(missing.empty()) << "missing tool: " << missing << " (scripts/setup installs it)";
    // "a", the simplified "country" (stored as the Big5 of its traditional
    // form) and '%' (refused).
    EXPECT_EQ(TypeIntoField("simp", {"a", "\xE5\x9B\xBD", "%"}), "61B0EA");
}

TEST(TypeXvfb, TraditionalEditionTypesCodePage950) {
    const std::string missing = MissingTools({"Xvfb", "xauth", "mcookie", "xdotool", "xmodmap"});
    ASSERT_TRUE(missing.empty()) << "missing tool: " << missing << " (scripts/setup installs it)";
    EXPECT_EQ(TypeIntoField("dvd", {"\xE4\xB8\xAD", "b", "\xE5\x9C\x8B"}), "A4A462B0EA");
}

} // namespace
