/*
 * Relays TCP on the loopback between a client and a server port, and can break one chosen exchange
 * on purpose. The constructor binds a kernel-chosen port and starts an accept thread. Each
 * accepted client gets a relay thread that connects to the server and copies bytes both ways under
 * poll. cutAt and count reset atomic counters shared with every relay thread; a relay counts each
 * client read and, once armed and on target, drops the request or the next server chunk, or halves
 * that chunk. The destructor stops accepting first, then joins every relay.
 */
#include "CuttingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

// Port 0 makes bind take any free port, which the constructor reads back with getsockname.
sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Loops because send may write only part of the data; MSG_NOSIGNAL turns a write to a closed peer
// into a failure here instead of SIGPIPE.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Closes at once with a reset, as a dropped network or a killed server looks to the other side.
void cutOff(int fd) {
    // Linger on with a zero timeout makes close send a reset instead of a normal close.
    const linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

} // namespace

CuttingProxy::CuttingProxy(int serverPort)
    : serverPort(serverPort) {
    listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a = loopback(0);
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd, 8) != 0)
        throw std::runtime_error("the test proxy cannot listen on the loopback");
    socklen_t len = sizeof a;
    getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len);
    listenPort = ntohs(a.sin_port);
    acceptor = std::thread([this] { acceptLoop(); });
}

CuttingProxy::~CuttingProxy() {
    stopping = true;
    ::shutdown(listenFd, SHUT_RDWR);
    acceptor.join();
    ::close(listenFd);
    // The acceptor is joined first, so no relay is added while this loop runs; each relay ends
    // within one 200 ms poll of stopping.
    for (std::thread& t : relays)
        t.join();
}

void CuttingProxy::cutAt(Cut cut, int request) {
    mode = cut;
    target = request;
    seen = 0;
    cutDone = false;
    // armed is set last, after target and seen are reset.
    armed = true;
}

void CuttingProxy::count() {
    seen = 0;
    cutDone = false;
    armed = false;
}

void CuttingProxy::acceptLoop() {
    while (!stopping) {
        const int client = ::accept(listenFd, nullptr, nullptr);
        if (client < 0)
            continue;
        const std::lock_guard<std::mutex> lock(relaysMutex);
        relays.emplace_back([this, client] { relay(client); });
    }
}

void CuttingProxy::relay(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in to = loopback(serverPort);
    if (::connect(server, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        cutOff(client);
        ::close(server);
        return;
    }
    const int yes = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);

    std::vector<char> buffer(64 * 1024);
    // After the chosen request went through: the next answer is dropped or halved.
    bool cutOnAnswer = false;
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    while (!stopping) {
        // The timeout lets the loop recheck stopping even when neither side sends.
        if (::poll(fds, 2, 200) <= 0)
            continue;
        if (fds[0].revents) {
            const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            // Only the connection in use when the cut was chosen is cut; a reconnect passes.
            if (!cutDone && ++seen == target && armed) {
                if (mode == Cut::BeforeRequest) {
                    cutDone = true;
                    break;
                }
                cutOnAnswer = true;
            }
            if (!sendAll(server, buffer.data(), static_cast<size_t>(n)))
                break;
        }
        if (fds[1].revents) {
            const ssize_t n = ::recv(server, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            if (cutOnAnswer) {
                if (mode == Cut::InTheMiddleOfAnswer)
                    sendAll(client, buffer.data(), static_cast<size_t>(n) / 2);
                cutDone = true;
                break;
            }
            if (!sendAll(client, buffer.data(), static_cast<size_t>(n)))
                break;
        }
    }
    // Both sides are reset however the loop ended.
    cutOff(client);
    cutOff(server);
}
