// The settings beyond korvadel.cfg, kept in data/korvadel-extras.cfg. What
// settings there are is one table (engine/extras_table.h); this is the store
// of their values and the file's reader and writer.
//
// The file: one "key=value" per line (blanks around '=' and at the ends
// are ignored; empty lines and lines starting with '#' are skipped; a
// byte-order mark at the start is skipped). Ints are decimal with an
// optional sign and must lie within the bounds; bools read on/off, 1/0,
// yes/no, true/false; enums read one of their names; text is printable
// ASCII up to its maximum length. A line with an unknown key, a bad value,
// no '=' or a NUL byte is skipped with one line on stderr (after the first
// ten such lines only a count is given at the end); the same key twice: the
// later line wins. Reads are bounded: only a regular file is read, lines
// longer than EXTRAS_LINE_MAX are reported once and skipped, and reading
// stops after EXTRAS_FILE_MAX bytes.
//
// The file is written only by extras_save (a SAVE row, or a feature that
// says so); without a file the defaults apply and nothing is written. A
// save keeps the lines it read in place, comments and keys it does not know
// included, with the values of the settings brought up to date; settings
// the file lacked follow at the end, sorted by key.
#ifndef KORVADEL_EXTRAS_H
#define KORVADEL_EXTRAS_H

#include <cstddef>
#include <string>
#include <vector>

#define EXTRAS_FILE "korvadel-extras.cfg"  // below the data directory
#define EXTRAS_KEY_MAX 31
#define EXTRAS_TEXT_MAX 63
#define EXTRAS_LINE_MAX 256
#define EXTRAS_FILE_MAX (64 * 1024)
#define EXTRAS_MESSAGES_MAX 10

enum extras_kind { EXTRAS_INT, EXTRAS_BOOL, EXTRAS_ENUM, EXTRAS_TEXT };

// The screen a setting is changed on (its row there in extras_spec::row).
enum extras_screen {
    EXTRAS_ON_NONE,         // the file only
    EXTRAS_ON_EXTRAS,       // OPTIONS, EXTRAS
    EXTRAS_ON_DISPLAY,      // EXTRAS, DISPLAY
    EXTRAS_ON_PLAYERS,      // EXTRAS, PLAYERS
    EXTRAS_ON_CONTROLLERS,  // EXTRAS, CONTROLLERS (a row per pad found)
    EXTRAS_ON_NETWORK,      // EXTRAS, NETWORK
    EXTRAS_ON_KEYS,         // OPTIONS, a player's key definition
};

// One setting. Keys are lower case letters, digits and '_' (at most
// EXTRAS_KEY_MAX characters); the label is what a screen shows in front of
// the value; help is the line a screen shows at its foot while the row is
// selected.
struct extras_spec {
    const char *key;
    extras_kind kind;
    const char *label;
    int def, min, max;         // ints; bools 0, 1; enums index, 0, count - 1; text: max is the length
    const char *const *names;  // enums: max + 1 names (lower case, no blanks)
    const char *text_def;      // text
    extras_screen screen;
    int row;  // 1 for the first row below the screen's title; 0: none of its own
    const char *help;
};

// Typed handles: the id of a setting in its table, and its kind.
struct extras_int {
    static constexpr extras_kind kind = EXTRAS_INT;
    int id;
};
struct extras_bool {
    static constexpr extras_kind kind = EXTRAS_BOOL;
    int id;
};
struct extras_enum {
    static constexpr extras_kind kind = EXTRAS_ENUM;
    int id;
};
struct extras_text {
    static constexpr extras_kind kind = EXTRAS_TEXT;
    int id;
};
// count settings of one kind next to each other in the table.
template <typename handle, int count>
struct extras_family {
    int first;
    static constexpr int size = count;
    constexpr handle at(int i) const { return handle{first + (i >= 0 && i < count ? i : 0)}; }
};

constexpr bool extras_same_key(const char *a, const char *b)
{
    for (; *a != '\0' && *a == *b; a++, b++) {
    }
    return *a == *b;
}

constexpr bool extras_key_ok(const char *key)
{
    if (key == nullptr || key[0] == '\0')
        return false;
    int n = 0;
    for (; key[n] != '\0'; n++)
        if (!((key[n] >= 'a' && key[n] <= 'z') || (key[n] >= '0' && key[n] <= '9') || key[n] == '_'))
            return false;
    return n <= EXTRAS_KEY_MAX;
}

// Printable ASCII of at most max_len characters.
constexpr bool extras_text_ok(const char *text, int max_len)
{
    int n = 0;
    for (; text[n] != '\0'; n++)
        if (text[n] < 32 || text[n] > 126)
            return false;
    return n <= max_len;
}

