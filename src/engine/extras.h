// The settings beyond korvadel.cfg, kept in data/korvadel-extras.cfg: a small
// registry of named, typed settings with defaults and bounds, read from and
// written to one key=value file.
//
// Adding a setting takes one line in the file that uses it, e.g.
//
//     [[maybe_unused]] static const int audio = extras_define_bool("audio", "AUDIO", 1);
//     ... if (extras_get_bool("audio")) ...
//
// Definitions may run during static initialisation (the registry is built
// on first use) or at any time before extras_load; defining a key again
// with the same kind returns the setting already there. Keys are lower case
// letters, digits and '_' (at most 31 characters). The label is what the
// extras screen shows in front of the value.
//
// The file: one "key=value" per line (blanks around '=' and at the ends
// are ignored; empty lines and lines starting with '#' are skipped). Ints
// are decimal with an optional sign and must lie within the bounds; bools
// read on/off, 1/0, yes/no, true/false; enums read one of their names; text
// is printable ASCII up to its maximum length. A line with an unknown key,
// a bad value or no '=' is skipped with one line on stderr (after the first
// ten such lines only a count is given at the end); the same key twice: the
// later line wins. Reads are bounded: lines longer than EXTRAS_LINE_MAX are
// reported once and skipped, and reading stops after EXTRAS_FILE_MAX bytes.
//
// The file is written only by extras_save (the SAVE row of the extras
// screen, or a feature that says so); without a file the defaults apply and
// nothing is written.
#ifndef KORVADEL_EXTRAS_H
#define KORVADEL_EXTRAS_H

#include <cstddef>

#define EXTRAS_FILE "korvadel-extras.cfg"  // below the data directory
#define EXTRAS_KEY_MAX 31
#define EXTRAS_TEXT_MAX 63
#define EXTRAS_LINE_MAX 256
#define EXTRAS_FILE_MAX (64 * 1024)
#define EXTRAS_MESSAGES_MAX 10

enum extras_kind { EXTRAS_INT, EXTRAS_BOOL, EXTRAS_ENUM, EXTRAS_TEXT };

// Each returns the setting's id (>= 0), or -1 when the key is malformed, the
// bounds make no sense or the key exists with another kind. A default
// outside the bounds is brought inside them.
int extras_define_int(const char *key, const char *label, int def, int min, int max);
int extras_define_bool(const char *key, const char *label, int def);
// names: count names (lower case, no blanks), copied; def is an index.
int extras_define_enum(const char *key, const char *label, const char *const *names, int count, int def);
int extras_define_text(const char *key, const char *label, const char *def, int max_len);

// The id of a key, -1 when it is not defined.
int extras_find(const char *key);
int extras_count();  // settings defined, ids 0 .. count - 1

// Values. Ints give the number, bools 0/1, enums the index of the name;
// an unknown key gives 0 (text: the empty text).
int extras_get_int(const char *key);
int extras_get_bool(const char *key);
int extras_get_enum(const char *key);
const char *extras_get_enum_name(const char *key);
const char *extras_get_text(const char *key);

// Setting a value: 0 when taken, -1 when the key is unknown, of another
// kind or the value is outside its bounds (the old value stays).
int extras_set_int(const char *key, int value);  // ints, bools (0/1), enums (index)
int extras_set_text(const char *key, const char *text);

// What the extras screen needs of a setting by id.
enum extras_kind extras_kind_of(int id);
const char *extras_key_of(int id);
const char *extras_label_of(int id);
// One step of Left (-1) or Right (+1): ints move within their bounds (no
// wrap), bools toggle, enums wrap round their names; text is unchanged.
void extras_step(int id, int direction);
// The value as shown: a number, ON / OFF, the enum name in capitals, the text.
void extras_format_value(int id, char *out, size_t size);
int extras_text_max(int id);

// Back to the defaults (tests; extras_load does it first).
void extras_reset();
// Reads data/korvadel-extras.cfg (through utils_fullname); a missing file
// is no error. extras_load_path reads any path (tests, tools).
void extras_load();
void extras_load_path(const char *path);
// The whole file as extras_save writes it: every setting, sorted by key.
size_t extras_format_file(char *out, size_t size);
// Writes the file atomically; 0 on success, else -1 after one line on stderr.
int extras_save();

#endif
