// The shipped mappacks as the menu lists them: in the order of their
// number prefixes, the first pack first and the one the menu starts on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "support/test_dirs.h"

TEST(ShippedMappacks, TheMenuListsThemInTheirOrderFromTheFirst)
{
    scoped_data_dir dir;
    dir.copy_shipped("levels");
    load_mappacks_list();
    ASSERT_GE(getMappackEntries(), 4);
    int before = 0;
    for (int i = 0; i < getMappackEntries(); i++) {
        const std::string name = getMappackName(i);
        const size_t dash = name.find('-');
        ASSERT_NE(dash, std::string::npos) << name;
        ASSERT_GT(dash, 0u) << name;
        ASSERT_LE(dash, 1u) << name << ": a number of one digit keeps the byte-wise order numeric";
        const int number = atoi(name.substr(0, dash).c_str());
        EXPECT_GT(number, before) << name << " comes after the pack numbered " << before;
        EXPECT_GE(getMappacklevelsnum(i), 1) << name;
        before = number;
    }
    EXPECT_STREQ(getMappackName(0), "1-first-steps");
    EXPECT_EQ(getMenuMappackID(), 0) << "the menu starts on the first pack";
}
