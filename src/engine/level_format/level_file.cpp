// The level file reader: parameter lines and the map drawn one character
// per cell. Whatever the file holds, nothing is written outside the grid.
#include "engine/level_format/level_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/level_format/level_chars.h"
#include "engine/line_reader.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/random.h"
#include "engine/rule_numbers.h"
#include "engine/utils.h"
#include "engine/world.h"

// One read takes at most 999 characters; a longer line goes on in the next read.
#define LEVEL_LINE_BUFFER 1000

// Most characters of an unreadable parameter line echoed in its message.
#define LEVEL_ECHO_MAX 200

std::string level_file_name(long long number)
{
    return "level" + std::to_string(number) + ".lev";
}

std::string level_file_path(const std::string &pack, long long number)
{
    return "levels/" + pack + "/" + level_file_name(number);
}

int level_file_number(const std::string &name)
{
    const std::string head = "level", tail = ".lev";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits.size() > 9 || digits[0] == '0')
        return 0;
    for (char c : digits)
        if (c < '0' || c > '9')
            return 0;
    return atoi(digits.c_str());
}

FILE *level_file_open(const char *relative, std::string *failure, std::string *path_opened)
{
    const std::string path = utils_fullname(relative);
    auto failed = [&](const char *reason) -> FILE * {
        if (failure != nullptr)
            *failure = path + ": " + reason + "\n";
        return nullptr;
    };
    // Not blocking on a named pipe that nobody writes to.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return failed(S_ISDIR(st.st_mode) ? strerror(EISDIR) : "not a regular file");
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *f = fdopen(fd, "rb");
    if (f == nullptr) {
        const int error = errno;
        close(fd);
        return failed(strerror(error));
    }
    if (failure != nullptr)
        failure->clear();
    if (path_opened != nullptr)
        *path_opened = path;
    return f;
}

// What one read of a level says: its warnings (to stderr, or kept in
// `warnings` when a caller collects them) and the refusal that ends it.
struct level_reader {
    std::string *warnings;
    std::string &error;
    const char *file_name;
    bool read_error_said = false;
};

