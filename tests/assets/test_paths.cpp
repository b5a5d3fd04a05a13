// Pins the repository and build directories for source_dir() and
// binary_dir() before any test changes the working directory, for runs that
// do not pass them in the environment.
#include <cstdlib>

namespace {

struct pin_dirs {
    pin_dirs()
    {
        setenv("KORVADEL_SOURCE_DIR", ASSETS_SOURCE_DIR, 0);
        setenv("KORVADEL_BINARY_DIR", ASSETS_BINARY_DIR, 0);
    }
} pinned;

}  // namespace
