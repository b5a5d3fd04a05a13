// The session's refusals before any packet goes out: an IPv6 address (the
// network library speaks IPv4 only) is refused with that reason, for a
// direct join and for a lobby server alike; a name that is no address
// says so (nothing is looked up here: the cases need no resolver).
#include <gtest/gtest.h>

#include "net/net_session.h"

namespace {

TEST(NetSession, AddressesThatCanNotBePlayedAreRefusedWithTheReason)
{
    net_machine_info me;
    me.name = "ANN";
    me.names[0] = "ANN";
    struct address {
        const char *typed;
        const char *says;
    } cases[] = {
        {"::1", "IPV6 IS NOT PLAYED YET (::1): TYPE AN IPV4 ADDRESS OR A NAME"},
        {"2001:db8::7", "IPV6 IS NOT PLAYED YET (2001:db8::7): TYPE AN IPV4 ADDRESS OR A NAME"},
        {"[::1]", "IPV6 IS NOT PLAYED YET ([::1]): TYPE AN IPV4 ADDRESS OR A NAME"},
        {"", "NO SUCH ADDRESS: "},
    };
    for (const address &c : cases) {
        SCOPED_TRACE(c.typed);
        std::string why;
        EXPECT_FALSE(net_session_join(c.typed, 7781, me, &why));
        EXPECT_EQ(why, c.says);
        why.clear();
        EXPECT_FALSE(net_session_join_room(c.typed, 7781, "K7QF", me, &why));
        EXPECT_EQ(why, c.says);
        why.clear();
        EXPECT_FALSE(net_session_watch_room(c.typed, 7781, "K7QF", "ANN", &why));
        EXPECT_EQ(why, c.says);
        EXPECT_FALSE(net_session_open()) << "nothing was opened";
    }
}

}  // namespace
