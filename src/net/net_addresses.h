// This machine's own addresses, as the lobby shows them to a host so that
// it can tell its friends where to join.
#ifndef KORVADEL_NET_ADDRESSES_H
#define KORVADEL_NET_ADDRESSES_H

#include <string>
#include <vector>

// The IPv4 addresses of the interfaces that are up, loopback left out, in
// the system's order, at most max of them.
std::vector<std::string> net_local_addresses(size_t max = 4);

// "ADDRESS 192.0.2.2 PORT 7781", "ADDRESSES 192.0.2.2, 198.51.100.7 PORT
// 7781", or "PORT 7781 (NO NETWORK ADDRESS)" when there is none.
std::string net_addresses_line(const std::vector<std::string> &addresses, int port);

#endif
