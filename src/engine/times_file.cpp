// The SPEEDRUN times table: reading it checked and bounded, adding a run,
// writing it atomically.
#include "engine/times_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/objects.h"
#include "engine/utils.h"

// A decimal number of 1 to 7 digits at *p, no sign; advances *p.
static bool read_number(const char *&p, const char *end, int *value)
{
    int n = 0, digits = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        // Seven digits at most keep n at 9999999 or less, so the int can't overflow.
        if (++digits > 7)
            return false;
        n = n * 10 + (*p - '0');
        p++;
    }
    *value = n;
    // One spelling for each number: 0 passes, 07 and an empty field do not.
    return digits > 0 && !(digits > 1 && p[-digits] == '0');
}

static int refuse(times_table *t, char *why, size_t why_size, int line, const char *text)
{
    // Drops the rows read before the bad line, so a refused file leaves an empty table and never
    // half of one.
    t->rows_num = 0;
    if (why != nullptr && why_size > 0) {
        if (line > 0)
            snprintf(why, why_size, "line %d: %s", line, text);
        else
            snprintf(why, why_size, "%s", text);
    }
    return -1;
}

// Reads the header line and then rows of ticks, computer mark and name, parted by single spaces.
// Anything else refuses the whole file through refuse, which returns -1.
int times_parse(const char *bytes, size_t size, times_table *t, char *why, size_t why_size)
{
    t->rows_num = 0;
    if (why != nullptr && why_size > 0)
        why[0] = '\0';
    if (size > TIMES_FILE_MAX)
        return refuse(t, why, why_size, 0, "longer than 2048 bytes");
    const char *p = bytes, *end = bytes + size;
    const size_t header = strlen(TIMES_HEADER);
    // The size is tested first, so that the compare and the line end after the header stay inside
    // the bytes.
    if (size < header + 1 || memcmp(p, TIMES_HEADER, header) != 0 || p[header] != '\n')
        return refuse(t, why, why_size, 1, "not a times file");
    p += header + 1;
    for (int line = 2; p < end; line++) {
        const char *eol = (const char *)memchr(p, '\n', (size_t)(end - p));
        if (eol == nullptr)
            return refuse(t, why, why_size, line, "no end of line");
        if (t->rows_num >= TIMES_ROWS)
            return refuse(t, why, why_size, line, "more than 10 runs");
        times_row &r = t->rows[t->rows_num];
        // The tests run left to right: p steps over the space only once the number is good and p
        // is still before the line's end.
        if (!read_number(p, eol, &r.ticks) || r.ticks < 1 || r.ticks > TIMES_TICKS_MAX || p >= eol || *p++ != ' ')
            return refuse(t, why, why_size, line, "bad time");
        if (p + 2 > eol || (*p != '0' && *p != '1') || p[1] != ' ')
            return refuse(t, why, why_size, line, "bad computer mark");
        r.cpu = *p - '0';
        p += 2;
        // The name is the rest of the line, so it may hold spaces itself.
        const size_t len = (size_t)(eol - p);
        if (len < 1 || len > TIMES_NAME_MAX)
            return refuse(t, why, why_size, line, "bad name length");
        for (const char *c = p; c < eol; c++)
            if ((unsigned char)*c < 32 || (unsigned char)*c > 126)
                return refuse(t, why, why_size, line, "bad character in name");
        memcpy(r.name, p, len);
        r.name[len] = '\0';
        // Equal times may follow each other, since times_add keeps ties. The row is filled in
        // place but counts only after this last test.
        if (t->rows_num > 0 && t->rows[t->rows_num - 1].ticks > r.ticks)
            return refuse(t, why, why_size, line, "runs out of order");
        t->rows_num++;
        p = eol + 1;
    }
    return 0;
}

// Returns the length of the whole text even when out is too small or null, so a caller sees a cut
// by comparing it with the size.
size_t times_format(const times_table &t, char *out, size_t size)
{
    size_t n = 0;
    auto put = [&](const char *fmt, auto... args) {
        char piece[TIMES_NAME_MAX + 32];
        int k = snprintf(piece, sizeof piece, fmt, args...);
        if (k < 0)
            return;
        if (out != nullptr && n + 1 < size)
            snprintf(out + n, size - n, "%s", piece);
        n += (size_t)k;
    };
    if (out != nullptr && size > 0)
        out[0] = '\0';
    put("%s\n", TIMES_HEADER);
    for (int i = 0; i < t.rows_num && i < TIMES_ROWS; i++)
        put("%d %d %s\n", t.rows[i].ticks, t.rows[i].cpu ? 1 : 0, t.rows[i].name);
    return n;
}

