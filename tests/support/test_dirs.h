// Scratch data directories for tests that read or write game files.
#ifndef KORVADEL_TEST_DIRS_H
#define KORVADEL_TEST_DIRS_H

#include <string>

// Creates a fresh directory holding an empty "data" folder (with gfx,
// sounds, music and levels below it) and makes it the working directory;
// the destructor goes back and removes it.
class scoped_data_dir {
public:
    scoped_data_dir();
    ~scoped_data_dir();
    scoped_data_dir(const scoped_data_dir &) = delete;
    scoped_data_dir &operator=(const scoped_data_dir &) = delete;

    const std::string &root() const { return root_; }
    // Path of a file below data/ of this directory.
    std::string data_path(const std::string &relative) const;
    // Writes a file below data/ (creating folders as needed).
    void write(const std::string &relative, const std::string &content) const;
    // Reads a file below data/; empty when it is missing.
    std::string read(const std::string &relative) const;
    bool exists(const std::string &relative) const;
    // Copies the shipped data/<relative> (a file or folder) into this one.
    void copy_shipped(const std::string &relative) const;

private:
    std::string root_;
    std::string old_cwd_;
};

// The repository root (where the shipped data/ lives).
std::string source_dir();
// The build directory (where build/korvadel lives).
std::string binary_dir();

#endif
