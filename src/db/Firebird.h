#pragma once

// The thin seam to the Firebird OO API: the master interface, a status wrapper that turns
// every error into a DbError, and owning pointers for the API's reference-counted objects.

#include "db/DbError.h"

#include <firebird/Interface.h>

#include <memory>
#include <type_traits>

class Regional;

namespace fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Throws DbError (decoded with the connection's code page) as soon as a call reports an error.
class Status : public Firebird::BaseStatusWrapper<Status> {
public:
    explicit Status(const Regional& regional);
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    static void checkException(Status* status);

    // Set when a call failed because the connection was lost; stays set until cleared by the
    // reconnect.
    bool connectionLost() const { return lost; }
    void clearConnectionLost() { lost = false; }

private:
    bool lost = false;
    const Regional& regional;
};

// Turns a status vector into a DbError.
DbError toDbError(const Firebird::IStatus* status, const Regional& regional);

// Owns one reference of an interface. Closing calls (close, commit, detach...) free the object
// only when they succeed, so whatever is still held at destruction is released plainly.
template <typename T> struct Releaser {
    void operator()(T* p) const {
        if (!p)
            return;
        if constexpr (std::is_base_of_v<Firebird::IReferenceCounted, T>)
            p->release();
        else
            p->dispose();
    }
};
template <typename T> using Ref = std::unique_ptr<T, Releaser<T>>;

} // namespace fb