static void say(level_reader &r, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void say(level_reader &r, const char *format, ...)
{
    char text[LEVEL_LINE_BUFFER + 300];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (r.warnings != nullptr) {
        if (r.warnings->size() < LEVEL_WARNINGS_MAX)
            r.warnings->append(text, std::min(strlen(text), LEVEL_WARNINGS_MAX - r.warnings->size()));
    }
    else
        fputs(text, stderr);
}

// A refusal: its message kept, and the reader stops with false.
static bool refuse(level_reader &r, const char *text)
{
    r.error = text;
    return false;
}

// A file that opened but cannot be read: the system's reason, once per file.
static void report_read_error(level_reader &r, FILE *f, int error)
{
    if (!ferror(f) || r.read_error_said)
        return;
    r.read_error_said = true;
    say(r, "%s: %s\n", r.file_name != nullptr ? r.file_name : "level file", strerror(error));
}

// Reads the next line into buf and trims it; nullptr at the end of the file.
static char *read_trimmed_line(level_reader &r, FILE *f, char *buf)
{
    if (fgets(buf, LEVEL_LINE_BUFFER, f) == nullptr) {
        report_read_error(r, f, errno);
        return nullptr;
    }
    return utils_trim(buf);
}

static bool add_teleporter(level_reader &r, world &w, int x, int y, int digit, int limit)
{
    if (w.teleporters_num >= limit) {
        char text[120];
        snprintf(text, sizeof text, "Level %d has more than %d teleporters.\n", w.level, limit);
        return refuse(r, text);
    }
    w.teleporter_state = digit;
    teleporter_record &t = w.teleporters[w.teleporters_num];
    t.x = x;
    t.y = y;
    t.state = digit;
    if (get_config_bool_debug())
        fprintf(stderr, "Found Teleporter %d at %dx%d (state=%d)\n", w.teleporters_num, x, y, digit);
    w.teleporters_num++;
    return true;
}

// What the map rows read so far hold, and what the mode allows.
struct map_read {
    int mode;
    int teleporter_limit;
    int entries = 0;
    int exits = 0;
};

// Sets row y from its characters: every cell's base code and state from the
// character table in one pass, then the diamonds' colours, then, left to
// right, the few cells whose character does more (counts, teleporters,
// bombs, stock, mowers).
// Cells past the row's end are outside. False when the level has more
// teleporters than it may.
static bool read_row(level_reader &r, world &w, map_read &m, const char *row, int len, int y)
{
    int16_t *base = w.map.row(y);
    int16_t *state = w.map_state.row(y);
    const int width = w.level_w;
    const int upto = len < width ? len : width;
    // Diamonds (the most common of them) and the rest, each in row order.
    int colours[GRID_SIZE], more[GRID_SIZE];
    int colours_num = 0, more_num = 0;
    for (int x = 0; x < upto; x++) {
        const level_cell &e = level_cell_of(row[x]);
        base[x] = e.code;
        state[x] = e.state;
        colours[colours_num] = x;
        more[more_num] = x;
        colours_num += e.colour;
        more_num += e.more;
    }
    for (int x = upto; x < width; x++)
        base[x] = OBJ_OUTSIDE;

    // The colours are drawn in the order of the cells: no other character
    // draws.
    if (m.mode != SPEEDRUN && m.mode != RACE) {
        game_random_state random = w.random;
        for (int i = 0; i < colours_num; i++)
            state[colours[i]] = (int16_t)(game_random_next(random) % 5);
        w.random = random;
    } else {
        for (int i = 0; i < colours_num; i++)
            state[colours[i]] = 4;
    }
    for (int i = 0; i < more_num; i++) {
        const int x = more[i];
        const char c = row[x];
        const level_cell &e = level_cell_of(c);
        if (e.traits & LEVEL_CHAR_ENTRY)
            m.entries++;
        if (e.traits & LEVEL_CHAR_EXIT)
            m.exits++;
        if (e.traits & LEVEL_CHAR_STOCK)
            w.map_generate_amount[x][y] = GENERATOR_STOCK;
        if (e.traits & LEVEL_CHAR_MOWER)
            w.map_object_hold_by_player[x][y] = MOWER_FREE;
        if (e.traits & LEVEL_CHAR_BOMB) {
            w.map_layer3[x][y] = e.layer3;
            w.map_state_layer3[x][y] = e.state_layer3;
        }
        if (e.traits & LEVEL_CHAR_TELEPORTER) {
            w.map_layer2[x][y] = OBJ_TELEPORTER;
            w.map_state_layer2[x][y] = c - '0';
            if (!add_teleporter(r, w, x, y, c - '0', m.teleporter_limit))
                return false;
        }
    }
    return true;
}

// The outer ring becomes border; exits and generators stay where they are.
static void apply_border(world &w)
{
    const int width = w.level_w, h = w.level_h;
    auto ring = [&w](int x, int y) {
        int16_t &code = w.map.at(x, y);
        if (code != OBJ_EXIT && code != OBJ_DIAMOND_GENERATOR && code != OBJ_BOULDER_GENERATOR)
            code = OBJ_BORDER;
    };
    for (int x = 0; x < width; x++) {
        ring(x, 0);
        ring(x, h - 1);
    }
    for (int y = 1; y < h - 1; y++) {
        ring(0, y);
        ring(width - 1, y);
    }
}

// RACE: one entry, then the map four times side by side, copy n for player n.
static void replicate_for_race(world &w)
{
    const int width = w.level_w, h = w.level_h;
    const int debug = get_config_bool_debug();

    bool entry_seen = false;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < width; x++) {
            if (w.map[x][y] != OBJ_ENTRY)
                continue;
            if (entry_seen)
                w.map[x][y] = OBJ_DIRT;
            entry_seen = true;
        }
    }

    for (int n = 0; n < 4; n++) {
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < width; x++) {
                const int cx = x + n * width;
                const int code = w.map[x][y];
                w.map_race[cx][y] = code;
                w.map_generate_amount[cx][y] = w.map_generate_amount[x][y];
                w.map_layer2[cx][y] = w.map_layer2[x][y];
                w.map_state_layer2[cx][y] = w.map_state_layer2[x][y];
                if (n > 0)
                    w.map_state[cx][y] = 0;
                if (code == OBJ_DIAMOND)
                    w.map_state[cx][y] = n;
                if (code == OBJ_MOWER)
                    w.map_object_hold_by_player[cx][y] = MOWER_FREE;
            }
        }
    }

    for (int t = 0; t < w.teleporters_num; t++) {
        const teleporter_record source = w.teleporters[t];
        for (int n = 0; n < 4; n++) {
            teleporter_record &copy = w.teleporters[t + 100 * n];
            copy.x = source.x + n * width;
            copy.y = source.y;
            copy.state = source.state + 100 * n;
            w.map_state_layer2[copy.x][copy.y] = copy.state;
            if (debug)
                printf("cloning teleporter%d at %dx%d with state %d to teleporter%d at %dx%d with tdest_state %d "
                       "for player%d (j=%d)\n",
                       t, source.x, source.y, source.state, t + 100 * n, copy.x, copy.y, copy.state, n, 100 * n);
        }
    }
    w.teleporters_num = 500;
    if (debug)
        printf("..there are now %d teleporters!\n", 500);

    w.level_w = 4 * width;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w.level_w; x++)
            w.map[x][y] = w.map_race[x][y];
}

