#pragma once

#include "db/StoredProc.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Reads an open list result on a thread of its own while the caller works on the rows already
// read: fetching a million orders keeps one core busy in the database engine, joining and
// storing them keeps the other. Rows are handed over in blocks of raw row messages, and only a
// few blocks are ever in flight, so the memory stays the same however long the list is.
//
// Reading stops where readListRows() stops (the count of the first row or the end of the
// result). Until the reader is destroyed, the procedure, its transaction and its connection
// belong to its thread: the Firebird objects are not to be used from two threads at once, so the
// caller touches none of them meanwhile (reading the rows handed out is fine).
class ListPrefetch {
public:
    ListPrefetch(StoredProc& proc, const QString& countColumn);
    // Stops the reading after the row under way and waits for the thread.
    ~ListPrefetch();
    ListPrefetch(const ListPrefetch&) = delete;
    ListPrefetch& operator=(const ListPrefetch&) = delete;

    // The next row, valid until the next call; nothing after the last one. A failure of the
    // reading is thrown here once every row read before it has been handed out.
    std::optional<ResultRow> next();

private:
    struct Block {
        std::vector<unsigned char> bytes; // `rows` messages of the procedure's row length
        std::size_t rows = 0;
    };

    void fetch(const QString& countColumn);
    unsigned char* freeSlot();
    void handOver();

    StoredProc& proc;
    const std::size_t rowLength;

    // Shared with the thread, under `lock`.
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Block> full;   // read, waiting for the caller
    std::vector<Block> spare; // handed back by the caller, to be filled again
    std::size_t blocksMade = 0;
    bool finished = false; // the thread read its last row
    // The caller wants no more rows: set under `lock` so that no wait misses it, read without it
    // after every row.
    std::atomic<bool> stopping = false;
    std::exception_ptr failure;

    // The thread's own, and the caller's own, each on a cache line of its own: both change with
    // every row, on two cores.
    alignas(64) Block filling;
    alignas(64) Block reading;
    std::size_t nextRow = 0;

    std::thread thread; // last: started once everything above is made
};
