// The browser's key codes, the game's key numbers and their names; see
// web_keys.h.
#include "platform/web/web_keys.h"

#include <cstring>

namespace {

// Translates keys through a single table, read in two directions: from the browser's code to the
// game's number, and from that number to a printable name. The page asks for the number first,
// through web_key_number, and then hands it back with each key event; the game later asks for the
// name through SDL_GetKeyName. Both lookups walk the table from the top, so codes and numbers must
// each stay unique, or the later row is never found. The default bindings use the same numbers, so
// each of them needs a row to have a name.
struct key_row {
    const char *code;  // KeyboardEvent.code
    int key;           // the game's number
    const char *name;  // its name
};

// Every key the native game knows that a browser can report.
const key_row keys[] = {
    {"Backspace", 8, "backspace"}, {"Tab", 9, "tab"}, {"Enter", 13, "return"}, {"Pause", 19, "pause"},
    {"Escape", 27, "escape"}, {"Space", 32, "space"}, {"Quote", 39, "'"}, {"Comma", 44, ","},
    {"Minus", 45, "-"}, {"Period", 46, "."}, {"Slash", 47, "/"},
    {"Digit0", 48, "0"}, {"Digit1", 49, "1"}, {"Digit2", 50, "2"}, {"Digit3", 51, "3"}, {"Digit4", 52, "4"},
    {"Digit5", 53, "5"}, {"Digit6", 54, "6"}, {"Digit7", 55, "7"}, {"Digit8", 56, "8"}, {"Digit9", 57, "9"},
    {"Semicolon", 59, ";"}, {"Equal", 61, "="}, {"BracketLeft", 91, "["}, {"Backslash", 92, "\\"},
    {"IntlBackslash", 60, "<"}, {"BracketRight", 93, "]"}, {"Backquote", 96, "`"},
    {"KeyA", 97, "a"}, {"KeyB", 98, "b"}, {"KeyC", 99, "c"}, {"KeyD", 100, "d"}, {"KeyE", 101, "e"},
    {"KeyF", 102, "f"}, {"KeyG", 103, "g"}, {"KeyH", 104, "h"}, {"KeyI", 105, "i"}, {"KeyJ", 106, "j"},
    {"KeyK", 107, "k"}, {"KeyL", 108, "l"}, {"KeyM", 109, "m"}, {"KeyN", 110, "n"}, {"KeyO", 111, "o"},
    {"KeyP", 112, "p"}, {"KeyQ", 113, "q"}, {"KeyR", 114, "r"}, {"KeyS", 115, "s"}, {"KeyT", 116, "t"},
    {"KeyU", 117, "u"}, {"KeyV", 118, "v"}, {"KeyW", 119, "w"}, {"KeyX", 120, "x"}, {"KeyY", 121, "y"},
    {"KeyZ", 122, "z"}, {"Delete", 127, "delete"},
    {"Numpad0", 256, "[0]"}, {"Numpad1", 257, "[1]"}, {"Numpad2", 258, "[2]"}, {"Numpad3", 259, "[3]"},
    {"Numpad4", 260, "[4]"}, {"Numpad5", 261, "[5]"}, {"Numpad6", 262, "[6]"}, {"Numpad7", 263, "[7]"},
    {"Numpad8", 264, "[8]"}, {"Numpad9", 265, "[9]"}, {"NumpadDecimal", 266, "[.]"}, {"NumpadDivide", 267, "[/]"},
    {"NumpadMultiply", 268, "[*]"}, {"NumpadSubtract", 269, "[-]"}, {"NumpadAdd", 270, "[+]"},
    {"NumpadEnter", 271, "enter"}, {"NumpadEqual", 272, "equals"},
    {"ArrowUp", 273, "up"}, {"ArrowDown", 274, "down"}, {"ArrowRight", 275, "right"}, {"ArrowLeft", 276, "left"},
    {"Insert", 277, "insert"}, {"Home", 278, "home"}, {"End", 279, "end"}, {"PageUp", 280, "page up"},
    {"PageDown", 281, "page down"},
    {"F1", 282, "f1"}, {"F2", 283, "f2"}, {"F3", 284, "f3"}, {"F4", 285, "f4"}, {"F5", 286, "f5"},
    {"F6", 287, "f6"}, {"F7", 288, "f7"}, {"F8", 289, "f8"}, {"F9", 290, "f9"}, {"F10", 291, "f10"},
    {"F11", 292, "f11"}, {"F12", 293, "f12"}, {"F13", 294, "f13"}, {"F14", 295, "f14"}, {"F15", 296, "f15"},
    {"NumLock", 300, "numlock"}, {"CapsLock", 301, "caps lock"}, {"ScrollLock", 302, "scroll lock"},
    {"ShiftRight", 303, "right shift"}, {"ShiftLeft", 304, "left shift"}, {"ControlRight", 305, "right ctrl"},
    {"ControlLeft", 306, "left ctrl"}, {"AltRight", 307, "right alt"}, {"AltLeft", 308, "left alt"},
    {"MetaLeft", 311, "left super"}, {"MetaRight", 312, "right super"}, {"ContextMenu", 319, "menu"},
    {"PrintScreen", 316, "print screen"},
};

}  // namespace

// For example "Numpad8" gives 264, which web_key_name turns into "[8]". "Enter" gives 13 and
// "NumpadEnter" 271, so the game can bind the two separately.
int web_key_from_code(const char *code)
{
    if (code == nullptr)
        return 0;
    // The match is exact and case-sensitive: "KeyA" is found, "keya" is not.
    for (const key_row &row : keys)
        if (strcmp(row.code, code) == 0)
            return row.key;
    // Zero is free to mean no key because no row uses it, and web_push_key drops it.
    return 0;
}

// The result points at a string literal, so it stays valid for the whole run and must not be
// freed.
const char *web_key_name(int key)
{
    for (const key_row &row : keys)
        if (row.key == key)
            return row.name;
    // An empty string rather than null, so callers can print or compare the result without a
    // check.
    return "";
}

// up, right, down, left, dig, previous item, next item
const int web_default_keys[4][7] = {
    {273, 275, 274, 276, 303, 39, 92},    // the cursor keys, right Shift, ' and backslash
    {119, 100, 115, 97, 9, 113, 101},     // W D S A, Tab, Q and E
    {264, 262, 261, 260, 256, 269, 270},  // keypad 8 6 5 4, keypad 0, keypad - and +
    {105, 108, 107, 106, 110, 117, 111},  // I L K J, N, U and O
};
