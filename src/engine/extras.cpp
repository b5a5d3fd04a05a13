// The store of the extra settings and their file; see extras.h.
#include "engine/extras.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/file_read.h"
#include "engine/line_reader.h"
#include "engine/utils.h"

// The sanitizers' null checks keep the compiler from comparing addresses
// with null while it compiles; there the table's own test does the check.
#ifndef __SANITIZE_ADDRESS__
static_assert(extras_table_fault(extras_table, extras_table_size, nullptr) == nullptr,
              "the settings table has a fault: extras_table_fault says which");
#endif

// Reports one bad line: the first EXTRAS_MESSAGES_MAX in full, the rest
// only counted.
struct extras_report {
    // Has no default, so it must be set before the first call of bad, which prints it in front of
    // the line number; load does so right after making the report.
    const char *path;
    int messages = 0;
    int silenced = 0;
    void bad(int line, const char *why, const std::string &what)
    {
        // With 13 bad lines, ten are printed and silenced ends at 3, which load reports once after
        // the last line.
        if (messages >= EXTRAS_MESSAGES_MAX) {
            silenced++;
            return;
        }
        messages++;
        const int shown_max = 40;
        char shown[shown_max + 1];
        line_reader_printable(what.data(), (long)what.size(), shown, shown_max);
        fprintf(stderr, "%s:%d: %s '%s%s', line skipped\n", path, line, why, shown,
                what.size() > (size_t)shown_max ? "..." : "");
    }
};

