/*
 * Checks ui::guarded, which runs a callable and routes what it throws. With no handler installed
 * the error text is shown as an error message; with one, the handler gets the exception and a
 * silent abort reaches neither; an exception thrown by the handler itself is shown as a plain
 * message.
 */
#include "gui_support.h"
#include "ui/error_guard.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class ErrorGuard : public testing::Test {
protected:
    // The handler is global state, so it is reset after each test to keep one test's handler out
    // of the next.
    void TearDown() override { ui::setUnhandledErrorHandler({}); }
    // Records the messages and their kinds in place of real prompts.
    testsupport::ScriptedPrompts prompts;
};

TEST_F(ErrorGuard, BeforeAHandlerIsInstalledAPlainMessageShowsTheError) {
    ui::guarded([] { throw std::runtime_error("Falhou a gravação"); });
    EXPECT_EQ(prompts.messages, QStringList{"Falhou a gravação"});
    EXPECT_EQ(prompts.kinds.value(0), ui::MessageKind::Error);
}

TEST_F(ErrorGuard, TheInstalledHandlerGetsTheErrorAndASilentAbortIsDropped) {
    QStringList handled;
    ui::setUnhandledErrorHandler([&handled](const std::exception& error) { handled.append(error.what()); });
    ui::guarded([] { throw std::runtime_error("erro do servidor"); });
    ui::guarded([] { ui::abortSilently(); });
    EXPECT_EQ(handled, QStringList{"erro do servidor"});
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ErrorGuard, AFailingHandlerShowsItsOwnErrorPlainly) {
    ui::setUnhandledErrorHandler([](const std::exception&) { throw std::runtime_error("sem conexão"); });
    ui::guarded([] { throw std::runtime_error("primeiro"); });
    EXPECT_EQ(prompts.messages, QStringList{"sem conexão"});
}

} // namespace
