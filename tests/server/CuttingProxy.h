#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A TCP relay on the loopback between the till's database client and the real server, for tests
// only. It passes everything through until told to cut: then, at the chosen request of the
// client (each piece the client sends counts as one), it closes both sides of the connection at
// the chosen moment. Connections made after the cut pass through untouched again, as the till's
// reconnect does.
class CuttingProxy {
public:
    enum class Cut {
        BeforeRequest, // the request never reaches the server
        BeforeAnswer,  // the server carries the request out (a commit too); its answer is lost
        InTheMiddleOfAnswer, // half of the answer arrives
    };

    explicit CuttingProxy(int serverPort);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    int port() const { return listenPort; }

    // Counting starts now: the cut comes at the request numbered `request` (from 1).
    void cutAt(Cut cut, int request);
    // Counting starts now, and nothing is cut: how many requests a piece of work makes.
    void count();
    int requests() const { return seen; }
    bool hasCut() const { return cutDone; }

private:
    void acceptLoop();
    void relay(int client);

    int listenFd = -1;
    int listenPort = 0;
    int serverPort;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    std::mutex relaysMutex;
    std::vector<std::thread> relays;

    std::atomic<bool> armed{false};
    std::atomic<Cut> mode{Cut::BeforeRequest};
    std::atomic<int> target{0};
    std::atomic<int> seen{0};
    std::atomic<bool> cutDone{false};
};