namespace {

bool parse_int(const char *text, long *out)
{
    if (text[0] == '\0')
        return false;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    char *end = nullptr;
    long v = strtol(text, &end, 10);
    // end == text means no digits were found, and a character left at end refuses input such as
    // "12x". The int limits matter where long is wider than int, because apply narrows the result.
    if (errno != 0 || end == text || *end != '\0' || v < INT_MIN || v > INT_MAX)
        return false;
    *out = v;
    return true;
}

bool equals_nocase(const char *a, const char *b)
{
    // Stops at the end of the shorter string. The casts keep negative char values away from
    // tolower, which is undefined for them.
    for (; *a != '\0' && *b != '\0'; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
    // True only when both strings ended together: "on" against "one" leaves a zero byte against
    // 'e' and differs.
    return *a == *b;
}

std::string trimmed(const std::string &s)
{
    // a and b bound the half-open range to keep; for a string of blanks a runs up to b and the
    // result is empty.
    size_t a = 0, b = s.size();
    while (a < b && isspace((unsigned char)s[a]))
        a++;
    while (b > a && isspace((unsigned char)s[b - 1]))
        b--;
    return s.substr(a, b - a);
}

}  // namespace

// The table is kept by pointer, not copied, so it must outlive the store. An id is the index of a
// setting in specs_, values_ and texts_ alike.
extras_store::extras_store(const extras_spec *specs, int count)
    : specs_(specs), count_(count), values_((size_t)count), texts_((size_t)count)
{
    reset();
}

const extras_spec &extras_store::spec(int id) const
{
    // Stands in for an id outside the table, so the callers that read a key, label or help line
    // get an empty string instead of null.
    static const extras_spec none = {"", EXTRAS_INT, "", 0, 0, 0, nullptr, nullptr, EXTRAS_ON_NONE, 0, ""};
    return id >= 0 && id < count_ ? specs_[id] : none;
}

int extras_store::find(const char *key) const
{
    if (key == nullptr)
        return -1;
    // Keys are compared with their case, unlike bool and enum values: "Audio=on" is an unknown
    // setting, "audio=ON" is taken.
    for (int id = 0; id < count_; id++)
        if (strcmp(specs_[id].key, key) == 0)
            return id;
    return -1;
}

int extras_store::value(int id) const
{
    return id >= 0 && id < count_ && specs_[id].kind != EXTRAS_TEXT ? values_[(size_t)id] : 0;
}

const char *extras_store::text(int id) const
{
    // The pointer is into the stored string, so it holds only until that text is set, reset or
    // loaded again.
    return id >= 0 && id < count_ && specs_[id].kind == EXTRAS_TEXT ? texts_[(size_t)id].c_str() : "";
}

const char *extras_store::enum_name(int id) const
{
    if (id < 0 || id >= count_ || specs_[id].kind != EXTRAS_ENUM)
        return "";
    // The index is not checked here: it relies on set_value, apply and step keeping an enum within
    // 0..max.
    return specs_[id].names[values_[(size_t)id]];
}

int extras_store::set_value(int id, int v)
{
    // A value outside the bounds is refused, not clamped to the nearest one.
    if (id < 0 || id >= count_ || specs_[id].kind == EXTRAS_TEXT || v < specs_[id].min || v > specs_[id].max)
        return -1;
    values_[(size_t)id] = v;
    return 0;
}

int extras_store::set_text(int id, const char *t)
{
    // The null test has to come before extras_text_ok, which reads the text at once.
    if (id < 0 || id >= count_ || specs_[id].kind != EXTRAS_TEXT || t == nullptr ||
        !extras_text_ok(t, specs_[id].max))
        return -1;
    texts_[(size_t)id] = t;
    return 0;
}

void extras_store::step(int id, int direction)
{
    if (id < 0 || id >= count_ || direction == 0)
        return;
    const extras_spec &s = specs_[id];
    int &v = values_[(size_t)id];
    // Only the sign of direction counts; a larger number still moves by one.
    int step = direction > 0 ? 1 : -1;
    switch (s.kind) {
    case EXTRAS_INT:
        if ((step > 0 && v < s.max) || (step < 0 && v > s.min))
            v += step;
        break;
    case EXTRAS_BOOL:
        v ^= 1;
        break;
    case EXTRAS_ENUM:
        // Adding the number of names keeps the left side of % from going negative. For pixel_scale
        // (max 3), left from 0 gives (0 - 1 + 4) % 4 = 3 and right from 3 gives (3 + 1 + 4) % 4 =
        // 0.
        v = (v + step + s.max + 1) % (s.max + 1);
        break;
    case EXTRAS_TEXT:
        break;
    }
}

void extras_store::format_value(int id, char *out, size_t size) const
{
    if (size == 0)
        return;
    // Gives an unknown id an empty string rather than leaving the caller's buffer unset.
    out[0] = '\0';
    if (id < 0 || id >= count_)
        return;
    const extras_spec &s = specs_[id];
    int v = values_[(size_t)id];
    switch (s.kind) {
    case EXTRAS_INT:
        snprintf(out, size, "%d", v);
        break;
    case EXTRAS_BOOL:
        snprintf(out, size, "%s", v ? "ON" : "OFF");
        break;
    case EXTRAS_ENUM: {
        size_t i = 0;
        const char *name = s.names[v];
        // i + 1 < size leaves room for the zero byte, so a short buffer cuts the name: "auto" in 4
        // bytes becomes "AUT".
        for (; i + 1 < size && name[i] != '\0'; i++)
            out[i] = (char)toupper((unsigned char)name[i]);
        out[i] = '\0';
        break;
    }
    case EXTRAS_TEXT:
        snprintf(out, size, "%s", texts_[(size_t)id].c_str());
        break;
    }
}

void extras_store::reset()
{
    for (int id = 0; id < count_; id++) {
        values_[(size_t)id] = specs_[id].kind == EXTRAS_TEXT ? 0 : specs_[id].def;
        texts_[(size_t)id] = specs_[id].kind == EXTRAS_TEXT ? specs_[id].text_def : "";
    }
    // Forgets the comments and unknown keys too: a save after a reset alone writes just the
    // settings, sorted by key.
    lines_.clear();
}

// Applies value to setting id; a reason for refusing it, or nullptr when taken.
const char *extras_store::apply(int id, const char *value)
{
    // id is not checked here; load_line passes only ids that find returned.
    const extras_spec &s = specs_[id];
    switch (s.kind) {
    case EXTRAS_INT: {
        long v = 0;
        if (!parse_int(value, &v))
            return "not a number";
        // A refused number leaves the value as it was: "net_port=80" is below the minimum of 1024,
        // so after a fresh load the port stays 7781 unless an earlier line changed it.
        if (v < s.min || v > s.max)
            return "out of range";
        values_[(size_t)id] = (int)v;
        return nullptr;
    }
    case EXTRAS_BOOL: {
        static const char *const on[] = {"on", "1", "yes", "true"};
        static const char *const off[] = {"off", "0", "no", "false"};
        for (int i = 0; i < 4; i++) {
            if (equals_nocase(value, on[i])) {
                values_[(size_t)id] = 1;
                return nullptr;
            }
            if (equals_nocase(value, off[i])) {
                values_[(size_t)id] = 0;
                return nullptr;
            }
        }
        return "not on or off";
    }
    case EXTRAS_ENUM:
        // max is the index of the last name, not their number, hence <=.
        for (int i = 0; i <= s.max; i++)
            if (equals_nocase(value, s.names[i])) {
                values_[(size_t)id] = i;
                return nullptr;
            }
        return "not one of the choices";
    case EXTRAS_TEXT:
        if (!extras_text_ok(value, s.max))
            return "text too long or not printable";
        texts_[(size_t)id] = value;
        return nullptr;
    }
    return "unknown kind";
}

// One line of the file (no line feed, no NUL, not too long): taken, or
// reported; either way kept for the next save.
void extras_store::load_line(std::string raw, int number, extras_report &report)
{
    // Keeps the untrimmed line, so that a comment or an unknown key is written back with its own
    // blanks.
    file_line kept = {raw, -1};
    std::string line = trimmed(raw);
    // The first '=' splits the line, so a text value may contain more of them.
    size_t eq = line.find('=');
    if (line.empty() || line[0] == '#') {
    } else if (eq == std::string::npos) {
        report.bad(number, "no '=' in", line);
    } else {
        std::string key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
        int id = find(key.c_str());
        if (id < 0) {
            report.bad(number, "unknown setting", key);
        } else {
            // Set before the value is tried: a known key with a bad value still owns its line, and
            // the next save writes the value in force there.
            kept.id = id;
            const char *why = apply(id, value.c_str());
            if (why != nullptr)
                report.bad(number, why, key + "=" + value);
        }
    }
    lines_.push_back(kept);
}

void extras_store::load(const char *path)
{
    // Comes before the read, so a missing or unreadable file leaves the defaults, and lines of an
    // earlier load do not pile up.
    reset();
    std::string data;
    bool cut = false;
    file_read_status status = file_read_bounded(path, EXTRAS_FILE_MAX, data, &cut);
    if (status == FILE_READ_MISSING)
        return;
    if (status != FILE_READ_OK) {
        fprintf(stderr, "%s: %s, not read\n", path, file_read_why(status));
        return;
    }
    extras_report report;
    report.path = path;
    size_t at = 0;
    // Left in place, the mark would become part of the first key and make it unknown. It is not
    // put into lines_, so a save does not write it back.
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0)
        at = 3;  // a byte-order mark some editors put first
    int number = 0;
    // A line feed at the very end starts no extra empty line: for "a=1\n" the first pass leaves at
    // at 4, the size. A last line without one is still read.
    while (at < data.size()) {
        size_t end = data.find('\n', at);
        // Must be worked out before end is replaced below. It marks a piece whose tail was not
        // read, where "net_port=7781" could show up as a shorter number.
        bool last_cut = end == std::string::npos && cut;
        if (end == std::string::npos)
            end = data.size();
        std::string line = data.substr(at, end - at);
        at = end + 1;
        number++;
        if (line.size() > EXTRAS_LINE_MAX) {
            // Said once; such a line is kept in the file as it is.
            report.bad(number, "line too long", line);
            if (!last_cut)
                lines_.push_back({line, -1});
        } else if (last_cut) {
            // The start of a line past the size limit: neither read nor kept.
        } else if (line.find('\0') != std::string::npos) {
            // load_line passes the key and value on as C strings, which would end at the NUL and
            // hide what follows it.
            report.bad(number, "a NUL byte in", line);
            lines_.push_back({line, -1});
        } else {
            load_line(line, number, report);
        }
    }
    if (cut)
        fprintf(stderr, "%s: longer than %d bytes, the rest is ignored\n", path, EXTRAS_FILE_MAX);
    if (report.silenced > 0)
        fprintf(stderr, "%s: %d more bad lines skipped\n", path, report.silenced);
}

