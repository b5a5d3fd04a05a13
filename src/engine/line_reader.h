// Reading one line of an outside file with a bounded buffer: the start of the
// line is kept, the rest of an over-long line is read past and only counted.
#ifndef KORVADEL_LINE_READER_H
#define KORVADEL_LINE_READER_H

#include <cstdio>

// Reads the next line of f into buf: at most size - 1 bytes of it (its line
// feed included when it fits) and a terminating zero. The rest of a line
// that does not fit is read past up to its line feed without being stored.
// Returns the length of the line's text without the line feed; *got is 0
// when nothing was left to read (the end of the file).
long line_reader_next(FILE *f, char *buf, int size, int *got);

// The first length bytes of line for a message: at most max characters,
// every byte that is not printable ASCII as '?'; out holds max + 1 bytes.
void line_reader_printable(const char *line, long length, char *out, int max);

#endif