// Returns the row the run took, from 0, or -1 when its values are refused or it is too slow for a
// full table.
int times_add(times_table &t, const char *name, int ticks, int cpu)
{
    if (name == nullptr || ticks < 1 || ticks > TIMES_TICKS_MAX)
        return -1;
    // A name is kept as the file can hold it: printable, cut at 63.
    char kept[TIMES_NAME_MAX + 1];
    size_t len = 0;
    for (const char *c = name; *c != '\0' && len < TIMES_NAME_MAX; c++)
        kept[len++] = (unsigned char)*c >= 32 && (unsigned char)*c <= 126 ? *c : '?';
    kept[len] = '\0';
    if (len == 0)
        return -1;
    int at = 0;
    // Passes equal times too, so the earlier run stays ahead: adding 20 to 10, 20, 30 gives row 2.
    while (at < t.rows_num && t.rows[at].ticks <= ticks)
        at++;
    if (at >= TIMES_ROWS)
        return -1;
    // In a full table of ten the shift starts at row 9, which overwrites the slowest run;
    // otherwise it starts at the first unused row.
    const int last = t.rows_num < TIMES_ROWS ? t.rows_num : TIMES_ROWS - 1;
    // Runs from the end down, so each row is copied before it is overwritten.
    for (int i = last; i > at; i--)
        t.rows[i] = t.rows[i - 1];
    t.rows[at].ticks = ticks;
    t.rows[at].cpu = cpu ? 1 : 0;
    memcpy(t.rows[at].name, kept, len + 1);
    if (t.rows_num < TIMES_ROWS)
        t.rows_num++;
    return at;
}

int times_path(char *buf, size_t size, const char *pack, int level)
{
    if (buf == nullptr || size == 0 || pack == nullptr)
        return 0;
    int n = snprintf(buf, size, "levels/%s/level%d_%d.times", pack, level, (int)SPEEDRUN);
    return n >= 0 && (size_t)n < size;
}

void times_load(const char *pack, int level, times_table *t)
{
    t->rows_num = 0;
    char path[512];
    if (!times_path(path, sizeof path, pack, level))
        return;
    const char *full = utils_fullname(path);
    FILE *f = fopen(full, "rb");
    if (f == nullptr) {
        // A missing file only means that no times were kept yet, so it passes without a message
        // and the table stays empty.
        if (errno != ENOENT)
            fprintf(stderr, "%s: %s\n", full, strerror(errno));
        return;
    }
    // One byte past the limit tells a file that is too long.
    char bytes[TIMES_FILE_MAX + 1];
    const size_t got = fread(bytes, 1, sizeof bytes, f);
    const bool failed = ferror(f) != 0;
    fclose(f);
    char why[64];
    if (failed)
        fprintf(stderr, "%s: read error, no times shown\n", full);
    else if (times_parse(bytes, got, t, why, sizeof why) != 0)
        fprintf(stderr, "%s: damaged (%s), no times shown\n", full, why);
    if (failed)
        t->rows_num = 0;
}

int times_save(const char *pack, int level, const times_table &t)
{
    char path[512];
    if (!times_path(path, sizeof path, pack, level)) {
        fprintf(stderr, "Mappack name too long for a times file: %s\n", pack != nullptr ? pack : "(none)");
        return -1;
    }
    char text[TIMES_FILE_MAX + 1];
    const size_t n = times_format(t, text, sizeof text);
    const char *full = utils_write_name(path);
    // n is the full length, so a text that did not fit is refused here before its cut form can
    // replace the file.
    if (n > TIMES_FILE_MAX || utils_write_file_atomic(full, text, n) != 0) {
        fprintf(stderr, "Cannot write times file %s: %s\n", full, strerror(errno));
        return -1;
    }
    return 0;
}

void times_clock_text(int ticks, char *out, size_t size)
{
    if (ticks < 0)
        ticks = 0;
    // Ten ticks make a second: 754 ticks give 1 minute, 15 seconds and 4 tenths, shown as 01:15.4.
    // Minutes are not wrapped into hours.
    const int tenths = ticks % 10, seconds = ticks / 10 % 60, minutes = ticks / 600;
    snprintf(out, size, "%02d:%02d.%d", minutes, seconds, tenths);
}
