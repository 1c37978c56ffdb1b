#pragma once

#include "core/TillLog.h"
#include "ui/Dialogs.h"

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// A slot that runs a handler and shows the text of an exception escaping it in the
// application's error box. The handler ends at the failing call, nothing after it runs, and the
// event loop goes on. Every handler of the till is connected through one of these.
//
// The call operator takes part in overload resolution only for argument lists the handler
// accepts, so Qt's connect() drops trailing signal arguments the handler does not want, as it
// does for a plain functor.
template <class Handler> class GuardedSlot {
public:
    GuardedSlot(Dialogs& dialogs, Handler handler)
        : dialogs(&dialogs)
        , handler(std::move(handler)) {}

    template <class... Args>
    auto operator()(Args&&... args) -> std::enable_if_t<std::is_invocable_v<Handler&, Args&&...>> {
        try {
            std::invoke(handler, std::forward<Args>(args)...);
        } catch (const std::exception& e) {
            tillLog::errorDetails(e);
            dialogs->showFailure(e);
        }
    }

private:
    Dialogs* dialogs;
    Handler handler;
};

template <class Handler>
GuardedSlot<std::decay_t<Handler>> guarded(Dialogs& dialogs, Handler&& handler) {
    return {dialogs, std::forward<Handler>(handler)};
}

// connect() through the guard. The handler is a callable, or a member function of `receiver`
// (then called on it). The connection ends with `receiver`, as Qt's own does.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, Receiver* receiver,
                                       Dialogs& dialogs, Handler&& handler) {
    if constexpr (std::is_member_function_pointer_v<std::decay_t<Handler>>) {
        // The return type names the enclosing `handler`: the capture is not in scope there.
        auto call = [receiver, method = handler](auto&&... args)
            -> decltype(std::invoke(handler, receiver, std::forward<decltype(args)>(args)...)) {
            return std::invoke(method, receiver, std::forward<decltype(args)>(args)...);
        };
        return QObject::connect(sender, signal, receiver, guarded(dialogs, std::move(call)));
    } else {
        return QObject::connect(sender, signal, receiver,
                                guarded(dialogs, std::forward<Handler>(handler)));
    }
}
