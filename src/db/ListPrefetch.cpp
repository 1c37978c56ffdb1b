#include "db/ListPrefetch.h"

#include <cstring>
#include <utility>

namespace {

// A hand-over costs a lock per block, not per row; the blocks in flight of the till's widest
// list (the orders, about 1.3 kB a row) hold about 1.3 MB, which stays in the processor's cache.
constexpr std::size_t rowsPerBlock = 256;
constexpr std::size_t blocksInFlight = 4;

} // namespace

ListPrefetch::ListPrefetch(StoredProc& proc, const QString& countColumn)
    : proc(proc)
    , rowLength(proc.row.size())
    , thread([this, countColumn] { fetch(countColumn); }) {}

ListPrefetch::~ListPrefetch() {
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void ListPrefetch::fetch(const QString& countColumn) {
    std::exception_ptr failed;
    try {
        // As readListRows(): up to the count of the first row or the end of the result. The rows
        // after the first are fetched straight into their block rather than copied there.
        const qint64 count = proc.eof() ? 0 : proc.asInteger(countColumn);
        for (qint64 read = 0; read < count; ++read) {
            unsigned char* slot = freeSlot();
            if (!slot)
                break;
            if (read == 0)
                std::memcpy(slot, proc.row.data(), rowLength);
            else if (!proc.nextInto(slot))
                break;
            if (++filling.rows == rowsPerBlock)
                handOver();
        }
    } catch (...) {
        failed = std::current_exception();
    }
    // The rows read before a failure are handed out before it.
    if (filling.rows > 0)
        handOver();
    {
        const std::lock_guard<std::mutex> guard(lock);
        failure = failed;
        finished = true;
    }
    changed.notify_all();
}

// Where the next row goes: the next free row of the block being filled, taking a block first when
// there is none; null once the caller stopped.
unsigned char* ListPrefetch::freeSlot() {
    if (filling.bytes.empty()) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard,
                     [this] { return stopping || !spare.empty() || blocksMade < blocksInFlight; });
        if (stopping)
            return nullptr;
        if (spare.empty()) {
            ++blocksMade;
            filling.bytes.resize(rowsPerBlock * rowLength);
        } else {
            filling = std::move(spare.back());
            spare.pop_back();
        }
        filling.rows = 0;
    }
    if (stopping)
        return nullptr;
    return filling.bytes.data() + filling.rows * rowLength;
}

// Passes the block being filled to the caller.
void ListPrefetch::handOver() {
    {
        const std::lock_guard<std::mutex> guard(lock);
        full.push_back(std::exchange(filling, Block()));
    }
    changed.notify_all();
}

std::optional<ResultRow> ListPrefetch::next() {
    if (nextRow == reading.rows) {
        std::unique_lock<std::mutex> guard(lock);
        if (!reading.bytes.empty()) {
            spare.push_back(std::move(reading));
            changed.notify_all();
        }
        reading = Block();
        nextRow = 0;
        changed.wait(guard, [this] { return !full.empty() || finished; });
        if (full.empty()) {
            if (failure)
                std::rethrow_exception(std::exchange(failure, nullptr));
            return std::nullopt;
        }
        reading = std::move(full.front());
        full.pop_front();
    }
    return ResultRow(proc, reading.bytes.data() + nextRow++ * rowLength);
}
