// The extra settings: defining them, a table of file lines and what each
// gives, bounded reading of hostile files, and the atomic save.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "engine/extras.h"
#include "support/test_dirs.h"

namespace {

const char *const colours[] = {"red", "green", "blue"};

// The settings every case here reads.
void define_test_settings()
{
    extras_define_int("t_port", "PORT", 7000, 1024, 65535);
    extras_define_bool("t_flag", "FLAG", 1);
    extras_define_enum("t_colour", "COLOUR", colours, 3, 1);
    extras_define_text("t_host", "HOST", "localhost", 20);
}

// Loads `file` from a scratch data directory; what went to stderr.
std::string load(const std::string &file)
{
    define_test_settings();
    scoped_data_dir dir;
    dir.write(EXTRAS_FILE, file);
    testing::internal::CaptureStderr();
    extras_load();
    return testing::internal::GetCapturedStderr();
}

int lines_of(const std::string &s)
{
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

std::string values()
{
    return std::to_string(extras_get_int("t_port")) + " " + std::to_string(extras_get_bool("t_flag")) + " " +
           extras_get_enum_name("t_colour") + " " + extras_get_text("t_host");
}

}  // namespace

TEST(ExtrasDefine, RefusesWhatCannotBeASetting)
{
    define_test_settings();
    int port = extras_find("t_port");
    ASSERT_GE(port, 0);
    EXPECT_EQ(extras_define_int("t_port", "PORT", 1, 0, 10), port) << "a second define gives the first";
    EXPECT_EQ(extras_define_bool("t_port", "PORT", 0), -1) << "same key, other kind";
    EXPECT_EQ(extras_define_bool("Bad Key", "X", 0), -1);
    EXPECT_EQ(extras_define_bool("", "X", 0), -1);
    EXPECT_EQ(extras_define_bool(std::string(32, 'k').c_str(), "X", 0), -1);
    EXPECT_EQ(extras_define_int("t_backwards", "X", 0, 5, 1), -1);
    EXPECT_EQ(extras_define_text("t_long_default", "X", "toolong", 3), -1);
    const char *bad_names[] = {"ok", "not ok"};
    EXPECT_EQ(extras_define_enum("t_bad_enum", "X", bad_names, 2, 0), -1);
    int clamped = extras_define_int("t_clamped", "X", 500, 0, 100);
    ASSERT_GE(clamped, 0);
    EXPECT_EQ(extras_get_int("t_clamped"), 100) << "a default outside the bounds is brought inside";
    EXPECT_EQ(extras_get_int("t_nothing"), 0);
    EXPECT_STREQ(extras_get_text("t_nothing"), "");
    EXPECT_EQ(extras_set_int("t_nothing", 1), -1);
}

TEST(ExtrasFile, NoFileGivesTheDefaultsAndWritesNothing)
{
    define_test_settings();
    scoped_data_dir dir;
    extras_set_int("t_port", 2000);
    testing::internal::CaptureStderr();
    extras_load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(values(), "7000 1 green localhost");
    EXPECT_FALSE(dir.exists(EXTRAS_FILE));
}

TEST(ExtrasFile, EachLineGivesItsValueOrOneMessage)
{
    struct line_case {
        const char *file;
        const char *values;   // after loading
        int messages;         // lines on stderr
        const char *message;  // a part of the message, or ""
    } cases[] = {
        {"t_port=9000\nt_flag=off\nt_colour=blue\nt_host=example.org\n", "9000 0 blue example.org", 0, ""},
        {"  t_port = 1024 \r\n\r\n# a comment\nt_flag=YES\n", "1024 1 green localhost", 0, ""},
        {"t_port=1\nt_port=2\nt_port=3000\n", "3000 1 green localhost", 2, "out of range 't_port=1'"},
        {"t_port=65536\n", "7000 1 green localhost", 1, ":1: out of range"},
        {"t_port=12ab\n", "7000 1 green localhost", 1, "not a number"},
        {"t_port=\n", "7000 1 green localhost", 1, "not a number"},
        {"t_port=99999999999999999999\n", "7000 1 green localhost", 1, "not a number"},
        {"t_flag=maybe\n", "7000 1 green localhost", 1, "not on or off 't_flag=maybe'"},
        {"t_flag=0\nt_colour=RED\n", "7000 0 red localhost", 0, ""},
        {"t_colour=purple\n", "7000 1 green localhost", 1, "not one of the choices"},
        // Only a whole name counts: empty, cut short or run on is refused.
        {"t_flag=\nt_flag=of\nt_flag=offs\nt_flag=n\n", "7000 1 green localhost", 4, "not on or off 't_flag=of'"},
        {"t_flag=0\nt_flag=yess\n", "7000 0 green localhost", 1, "not on or off 't_flag=yess'"},
        {"t_colour=\nt_colour=r\nt_colour=blu\n", "7000 1 green localhost", 3, "not one of the choices 't_colour=r'"},
        {"t_colour=reddish\nt_colour=greenest\n", "7000 1 green localhost", 2, "'t_colour=reddish'"},
        {"t_host=a-name-longer-than-twenty\n", "7000 1 green localhost", 1, "text too long"},
        {"t_host=\x01\x02\n", "7000 1 green localhost", 1, "'t_host=\?\?'"},
        {"nonsense_key=1\nt_port=8000\n", "8000 1 green localhost", 1, ":1: unknown setting 'nonsense_key'"},
        {"just words\n", "7000 1 green localhost", 1, "no '=' in 'just words'"},
        {"t_port 8000\n", "7000 1 green localhost", 1, "no '='"},
    };
    for (const line_case &c : cases) {
        std::string err = load(c.file);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(values(), c.values);
        EXPECT_EQ(lines_of(err), c.messages) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        if (c.messages > 0) {
            EXPECT_NE(err.find(std::string("data/") + EXTRAS_FILE), std::string::npos) << "names the file";
        }
    }
}

TEST(ExtrasFile, ALongLineIsReportedOnceAndTheNextLineStillCounts)
{
    std::string file = "t_host=" + std::string(30000, 'x') + "\nt_port=8080\n";
    // A line that fills the line buffer exactly is read as a line.
    file += "t_host=" + std::string(EXTRAS_LINE_MAX - 7, 'y') + "\n";
    std::string err = load(file);
    EXPECT_EQ(extras_get_int("t_port"), 8080);
    EXPECT_EQ(lines_of(err), 2) << err;
    EXPECT_NE(err.find(":1: line too long 't_host=xxx"), std::string::npos) << err;
    EXPECT_NE(err.find(":3: text too long"), std::string::npos) << err;
    EXPECT_LT(err.size(), 300u) << "lines are not echoed whole";
}

TEST(ExtrasFile, AHugeLineEndsTheReadingWithTwoMessages)
{
    std::string err = load("t_port=8000\nt_host=" + std::string(5 * 1000 * 1000, 'x') + "\nt_flag=off\n");
    EXPECT_EQ(extras_get_int("t_port"), 8000);
    EXPECT_EQ(extras_get_bool("t_flag"), 1) << "nothing past the size limit is read";
    EXPECT_EQ(lines_of(err), 2) << err;
    EXPECT_NE(err.find(":2: line too long"), std::string::npos) << err;
    EXPECT_NE(err.find("the rest is ignored"), std::string::npos) << err;
}

TEST(ExtrasFile, ManyBadLinesGiveTenMessagesAndACount)
{
    std::string file;
    for (int i = 0; i < 500; i++)
        file += "bad_key_" + std::to_string(i) + "=1\n";
    file += "t_flag=off\n";
    std::string err = load(file);
    EXPECT_EQ(lines_of(err), EXTRAS_MESSAGES_MAX + 1) << err.substr(0, 2000);
    EXPECT_NE(err.find("490 more bad lines skipped"), std::string::npos) << err.substr(err.size() - 200);
    EXPECT_EQ(extras_get_bool("t_flag"), 0);
}

TEST(ExtrasFile, ReadingStopsAfterTheSizeLimit)
{
    std::string file;
    while (file.size() < 2 * EXTRAS_FILE_MAX)
        file += "# " + std::string(70, '-') + "\n";
    file += "t_port=5000\n";
    std::string err = load(file);
    EXPECT_EQ(extras_get_int("t_port"), 7000) << "the line past the limit is not read";
    EXPECT_NE(err.find("the rest is ignored"), std::string::npos) << err;
    EXPECT_EQ(lines_of(err), 1);
}

TEST(ExtrasFile, SaveWritesEverySettingSortedAndLoadsBack)
{
    define_test_settings();
    scoped_data_dir dir;
    extras_load();
    extras_set_int("t_port", 4000);
    extras_step(extras_find("t_colour"), 1);
    extras_set_text("t_host", "HOST.LAN");
    ASSERT_EQ(extras_save(), 0);
    std::string text = dir.read(EXTRAS_FILE);
    EXPECT_NE(text.find("t_colour=blue\nt_flag=on\nt_host=HOST.LAN\nt_port=4000\n"), std::string::npos) << text;
    EXPECT_FALSE(dir.exists(std::string(EXTRAS_FILE) + ".tmp"));
    extras_reset();
    EXPECT_EQ(values(), "7000 1 green localhost");
    testing::internal::CaptureStderr();
    extras_load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(values(), "4000 1 blue HOST.LAN");
}

TEST(ExtrasFile, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    define_test_settings();
    scoped_data_dir dir;
    dir.write(EXTRAS_FILE, "t_port=6000\n");
    // The temporary file's name taken by a directory: the write cannot start.
    ASSERT_EQ(mkdir(dir.data_path(std::string(EXTRAS_FILE) + ".tmp").c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(extras_save(), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string("Error writing data/") + EXTRAS_FILE + "\n");
    EXPECT_EQ(dir.read(EXTRAS_FILE), "t_port=6000\n");
}

TEST(ExtrasValues, StepAndSetKeepTheBounds)
{
    define_test_settings();
    extras_reset();
    int port = extras_find("t_port"), flag = extras_find("t_flag"), colour = extras_find("t_colour");
    ASSERT_EQ(extras_set_int("t_port", 65535), 0);
    extras_step(port, 1);
    EXPECT_EQ(extras_get_int("t_port"), 65535) << "ints stop at their bounds";
    ASSERT_EQ(extras_set_int("t_port", 1024), 0);
    extras_step(port, -1);
    EXPECT_EQ(extras_get_int("t_port"), 1024);
    EXPECT_EQ(extras_set_int("t_port", 80), -1);
    EXPECT_EQ(extras_get_int("t_port"), 1024) << "a refused value leaves the old one";
    extras_step(flag, -1);
    EXPECT_EQ(extras_get_bool("t_flag"), 0);
    extras_step(flag, 1);
    EXPECT_EQ(extras_get_bool("t_flag"), 1);
    extras_step(colour, 1);
    extras_step(colour, 1);
    EXPECT_STREQ(extras_get_enum_name("t_colour"), "red") << "enums wrap";
    extras_step(colour, -1);
    EXPECT_STREQ(extras_get_enum_name("t_colour"), "blue");
    EXPECT_EQ(extras_set_int("t_colour", 3), -1);
    EXPECT_EQ(extras_set_text("t_host", "two\nlines"), -1);
    EXPECT_EQ(extras_set_text("t_port", "x"), -1);
    char shown[32];
    extras_format_value(flag, shown, sizeof shown);
    EXPECT_STREQ(shown, "ON");
    extras_format_value(colour, shown, sizeof shown);
    EXPECT_STREQ(shown, "BLUE");
}
