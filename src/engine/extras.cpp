// The registry of extra settings and their file; see extras.h.
#include "engine/extras.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils.h"

namespace {

// Keeps one list of typed settings that other code defines by key, and moves their values to and
// from a text file. A setting's id is its index in the list; entries are only appended, so an id
// stays valid. Definitions must come before loading, because a line whose key is not yet known is
// reported and skipped. Each way of changing a value checks or limits it against the setting's own
// bounds, so the readers and the formatter can use it directly.
struct extras_setting {
    std::string key;
    std::string label;
    extras_kind kind;
    // For a text setting max is the longest allowed length, and the numeric value has no use.
    int def, min, max;              // ints; bools 0..1; enums 0..count-1
    std::vector<std::string> names;  // enums
    std::string text_def;            // text
    int value;
    std::string text;
};

// Built on first use, so definitions may run during static initialisation.
std::vector<extras_setting> &registry()
{
    // Adding a setting may move the others in memory, so a pointer from by_key or by_id must not
    // be kept across a definition. Ids can be.
    static std::vector<extras_setting> settings;
    return settings;
}

// The narrow character set keeps '=', '#' and blanks out of keys, since load_line gives them a
// meaning. Enum choices pass the same test.
bool key_ok(const char *key)
{
    if (key == nullptr || key[0] == '\0' || strlen(key) > EXTRAS_KEY_MAX)
        return false;
    for (const char *c = key; *c != '\0'; c++)
        if (!(islower((unsigned char)*c) || isdigit((unsigned char)*c) || *c == '_'))
            return false;
    return true;
}

// Refusing control characters also refuses line breaks, which would split a saved value over two
// lines. The text must not be null.
bool text_ok(const char *text, int max_len)
{
    size_t n = strlen(text);
    if (n > (size_t)max_len)
        return false;
    for (size_t i = 0; i < n; i++)
        if (text[i] < 32 || text[i] > 126)
            return false;
    return true;
}

extras_setting *by_key(const char *key)
{
    // Comparing a std::string with a null pointer is undefined, so null is answered here.
    if (key == nullptr)
        return nullptr;
    for (extras_setting &s : registry())
        if (s.key == key)
            return &s;
    return nullptr;
}

extras_setting *by_id(int id)
{
    if (id < 0 || id >= (int)registry().size())
        return nullptr;
    return &registry()[(size_t)id];
}

int define(const char *key, const char *label, extras_kind kind, int def, int min, int max)
{
    if (!key_ok(key) || min > max)
        return -1;
    // Defining a key again with the same kind returns the old id and keeps the first label, range
    // and value. A different kind gives -1.
    int id = extras_find(key);
    if (id >= 0)
        return registry()[(size_t)id].kind == kind ? id : -1;
    extras_setting s;
    s.key = key;
    s.label = label != nullptr ? label : key;
    s.kind = kind;
    s.min = min;
    s.max = max;
    // A default outside the range is moved to the nearer end: 9 in 0..3 becomes 3.
    s.def = std::min(std::max(def, min), max);
    s.value = s.def;
    registry().push_back(s);
    return (int)registry().size() - 1;
}

bool parse_int(const char *text, long *out)
{
    if (text[0] == '\0')
        return false;
    // strtol sets errno on overflow but does not clear it, so an old error would otherwise refuse
    // a good number.
    errno = 0;
    char *end = nullptr;
    long v = strtol(text, &end, 10);
    // The whole text must be a number, so "12x" is refused. The int limits matter where long is
    // wider than int.
    if (errno != 0 || end == text || *end != '\0' || v < INT_MIN || v > INT_MAX)
        return false;
    *out = v;
    return true;
}

bool equals_nocase(const char *a, const char *b)
{
    for (; *a != '\0' && *b != '\0'; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
    // True only when both strings ended together; "on" and "one" stop at different characters.
    return *a == *b;
}

// Reports one bad line: the first EXTRAS_MESSAGES_MAX in full, the rest
// only counted.
struct load_report {
    const char *path;
    int messages = 0;
    int silenced = 0;
    void bad(int line, const char *why, const char *what)
    {
        if (messages >= EXTRAS_MESSAGES_MAX) {
            silenced++;
            return;
        }
        messages++;
        // Holds 40 characters and the terminator. Unprintable bytes become '?', so a damaged file
        // cannot send control codes to the terminal.
        char shown[48];
        size_t i = 0;
        for (; what[i] != '\0' && i < 40; i++)
            shown[i] = what[i] >= 32 && what[i] <= 126 ? what[i] : '?';
        shown[i] = '\0';
        // After the loop, what[i] is the first character not shown, which decides whether the dots
        // are added.
        fprintf(stderr, "%s:%d: %s '%s%s', line skipped\n", path, line, why, shown, what[i] != '\0' ? "..." : "");
    }
};

// Applies "value" to s; a reason for refusing it, or nullptr when taken.
const char *apply_value(extras_setting &s, const char *value)
{
    // The setting changes only on success, so a refused line leaves the default or an earlier
    // line's value in place.
    switch (s.kind) {
    case EXTRAS_INT: {
        long v = 0;
        if (!parse_int(value, &v))
            return "not a number";
        if (v < s.min || v > s.max)
            return "out of range";
        s.value = (int)v;
        return nullptr;
    }
    case EXTRAS_BOOL: {
        static const char *const on[] = {"on", "1", "yes", "true"};
        static const char *const off[] = {"off", "0", "no", "false"};
        for (int i = 0; i < 4; i++) {
            if (equals_nocase(value, on[i])) {
                s.value = 1;
                return nullptr;
            }
            if (equals_nocase(value, off[i])) {
                s.value = 0;
                return nullptr;
            }
        }
        return "not on or off";
    }
    case EXTRAS_ENUM:
        for (size_t i = 0; i < s.names.size(); i++)
            if (equals_nocase(value, s.names[i].c_str())) {
                // The stored value is the position in names, not the word itself.
                s.value = (int)i;
                return nullptr;
            }
        return "not one of the choices";
    case EXTRAS_TEXT:
        if (!text_ok(value, s.max))
            return "text too long or not printable";
        s.text = value;
        return nullptr;
    }
    return "unknown kind";
}

// Cuts the line apart in place, so raw must be writable and is changed afterwards.
void load_line(char *raw, int number, load_report &report)
{
    char *line = utils_trim(raw);
    if (line[0] == '\0' || line[0] == '#')
        return;
    // Splits at the first '=', so a text value may contain more of them: "title=a=b" gives the key
    // "title" and the value "a=b".
    char *eq = strchr(line, '=');
    if (eq == nullptr) {
        report.bad(number, "no '=' in", line);
        return;
    }
    *eq = '\0';
    char *key = utils_trim(line);
    char *value = utils_trim(eq + 1);
    extras_setting *s = by_key(key);
    if (s == nullptr) {
        report.bad(number, "unknown setting", key);
        return;
    }
    const char *why = apply_value(*s, value);
    if (why != nullptr) {
        char shown[EXTRAS_LINE_MAX + EXTRAS_KEY_MAX + 2];
        snprintf(shown, sizeof shown, "%s=%s", key, value);
        report.bad(number, why, shown);
    }
}

}  // namespace

int extras_define_int(const char *key, const char *label, int def, int min, int max)
{
    return define(key, label, EXTRAS_INT, def, min, max);
}

int extras_define_bool(const char *key, const char *label, int def)
{
    // Any non-zero default counts as on and is stored as 1.
    return define(key, label, EXTRAS_BOOL, def != 0, 0, 1);
}

int extras_define_enum(const char *key, const char *label, const char *const *names, int count, int def)
{
    if (names == nullptr || count <= 0)
        return -1;
    // Checked before define is called, so a bad choice leaves no half-made setting behind.
    for (int i = 0; i < count; i++)
        if (!key_ok(names[i]))
            return -1;
    // Has to be asked before define, which adds the key. A repeated definition then keeps the
    // first list of names, matching the range kept with it.
    bool is_new = extras_find(key) < 0;
    // The bounds 0 to count - 1 are what make each accepted value a valid index into names.
    int id = define(key, label, EXTRAS_ENUM, def, 0, count - 1);
    if (id >= 0 && is_new)
        registry()[(size_t)id].names.assign(names, names + count);
    return id;
}

int extras_define_text(const char *key, const char *label, const char *def, int max_len)
{
    if (def == nullptr)
        def = "";
    if (max_len < 0 || max_len > EXTRAS_TEXT_MAX || !text_ok(def, max_len))
        return -1;
    bool is_new = extras_find(key) < 0;
    // The length limit goes in as both ends of the range; the default text is set separately
    // below.
    int id = define(key, label, EXTRAS_TEXT, 0, max_len, max_len);
    if (id >= 0 && is_new) {
        registry()[(size_t)id].text_def = def;
        registry()[(size_t)id].text = def;
    }
    return id;
}

int extras_find(const char *key)
{
    const extras_setting *s = by_key(key);
    // The vector is contiguous, so the pointer difference is the id.
    return s != nullptr ? (int)(s - registry().data()) : -1;
}

int extras_count() { return (int)registry().size(); }

int extras_get_int(const char *key)
{
    const extras_setting *s = by_key(key);
    // An unknown key and a text setting both give 0, which a caller cannot tell from a stored 0.
    return s != nullptr && s->kind != EXTRAS_TEXT ? s->value : 0;
}

int extras_get_bool(const char *key) { return extras_get_int(key) != 0; }
int extras_get_enum(const char *key) { return extras_get_int(key); }

const char *extras_get_enum_name(const char *key)
{
    const extras_setting *s = by_key(key);
    if (s == nullptr || s->kind != EXTRAS_ENUM)
        return "";
    return s->names[(size_t)s->value].c_str();
}

const char *extras_get_text(const char *key)
{
    const extras_setting *s = by_key(key);
    // The pointer is valid only until the text changes or another setting is defined.
    return s != nullptr && s->kind == EXTRAS_TEXT ? s->text.c_str() : "";
}

int extras_set_int(const char *key, int value)
{
    extras_setting *s = by_key(key);
    // Serves bools and enums too, through their min and max. A value out of range is refused, not
    // moved to the nearest end.
    if (s == nullptr || s->kind == EXTRAS_TEXT || value < s->min || value > s->max)
        return -1;
    s->value = value;
    return 0;
}

int extras_set_text(const char *key, const char *text)
{
    extras_setting *s = by_key(key);
    if (s == nullptr || s->kind != EXTRAS_TEXT || text == nullptr || !text_ok(text, s->max))
        return -1;
    s->text = text;
    return 0;
}

enum extras_kind extras_kind_of(int id)
{
    const extras_setting *s = by_id(id);
    // An unknown id looks like an int setting, so callers should stay below extras_count.
    return s != nullptr ? s->kind : EXTRAS_INT;
}

const char *extras_key_of(int id)
{
    const extras_setting *s = by_id(id);
    return s != nullptr ? s->key.c_str() : "";
}

const char *extras_label_of(int id)
{
    const extras_setting *s = by_id(id);
    return s != nullptr ? s->label.c_str() : "";
}

int extras_text_max(int id)
{
    const extras_setting *s = by_id(id);
    return s != nullptr && s->kind == EXTRAS_TEXT ? s->max : 0;
}

void extras_step(int id, int direction)
{
    extras_setting *s = by_id(id);
    if (s == nullptr || direction == 0)
        return;
    // Only the sign of direction counts: 5 moves one step, just as 1 does.
    int step = direction > 0 ? 1 : -1;
    switch (s->kind) {
    case EXTRAS_INT:
        // Numbers stop at their ends, while the enums below wrap around.
        if ((step > 0 && s->value < s->max) || (step < 0 && s->value > s->min))
            s->value += step;
        break;
    case EXTRAS_BOOL:
        s->value ^= 1;
        break;
    case EXTRAS_ENUM: {
        int count = (int)s->names.size();
        // Adding count keeps the left side from going negative, where % would give a negative
        // result. With 4 choices, one step back from 0 is (0 - 1 + 4) % 4 = 3.
        s->value = (s->value + step + count) % count;
        break;
    }
    case EXTRAS_TEXT:
        break;
    }
}

void extras_format_value(int id, char *out, size_t size)
{
    const extras_setting *s = by_id(id);
    // Must come before the first write, as a buffer of size 0 has no room even for the terminator.
    if (size == 0)
        return;
    out[0] = '\0';
    if (s == nullptr)
        return;
    switch (s->kind) {
    case EXTRAS_INT:
        snprintf(out, size, "%d", s->value);
        break;
    case EXTRAS_BOOL:
        snprintf(out, size, "%s", s->value ? "ON" : "OFF");
        break;
    case EXTRAS_ENUM: {
        size_t i = 0;
        const std::string &name = s->names[(size_t)s->value];
        // Leaves one byte for the terminator: "normal" in a buffer of 4 becomes "NOR".
        for (; i + 1 < size && i < name.size(); i++)
            out[i] = (char)toupper((unsigned char)name[i]);
        out[i] = '\0';
        break;
    }
    case EXTRAS_TEXT:
        snprintf(out, size, "%s", s->text.c_str());
        break;
    }
}

void extras_reset()
{
    for (extras_setting &s : registry()) {
        s.value = s.def;
        s.text = s.text_def;
    }
}

void extras_load_path(const char *path)
{
    // Settings the file does not mention fall back to their defaults, and so do all of them when
    // there is no file. Unsaved changes are lost.
    extras_reset();
    FILE *f = fopen(path, "rb");
    if (f == nullptr)
        return;
    load_report report;
    report.path = path;
    // Room for the longest allowed line, its line break and the terminator.
    char line[EXTRAS_LINE_MAX + 2];
    int number = 0;
    while (fgets(line, sizeof line, f) != nullptr) {
        number++;
        size_t n = strlen(line);
        bool whole = n > 0 && line[n - 1] == '\n';
        // A short piece without a line break can be the last line of the file and is still
        // accepted. Only a full buffer without one means the line is too long.
        if (!whole && n > EXTRAS_LINE_MAX) {
            // Too long: say so once, then drop the rest of the line unread.
            report.bad(number, "line too long", line);
            int c;
            long skipped = 0;
            // Reads on to the line break so the remainder is not taken for a new setting; the
            // counter bounds the work on a huge line.
            while ((c = fgetc(f)) != EOF && c != '\n' && ++skipped <= EXTRAS_FILE_MAX) {
            }
        } else {
            load_line(line, number, report);
        }
        // Tested after the line was handled, so the line that crosses the limit still counts.
        if (ftell(f) > EXTRAS_FILE_MAX) {
            fprintf(stderr, "%s: longer than %d bytes, the rest is ignored\n", path, EXTRAS_FILE_MAX);
            break;
        }
    }
    fclose(f);
    if (report.silenced > 0)
        fprintf(stderr, "%s: %d more bad lines skipped\n", path, report.silenced);
}

void extras_load() { extras_load_path(utils_fullname(EXTRAS_FILE)); }

size_t extras_format_file(char *out, size_t size)
{
    std::vector<const extras_setting *> sorted;
    for (const extras_setting &s : registry())
        sorted.push_back(&s);
    // Sorts pointers, so the registry and its ids keep their order. The file then does not depend
    // on the order of static initialisation across source files.
    std::sort(sorted.begin(), sorted.end(),
              [](const extras_setting *a, const extras_setting *b) { return a->key < b->key; });
    std::string text;
    for (const extras_setting *s : sorted) {
        text += s->key + "=";
        switch (s->kind) {
        case EXTRAS_INT:
            text += std::to_string(s->value);
            break;
        case EXTRAS_BOOL:
            text += s->value ? "on" : "off";
            break;
        case EXTRAS_ENUM:
            text += s->names[(size_t)s->value];
            break;
        case EXTRAS_TEXT:
            text += s->text;
            break;
        }
        text += "\n";
    }
    if (size > 0)
        snprintf(out, size, "%s", text.c_str());
    // Gives the full length without the terminator even when out was too small, so a call with
    // size 0 measures the text.
    return text.size();
}

int extras_save()
{
    // The first pass measures and the second fills a buffer with one extra byte for the
    // terminator, which is not written to the file.
    size_t n = extras_format_file(nullptr, 0);
    std::vector<char> text(n + 1);
    extras_format_file(text.data(), text.size());
    char path[1024];
    snprintf(path, sizeof path, "%s", utils_write_name(EXTRAS_FILE));
    if (utils_write_file_atomic(path, text.data(), n) != 0) {
        fprintf(stderr, "Error writing %s\n", path);
        return -1;
    }
    return 0;
}
