// Whole small files read with a bound, for the browser build's loaders.
#ifndef KORVADEL_WEB_FILES_H
#define KORVADEL_WEB_FILES_H

#include <cstddef>
#include <string>
#include <vector>

// Reads the regular file at path into out (at most max bytes); false with
// a one-line reason when it is missing, not a regular file or too large.
bool web_read_file(const char *path, size_t max, std::vector<unsigned char> &out, std::string &why);

#endif