static bool read_map(level_reader &r, world &w, FILE *f)
{
    const int mode = w.mode_ID;
    const int width_max = mode == RACE ? LEVEL_RACE_WIDTH_MAX : GRID_SIZE;
    const int teleporter_limit = mode == RACE ? LEVEL_RACE_TELEPORTERS_MAX : LEVEL_TELEPORTERS_MAX;

    w.level_h = 0;
    world_clear(w);
    map_read m;
    m.mode = mode;
    m.teleporter_limit = teleporter_limit;

    char buf[LEVEL_LINE_BUFFER];
    while (w.level_h < GRID_SIZE) {
        char *row = read_trimmed_line(r, f, buf);
        if (row == nullptr || row[0] == '\0')
            break;
        const int len = (int)strlen(row);
        if (w.level_h == 0) {
            w.level_w = len;
            if (w.level_w > width_max) {
                char text[80];
                snprintf(text, sizeof text, "Level ist %d too wide!\n", w.level);
                return refuse(r, text);
            }
        }
        if (!read_row(r, w, m, row, len, w.level_h))
            return false;
        w.level_h++;
    }
    if (w.level_h == GRID_SIZE) {
        // A full grid of rows must end here; one more map row does not fit.
        char *row = read_trimmed_line(r, f, buf);
        if (row != nullptr && row[0] != '\0') {
            char text[80];
            snprintf(text, sizeof text, "Level %d too tall\n", w.level);
            return refuse(r, text);
        }
    }

    if (m.entries < 4)
        return refuse(r, "Number of map entrys must at least four.\n");
    if (m.exits < 1)
        return refuse(r, "Number of map exits must be at least one.\n");

    apply_border(w);
    if (mode == RACE)
        replicate_for_race(w);
    return true;
}

bool game_level_read_map(world &w, FILE *f, std::string &error, std::string *warnings, const char *file_name)
{
    level_reader r{warnings, error, file_name};
    error.clear();
    return read_map(r, w, f);
}

// The diamond target of the level from the file's number.
static void set_diamonds(world &w, int n)
{
    const int mode = w.mode_ID;
    long long players = w.players_num < 1 ? 1 : w.players_num;
    switch (mode) {
    case SPEEDRUN:
        w.diamonds = 0;
        w.speedrun_set = 0;
        break;
    case COOP:
    case RACE:
        w.diamonds = n;
        break;
    default: // VERSUS and BOMBERDASH split the diamonds, rounding up
        w.diamonds = (int)((n + players - 1) / players);
        break;
    }
}

// The report of a parameter line nobody knows: its start in printable
// characters, and its length when it is cut.
static void report_unparsable(level_reader &r, const char *line, long shown, long length)
{
    char echo[LEVEL_ECHO_MAX + 1];
    line_reader_printable(line, shown, echo, LEVEL_ECHO_MAX);
    if (length > LEVEL_ECHO_MAX)
        say(r, "Can not parse level line:\n%s... (%ld characters)\n", echo, length);
    else
        say(r, "Can not parse level line:\n%s\n", echo);
}

bool game_level_read_params(world &w, FILE *f, std::string &error, std::string *warnings, const char *file_name)
{
    level_reader r{warnings, error, file_name};
    error.clear();
    snprintf(w.leveldesigner, sizeof w.leveldesigner, "%s", "none");
    char buf[LEVEL_LINE_BUFFER];
    for (;;) {
        // A parameter line is one line however long it is; only its start
        // is looked at.
        int got = 0;
        long length = line_reader_next(f, buf, sizeof buf, &got);
        if (!got)
            break;
        // Bytes after a zero byte are no part of the trimmed text, but they
        // are shown when the line is echoed.
        const long stored = length < LEVEL_LINE_BUFFER - 1 ? length : LEVEL_LINE_BUFFER - 1;
        const bool zeros = memchr(buf, '\0', (size_t)stored) != nullptr;
        char *line = utils_trim(buf);
        if (line[0] == '\0')
            continue;
        int number = 0;
        char *text = nullptr;
        if (utils_get_param(line, "level", &number)) {
            if (!read_map(r, w, f))
                return false;
        } else if (utils_get_param(line, "diamonds", &number)) {
            set_diamonds(w, number);
        } else if (utils_get_param_str(line, "leveldesigner", &text)) {
            if (get_config_bool_debug())
                fprintf(stderr, "set Leveldesigner: %s\n", text);
            snprintf(w.leveldesigner, sizeof w.leveldesigner, "%s", text);
        } else {
            // The trimmed start stands for the line; a cut line counts whole.
            long shown = zeros ? stored - (long)(line - buf) : (long)strlen(line);
            report_unparsable(r, line, shown, zeros || length > LEVEL_LINE_BUFFER - 1 ? length : shown);
        }
    }
    report_read_error(r, f, errno);
    return true;
}