// Why the table cannot be one (a bad key, the same key twice, bounds that
// make no sense, a default outside them, bad names, two settings on one
// screen row but a player's keys), with *at (when given) the row at fault; nullptr when it is
// sound. The game's table is checked when it is compiled.
constexpr const char *extras_table_fault(const extras_spec *specs, int count, int *at)
{
    for (int i = 0; i < count; i++) {
        const extras_spec &s = specs[i];
        if (at != nullptr)
            *at = i;
        if (!extras_key_ok(s.key))
            return "a key of other characters than a-z, 0-9, '_' or too long";
        for (int j = 0; j < i; j++) {
            if (extras_same_key(specs[j].key, s.key))
                return "the same key twice";
            // The key definition is a screen per player: their rows repeat.
            if (s.screen != EXTRAS_ON_NONE && s.screen != EXTRAS_ON_KEYS && s.row > 0 && specs[j].screen == s.screen &&
                specs[j].row == s.row)
                return "two settings on one screen row";
        }
        if (s.label == nullptr || s.help == nullptr)
            return "no label or help line";
        if (s.row < 0)
            return "a row before the first";
        switch (s.kind) {
        case EXTRAS_BOOL:
            if (s.min != 0 || s.max != 1)
                return "a bool's bounds are not 0 and 1";
            break;
        case EXTRAS_ENUM:
            if (s.names == nullptr || s.min != 0 || s.max < 0)
                return "an enum without its names";
            for (int n = 0; n <= s.max; n++)
                if (!extras_key_ok(s.names[n]))
                    return "an enum name of other characters than a-z, 0-9, '_'";
            break;
        case EXTRAS_TEXT:
            if (s.text_def == nullptr || s.max < 0 || s.max > EXTRAS_TEXT_MAX)
                return "a text without its default or too long";
            if (!extras_text_ok(s.text_def, s.max))
                return "a text default longer than its length or not printable";
            break;
        case EXTRAS_INT:
            break;
        }
        if (s.kind != EXTRAS_TEXT && (s.min > s.max || s.def < s.min || s.def > s.max))
            return "bounds backwards or a default outside them";
    }
    return nullptr;
}

// The values of one table's settings and the lines of the file they came
// from. The game has one (extras_game()); tests make their own.
class extras_store {
public:
    extras_store(const extras_spec *specs, int count);

    int count() const { return count_; }
    const extras_spec &spec(int id) const;
    int find(const char *key) const;  // the id, -1 when there is none

    // Ints the number, bools 0/1, enums the index of the name.
    int value(int id) const;
    const char *text(int id) const;
    const char *enum_name(int id) const;
    // 0 when taken; -1 when of another kind or outside the bounds (the old
    // value stays).
    int set_value(int id, int value);
    int set_text(int id, const char *text);

    int get(extras_int h) const { return value(h.id); }
    int get(extras_bool h) const { return value(h.id); }
    int get(extras_enum h) const { return value(h.id); }
    const char *get(extras_text h) const { return text(h.id); }
    int set(extras_int h, int v) { return set_value(h.id, v); }
    int set(extras_bool h, int v) { return set_value(h.id, v != 0); }
    int set(extras_enum h, int v) { return set_value(h.id, v); }
    int set(extras_text h, const char *t) { return set_text(h.id, t); }

    // One step of Left (-1) or Right (+1): ints move within their bounds (no
    // wrap), bools toggle, enums wrap round their names; text is unchanged.
    void step(int id, int direction);
    // The value as shown: a number, ON / OFF, the enum name in capitals, the text.
    void format_value(int id, char *out, size_t size) const;

    // Back to the defaults, no file read.
    void reset();
    // Resets, then reads path; a missing file is no error.
    void load(const char *path);
    // The file as save writes it.
    std::string file_text() const;
    // Writes the file atomically to path; 0 on success, else -1 after one
    // line on stderr.
    int save(const char *path);

private:
    struct file_line {
        std::string text;  // as read, without its line feed
        int id;            // the setting it sets, -1: kept as it is
    };
    const extras_spec *specs_;
    int count_;
    std::vector<int> values_;
    std::vector<std::string> texts_;
    std::vector<file_line> lines_;

    const char *apply(int id, const char *value);
    void load_line(std::string line, int number, struct extras_report &report);
};

// The game's settings: the table of engine/extras_table.h.
extras_store &extras_game();

// The game's settings by handle.
inline int extras_get(extras_int h) { return extras_game().get(h); }
inline int extras_get(extras_bool h) { return extras_game().get(h); }
inline int extras_get(extras_enum h) { return extras_game().get(h); }
inline const char *extras_get(extras_text h) { return extras_game().get(h); }
inline int extras_set(extras_int h, int v) { return extras_game().set(h, v); }
inline int extras_set(extras_bool h, int v) { return extras_game().set(h, v); }
inline int extras_set(extras_enum h, int v) { return extras_game().set(h, v); }
inline int extras_set(extras_text h, const char *t) { return extras_game().set(h, t); }

// What the screens need of the game's settings by id.
int extras_count();
int extras_find(const char *key);
enum extras_kind extras_kind_of(int id);
const char *extras_key_of(int id);
const char *extras_label_of(int id);
const char *extras_help_of(int id);
int extras_text_max(int id);
void extras_step(int id, int direction);
void extras_format_value(int id, char *out, size_t size);
// The setting shown on the screen's row, -1 when none is.
int extras_on_row(extras_screen screen, int row);

// The game's settings back to the defaults (tests; extras_load does it first).
void extras_reset();
// Reads data/korvadel-extras.cfg (through utils_fullname); a missing file
// is no error. extras_load_path reads any path (tests, tools).
void extras_load();
void extras_load_path(const char *path);
// The whole file as extras_save writes it.
std::string extras_file_text();
// Writes the file atomically; 0 on success, else -1 after one line on stderr.
int extras_save();

#include "engine/extras_table.h"

#endif
