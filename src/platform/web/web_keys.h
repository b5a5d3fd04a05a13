// The browser's keys as the game's key numbers. The page reads
// KeyboardEvent.code (the key's place on the keyboard, the same with any
// layout and with NumLock on or off) and the game gets the number the
// native game gives that key, and its name.
#ifndef KORVADEL_WEB_KEYS_H
#define KORVADEL_WEB_KEYS_H

// The key number of a KeyboardEvent.code ("ArrowUp", "KeyW", "Numpad8" ...);
// 0 for a code the game has no number for.
int web_key_from_code(const char *code);

// The key's name in lower case as the native library names it ("up",
// "right ctrl", "[8]" for keypad 8); "" for a number that is no key.
const char *web_key_name(int key);

// The browser's own defaults for the four players' keys: no Ctrl and no
// Alt (the browser keeps Ctrl+W, Ctrl+T, Ctrl+N and Alt for itself).
// A row per player: up, right, down, left, dig, previous item, next item.
extern const int web_default_keys[4][7];

#endif
