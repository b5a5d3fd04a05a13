// Runs a fuzz target over files and folders of inputs once each, without
// the fuzzing engine: the seed corpus and the inputs that ever crashed are
// replayed by the ordinary test run (and its sanitizer build) this way.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

static void run_file(const fs::path &p, int *count)
{
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    ++*count;
}

int main(int argc, char **argv)
{
    // Paths are taken before the target moves into its scratch directory.
    std::vector<fs::path> files;
    for (int i = 1; i < argc; i++) {
        fs::path arg = fs::absolute(argv[i]);
        if (fs::is_directory(arg)) {
            std::vector<fs::path> here;
            for (const auto &e : fs::directory_iterator(arg))
                if (e.is_regular_file() && e.path().filename() != "README")
                    here.push_back(e.path());
            std::sort(here.begin(), here.end());
            files.insert(files.end(), here.begin(), here.end());
        } else if (fs::exists(arg)) {
            files.push_back(arg);
        } else {
            fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    int count = 0;
    for (const fs::path &p : files)
        run_file(p, &count);
    printf("replayed %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
