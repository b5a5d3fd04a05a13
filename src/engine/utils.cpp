// Small shared helpers; see utils.h.
#include "engine/utils.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "engine/configfile.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/world.h"

static char utils_fullname_buf[1024];
static char utils_write_name_buf[1024];

char *utils_fullname(const char *name)
{
    snprintf(utils_fullname_buf, sizeof utils_fullname_buf, "%s", paths_read(name).c_str());
    return utils_fullname_buf;
}

char *utils_write_name(const char *name)
{
    snprintf(utils_write_name_buf, sizeof utils_write_name_buf, "%s", paths_write(name).c_str());
    return utils_write_name_buf;
}

char *utils_trim(char *line)
{
    while (*line != '\0' && isspace((unsigned char)*line))
        line++;
    size_t n = strlen(line);
    while (n > 0 && isspace((unsigned char)line[n - 1]))
        n--;
    line[n] = '\0';
    return line;
}

// The key rule of both parsers: the line starts with name and the next
// character is white space, a digit or '='.
static int utils_key_matches(const char *line, const char *name)
{
    size_t n = strlen(name);
    if (strncmp(line, name, n) != 0)
        return 0;
    unsigned char next = (unsigned char)line[n];
    return next != '\0' && (isspace(next) || isdigit(next) || next == '=');
}

int utils_get_param(const char *line, const char *name, int *value)
{
    if (!utils_key_matches(line, name))
        return 0;
    *value = 0;
    const char *p = line + strlen(name);
    while (*p != '\0' && !isdigit((unsigned char)*p))
        p++;
    // A digit run too long for an int saturates instead of overflowing.
    long long v = 0;
    while (isdigit((unsigned char)*p)) {
        v = v * 10 + (*p - '0');
        if (v > INT_MAX)
            v = INT_MAX;
        p++;
    }
    *value = (int)v;
    return 1;
}

int utils_get_param_str(char *line, const char *name, char **value)
{
    if (!utils_key_matches(line, name))
        return 0;
    char *p = line + strlen(name);
    while (*p == '=')
        p++;
    *value = p;
    if (get_config_bool_debug() == 1) {
        fprintf(stderr, "param line found: %s\n", line);
        fprintf(stderr, "param found: %s\n", name);
        fprintf(stderr, "param data: %s\n", *value);
    }
    return 1;
}

int utils_rnd(game_random_state &r, int n)
{
    if (n <= 0)
        return 0;
    // The draw (0 to 2^31 - 1) scaled to 0 .. n - 1, in integers.
    return (int)(((int64_t)game_random_next(r) * n) >> 31);
}


void sortarray(char **strings, int count)
{
    char tmp[260];
    for (int i = 0; i < count; i++) {
        for (int j = i + 1; j < count; j++) {
            if (strcmp(strings[i], strings[j]) > 0) {
                snprintf(tmp, sizeof tmp, "%s", strings[i]);
                strcpy(strings[i], strings[j]);
                strcpy(strings[j], tmp);
            }
        }
    }
}

// Writes text to path through a temporary file beside it, renamed over the
// old one, so a crash mid-write never leaves a truncated file. 0 on success.
int utils_write_file_atomic(const char *path, const void *bytes, size_t size)
{
    char tmp[1100];
    if (snprintf(tmp, sizeof tmp, "%s.tmp", path) >= (int)sizeof tmp)
        return -1;
    FILE *f = fopen(tmp, "wb");
    if (f == nullptr)
        return -1;
    size_t written = fwrite(bytes, 1, size, f);
    int ok = written == size && fflush(f) == 0 && fsync(fileno(f)) == 0;
    ok = (fclose(f) == 0) && ok;
    if (!ok || rename(tmp, path) != 0) {
        remove(tmp);
        return written == size ? -1 : -2;
    }
    return 0;
}

