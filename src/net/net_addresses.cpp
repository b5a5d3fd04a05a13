// This machine's own addresses; see net_addresses.h.
#include "net/net_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

// Lists this machine's IPv4 addresses as getifaddrs reports them and joins them with a port into
// one line of text; when getifaddrs fails the list is empty, and the line then says there is no
// address.
std::vector<std::string> net_local_addresses(size_t max)
{
    std::vector<std::string> out;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs *i = list; i != nullptr && out.size() < max; i = i->ifa_next) {
        // An interface may come without an address, so the pointer is tested before the family is
        // read through it.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
            (i->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = "";
        const sockaddr_in *a = (const sockaddr_in *)i->ifa_addr;
        if (inet_ntop(AF_INET, &a->sin_addr, text, sizeof text) != nullptr)
            out.push_back(text);
    }
    freeifaddrs(list);
    return out;
}

std::string net_addresses_line(const std::vector<std::string> &addresses, int port)
{
    const std::string p = "PORT " + std::to_string(port);
    if (addresses.empty())
        return p + " (NO NETWORK ADDRESS)";
    std::string line = addresses.size() == 1 ? "ADDRESS " : "ADDRESSES ";
    for (size_t i = 0; i < addresses.size(); i++)
        line += (i > 0 ? ", " : "") + addresses[i];
    return line + " " + p;
}
