// Checking a world that failed (w.error, engine/world.h): a level start the
// game cannot play, a player lost from the records.
#ifndef KORVADEL_TEST_WORLD_FAILURE_H
#define KORVADEL_TEST_WORLD_FAILURE_H

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/world.h"

// Success when w failed with lines that match pattern (an ECMAScript regular
// expression, anchored by the caller); w's failure is cleared either way, so
// the next case starts from a world that may start levels again.
inline ::testing::AssertionResult world_failed_with(world &w, const std::string &pattern)
{
    const std::string said = w.error;
    w.error[0] = '\0';
    if (said.empty())
        return ::testing::AssertionFailure() << "the world did not fail (expected /" << pattern << "/)";
    if (!std::regex_search(said, std::regex(pattern)))
        return ::testing::AssertionFailure() << "the world failed with \"" << said << "\", not /" << pattern << "/";
    return ::testing::AssertionSuccess();
}

#endif