std::string extras_store::file_text() const
{
    // Writes each value in a form that apply reads back: on or off for bools, the name and not the
    // index for enums.
    auto line_of = [this](int id) {
        const extras_spec &s = specs_[id];
        std::string text = std::string(s.key) + "=";
        switch (s.kind) {
        case EXTRAS_INT:
            text += std::to_string(values_[(size_t)id]);
            break;
        case EXTRAS_BOOL:
            text += values_[(size_t)id] ? "on" : "off";
            break;
        case EXTRAS_ENUM:
            text += s.names[values_[(size_t)id]];
            break;
        case EXTRAS_TEXT:
            text += texts_[(size_t)id];
            break;
        }
        return text + "\n";
    };
    std::string text;
    std::vector<bool> written((size_t)count_, false);
    for (const file_line &l : lines_) {
        if (l.id < 0) {
            text += l.text + "\n";
        } else {
            // A key that stood on two lines is written on both, each time with the current value,
            // so reading the file again gives the same result.
            text += line_of(l.id);
            written[(size_t)l.id] = true;
        }
    }
    std::vector<int> rest;
    for (int id = 0; id < count_; id++)
        if (!written[(size_t)id])
            rest.push_back(id);
    // Sorting by key makes the order of the added settings independent of their order in the
    // table.
    std::sort(rest.begin(), rest.end(), [this](int a, int b) { return strcmp(specs_[a].key, specs_[b].key) < 0; });
    for (int id : rest)
        text += line_of(id);
    return text;
}

