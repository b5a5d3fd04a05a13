// The page's KeyboardEvent.code values as the game's key numbers and names:
// the same number the native game gives the key, whatever the layout and
// NumLock (the browser reports the keypad's place either way).
#include <gtest/gtest.h>

#include <set>

#include "platform/keys.h"
#include "platform/web/web_keys.h"

namespace {

struct key_case {
    const char *code;
    int key;
    const char *name;
};

// What players press: the four default sets, the function keys, the keys
// the menus use, and those a browser reports apart from the native names.
const key_case cases[] = {
    {"ArrowUp", KEY_UP, "up"},           {"ArrowRight", KEY_RIGHT, "right"},
    {"ArrowDown", KEY_DOWN, "down"},     {"ArrowLeft", KEY_LEFT, "left"},
    {"ControlRight", KEY_RCTRL, "right ctrl"}, {"ShiftRight", 303, "right shift"},
    {"Enter", KEY_RETURN, "return"},     {"NumpadEnter", 271, "enter"},
    {"Escape", KEY_ESCAPE, "escape"},    {"Space", KEY_SPACE, "space"},
    {"Tab", KEY_TAB, "tab"},             {"KeyW", 'w', "w"},
    {"KeyA", 'a', "a"},                  {"KeyZ", 'z', "z"},
    {"Digit0", KEY_0, "0"},              {"Digit4", KEY_4, "4"},
    {"Equal", '=', "="},                 {"Minus", '-', "-"},
    {"Backslash", '\\', "\\"},           {"Quote", '\'', "'"},
    // The keypad: the same numbers with NumLock on (digits) or off (arrows).
    {"Numpad0", 256, "[0]"},             {"Numpad4", 260, "[4]"},
    {"Numpad5", 261, "[5]"},             {"Numpad6", 262, "[6]"},
    {"Numpad8", 264, "[8]"},             {"NumpadSubtract", 269, "[-]"},
    {"NumpadAdd", 270, "[+]"},           {"NumpadDecimal", 266, "[.]"},
    {"F1", KEY_F1, "f1"},                {"F6", KEY_F6, "f6"},
    {"F9", KEY_F9, "f9"},                {"F10", KEY_F10, "f10"},
    {"F11", KEY_F11, "f11"},             {"PageUp", 280, "page up"},
};

TEST(WebKeys, CodesGiveTheNativeNumbersAndNames)
{
    for (const key_case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(web_key_from_code(c.code), c.key);
        EXPECT_STREQ(web_key_name(c.key), c.name);
    }
}

TEST(WebKeys, UnknownCodesAndNumbersGiveNothing)
{
    for (const char *code : {"", "Numpad", "KeyAA", "arrowup", "Fn", "MediaPlayPause"})
        EXPECT_EQ(web_key_from_code(code), 0) << code;
    EXPECT_EQ(web_key_from_code(nullptr), 0);
    for (int key : {0, -1, 1, 200, 999})
        EXPECT_STREQ(web_key_name(key), "") << key;
}

// The browser's default keys avoid Ctrl and Alt (the browser keeps Ctrl+W,
// Ctrl+T and Ctrl+N), each is a key the page can report, and no key does
// two jobs.
TEST(WebKeys, DefaultKeysAvoidTheBrowsersShortcuts)
{
    const std::set<int> modifiers = {305, 306, 307, 308, 311, 312};
    std::set<int> used;
    for (int p = 0; p < 4; p++)
        for (int i = 0; i < 7; i++) {
            const int key = web_default_keys[p][i];
            SCOPED_TRACE(testing::Message() << "player " << p + 1 << " control " << i);
            EXPECT_EQ(modifiers.count(key), 0u);
            EXPECT_STRNE(web_key_name(key), "");
            EXPECT_TRUE(used.insert(key).second);
        }
}

}  // namespace
