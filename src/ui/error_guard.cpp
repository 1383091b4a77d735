#include "error_guard.h"

#include "prompts.h"

#include <QString>

namespace ui {

namespace {

// The library's unhandled-error event, as the host's application object would hold it:
// one handler for the whole library, replaced by each DBSync.
UnhandledErrorHandler& installedHandler() {
    static UnhandledErrorHandler handler;
    return handler;
}

void showPlainly(const std::exception& error) noexcept {
    try {
        Prompts::current().show(MessageKind::Error, QString::fromUtf8(error.what()));
    } catch (...) {
        // Nothing is left to report with.
    }
}

} // namespace

void abortSilently() {
    throw SilentAbort();
}

void setUnhandledErrorHandler(UnhandledErrorHandler handler) {
    installedHandler() = std::move(handler);
}

void guarded(const std::function<void()>& body) noexcept {
    try {
        body();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        const UnhandledErrorHandler& handler = installedHandler();
        if (!handler) {
            showPlainly(error);
            return;
        }
        try {
            handler(error);
        } catch (const SilentAbort&) {
        } catch (const std::exception& second) {
            // The handler itself failed (its message lookup, say): the second error is shown
            // plainly and the first one is not shown.
            showPlainly(second);
        }
    }
}

} // namespace ui
