#pragma once

#include <exception>
#include <functional>

namespace ui {

// Ends an event handler without any further message: the screen has already told the user
// why it refuses. The guard drops it.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operação cancelada"; }
};

[[noreturn]] void abortSilently();

// Where errors that escape a handler go: the error window once the host shared its
// session with the library, a plain message box before that.
using UnhandledErrorHandler = std::function<void(const std::exception&)>;
void setUnhandledErrorHandler(UnhandledErrorHandler handler);

// Runs the body of an event handler so that no exception crosses the event loop: a silent
// abort is dropped, any other error goes to the unhandled-error handler.
void guarded(const std::function<void()>& body) noexcept;

// Wraps a handler for a signal connection: connect(button, &QAbstractButton::clicked,
// this, guard([this] { B_SairClick(); })).
template <typename Handler> auto guard(Handler handler) {
    return [handler](auto&&...) { guarded(handler); };
}

} // namespace ui
