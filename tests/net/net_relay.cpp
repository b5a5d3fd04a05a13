// korvadel-netrelay: a UDP relay for the tests that loses and delays
// packets, standing in for a bad network between joiners and a host.
//
//   korvadel-netrelay LISTEN_PORT HOST_PORT DELAY_MS LOSS_PERCENT [SEED [RESEND_PERCENT]]
//
// Every joiner that sends to LISTEN_PORT (on 127.0.0.1) gets a socket of its
// own towards HOST_PORT, so the host sees one address per joiner. Each
// packet, either way, is held DELAY_MS (plus up to a tenth more, so some
// overtake others) and lost with LOSS_PERCENT per cent. With RESEND_PERCENT,
// that share of a joiner's packets is followed by an old datagram of the
// same joiner sent again (one of its last few hundred), as a faulty or
// hostile network would. It runs until killed and prints what it did on
// SIGTERM.
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

struct client {
    sockaddr_in from;  // the joiner
    int upstream;      // its socket towards the host
    std::vector<std::vector<unsigned char>> past;  // its latest datagrams, for sending again
    size_t next = 0;
};

struct held {
    long long due;
    int socket;
    sockaddr_in to;
    std::vector<unsigned char> bytes;
};

volatile sig_atomic_t stop = 0;
void on_term(int) { stop = 1; }

long long now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

sockaddr_in loopback(int port)
{
    sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: korvadel-netrelay LISTEN_PORT HOST_PORT DELAY_MS LOSS_PERCENT [SEED [RESEND_PERCENT]]\n");
        return 2;
    }
    const int listen_port = atoi(argv[1]), host_port = atoi(argv[2]);
    const int delay = atoi(argv[3]), loss = atoi(argv[4]);
    unsigned long long state = argc > 5 ? strtoull(argv[5], nullptr, 10) : 1;
    const int resend = argc > 6 ? atoi(argv[6]) : 0;
    const size_t past_max = 300;
    auto draw = [&]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (unsigned)(state >> 33);
    };
    signal(SIGTERM, on_term);
    signal(SIGINT, on_term);

    int front = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in here = loopback(listen_port);
    if (front < 0 || bind(front, (sockaddr *)&here, sizeof here) != 0) {
        perror("korvadel-netrelay: bind");
        return 2;
    }
    const sockaddr_in host = loopback(host_port);
    std::vector<client> clients;
    std::vector<held> queue;
    unsigned long passed = 0, lost = 0, resent = 0;
    unsigned char buf[65536];
    printf("relay ready\n");
    fflush(stdout);
    while (!stop) {
        std::vector<pollfd> fds = {{front, POLLIN, 0}};
        for (const client &c : clients)
            fds.push_back({c.upstream, POLLIN, 0});
        poll(fds.data(), fds.size(), 1);
        const long long now = now_ms();
        for (size_t i = 0; i < fds.size(); i++) {
            if (!(fds[i].revents & POLLIN))
                continue;
            sockaddr_in from;
            socklen_t len = sizeof from;
            ssize_t n = recvfrom(fds[i].fd, buf, sizeof buf, 0, (sockaddr *)&from, &len);
            if (n < 0)
                continue;
            held h;
            h.bytes.assign(buf, buf + n);
            h.due = now + delay + (delay > 0 ? draw() % (unsigned)(delay / 10 + 1) : 0);
            if (i == 0) {
                // From a joiner: on through its own socket.
                client *c = nullptr;
                for (client &k : clients)
                    if (k.from.sin_port == from.sin_port && k.from.sin_addr.s_addr == from.sin_addr.s_addr)
                        c = &k;
                if (c == nullptr) {
                    int up = socket(AF_INET, SOCK_DGRAM, 0);
                    sockaddr_in any = loopback(0);
                    bind(up, (sockaddr *)&any, sizeof any);
                    clients.push_back({from, up, {}, 0});
                    c = &clients.back();
                }
                h.socket = c->upstream;
                h.to = host;
                if (c->past.size() > 10 && (int)(draw() % 100) < resend) {
                    held old = h;
                    old.bytes = c->past[draw() % c->past.size()];
                    queue.push_back(old);
                    resent++;
                }
                if (c->past.size() < past_max)
                    c->past.push_back(h.bytes);
                else
                    c->past[c->next++ % past_max] = h.bytes;
            } else {
                h.socket = front;
                h.to = clients[i - 1].from;
            }
            if ((int)(draw() % 100) < loss) {
                lost++;
                continue;
            }
            queue.push_back(h);
        }
        for (size_t i = 0; i < queue.size();) {
            if (queue[i].due <= now) {
                sendto(queue[i].socket, queue[i].bytes.data(), queue[i].bytes.size(), 0, (sockaddr *)&queue[i].to,
                       sizeof queue[i].to);
                passed++;
                queue[i] = queue.back();
                queue.pop_back();
            } else {
                i++;
            }
        }
    }
    printf("relay: %lu packets passed, %lu lost, %lu old ones sent again\n", passed, lost, resent);
    return 0;
}