int extras_store::save(const char *path)
{
    std::string text = file_text();
    // A failed write returns before lines_ is touched, so a later save starts from the same lines.
    if (utils_write_file_atomic(path, text.data(), text.size()) != 0) {
        fprintf(stderr, "Error writing %s\n", path);
        return -1;
    }
    // The file now holds every setting: the lines as written.
    std::vector<bool> kept((size_t)count_, false);
    for (const file_line &l : lines_)
        if (l.id >= 0)
            kept[(size_t)l.id] = true;
    std::vector<int> rest;
    for (int id = 0; id < count_; id++)
        if (!kept[(size_t)id])
            rest.push_back(id);
    std::sort(rest.begin(), rest.end(), [this](int a, int b) { return strcmp(specs_[a].key, specs_[b].key) < 0; });
    // Appended in the order file_text used, so the next save keeps these settings where they now
    // stand in the file. The text stays empty because a line with an id is built from its value.
    for (int id : rest)
        lines_.push_back({"", id});
    return 0;
}

extras_store &extras_game()
{
    // Built on the first call, so it can be used whichever source file asks first; it holds the
    // defaults until something is loaded or set.
    static extras_store store(extras_table, extras_table_size);
    return store;
}

int extras_count() { return extras_game().count(); }
int extras_find(const char *key) { return extras_game().find(key); }
enum extras_kind extras_kind_of(int id) { return extras_game().spec(id).kind; }
const char *extras_key_of(int id) { return extras_game().spec(id).key; }
const char *extras_label_of(int id) { return extras_game().spec(id).label; }
const char *extras_help_of(int id) { return extras_game().spec(id).help; }

int extras_text_max(int id)
{
    const extras_spec &s = extras_game().spec(id);
    // Only for a text is max a length; for the other kinds it is the upper bound of the value, so
    // they answer 0.
    return s.kind == EXTRAS_TEXT ? s.max : 0;
}

void extras_step(int id, int direction) { extras_game().step(id, direction); }
void extras_format_value(int id, char *out, size_t size) { extras_game().format_value(id, out, size); }

int extras_on_row(extras_screen screen, int row)
{
    // row > 0 keeps settings with row 0, which have no row of their own, from being found. The
    // players' key rows repeat, and the first in the table wins: row 1 of EXTRAS_ON_KEYS gives
    // player1_up.
    for (int id = 0; id < extras_table_size; id++)
        if (extras_table[id].screen == screen && extras_table[id].row == row && row > 0)
            return id;
    return -1;
}

void extras_reset() { extras_game().reset(); }
void extras_load_path(const char *path) { extras_game().load(path); }
void extras_load() { extras_load_path(utils_fullname(EXTRAS_FILE)); }
std::string extras_file_text() { return extras_game().file_text(); }

int extras_save()
{
    // A copy of the name, so that save and its error message do not depend on how long the string
    // from utils_write_name lasts.
    char path[1024];
    snprintf(path, sizeof path, "%s", utils_write_name(EXTRAS_FILE));
    return extras_game().save(path);
}
