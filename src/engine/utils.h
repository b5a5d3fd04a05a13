// Small helpers shared by the whole game: allocation that never fails, data
// paths, trimming, key=value lines, bounded random numbers, string sorting.
#ifndef KORVADEL_UTILS_H
#define KORVADEL_UTILS_H

#include <cstddef>

// The path to read the data file name from, in one static 1024-byte buffer
// overwritten by every call: "data/<name>" when the working directory holds
// data/, else the user's copy or the installed one (engine/paths.h).
char *utils_fullname(const char *name);

// The path to write the data file name to, in a static buffer of its own:
// "data/<name>" for a working copy (nothing made there, as always), else
// under the user's save directory, where missing directories above it are
// made (a failure gets one line on stderr and the caller's write then fails
// and reports as usual).
char *utils_write_name(const char *name);

// Trims white space at both ends in place; returns the first non-blank char.
char *utils_trim(char *line);

// Numeric key=value line: 1 when the line belongs to name (value := first
// digit run after it, saturated at INT_MAX), else 0 and value untouched.
int utils_get_param(const char *line, const char *name, int *value);

// Text key=value line: 1 when the line belongs to name; value points into
// line just after the '=' signs that follow the name.
int utils_get_param_str(char *line, const char *name, char **value);

// A random integer from 0 to n - 1 (0 when n <= 0), drawn from the
// simulation's generator (engine/random.h).
// The same drawn from the generator r.
struct game_random_state;
int utils_rnd(game_random_state &r, int n);

// Exchange sort of the first count strings in ascending byte order; the
// buffers keep their places and swap contents (each shorter than 260 bytes).
void sortarray(char **strings, int count);

// Writes size bytes to path through a temporary file beside it (path.tmp)
// that is renamed over the old file, so a crash mid-write never leaves a
// truncated file. 0 on success, -1 when the file cannot be created, -2 on a
// short write; on failure the old file is untouched.
int utils_write_file_atomic(const char *path, const void *bytes, size_t size);

#endif
