// Helpers of the fault injection tests.
#ifndef KORVADEL_ROBUST_SUPPORT_H
#define KORVADEL_ROBUST_SUPPORT_H

#include <string>

// A level with four entries and one exit, as level n of a mappack.
std::string robust_level_text();

// Makes the data directory below root read-only and, when the test runs as
// root (who may write anyway), drops to an unprivileged user. For use inside
// a death test's child only. false when neither is possible.
bool robust_make_data_read_only(const std::string &root);

// Whether robust_make_data_read_only can work here: not root, or root that
// may become an unprivileged user (tried in a child process).
bool robust_can_drop_privileges();

// Size of a file in bytes, -1 when it is missing.
long robust_file_size(const std::string &path);

#endif
