// What the fuzz targets share: a scratch working directory with data/ below
// it, and a seam around exit() so that a reader's deliberate fatal exit
// (a message and status 1) ends only the current input, not the fuzzer.
#ifndef KORVADEL_FUZZ_SUPPORT_H
#define KORVADEL_FUZZ_SUPPORT_H

#include <cstddef>
#include <string>

// Makes (once per process) a scratch directory holding data/ with its four
// folders and makes it the working directory; returns its path.
const std::string &fuzz_scratch_dir();

// Writes bytes to data/<relative>, creating folders as needed.
void fuzz_write_data_file(const std::string &relative, const void *bytes, size_t size);
// Reads data/<relative>; false when it cannot be opened.
bool fuzz_read_data_file(const std::string &relative, std::string *out);

// Runs fn(arg). Returns -1 when fn returned, else the status the code
// passed to exit(). Files that fn opened and left open when it exited are
// closed, as the end of the process would have closed them.
int fuzz_guarded(void (*fn)(void *), void *arg);

// The targets' own checks are not what the fuzzer should explore (and are
// slow when traced): they are built without coverage instrumentation.
#if defined(__clang__)
#define FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define FUZZ_NO_COVERAGE
#endif

// A broken expectation: prints what and aborts, so the fuzzer (and the
// sanitizers) record the input as a crash.
[[noreturn]] void fuzz_fail(const char *what);
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : fuzz_fail(#cond " at " __FILE__ ":" FUZZ_STR(__LINE__)))
#define FUZZ_STR(x) FUZZ_STR2(x)
#define FUZZ_STR2(x) #x

#endif
