#pragma once

#include "ui/prompts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// Helpers for tests of windows under Qt's offscreen platform.
namespace testsupport {

// Answers message boxes and file dialogs from a script and keeps what the library showed
// and copied. Installed for its lifetime.
class ScriptedPrompts : public ui::Prompts {
public:
    ScriptedPrompts() { ui::Prompts::install(this); }
    ~ScriptedPrompts() override { ui::Prompts::install(nullptr); }

    ui::Answer answer(const ui::Message& message) override;
    QString chooseSaveFile(const ui::FileDialogRequest& request) override;
    QString chooseOpenFile(const ui::FileDialogRequest& request) override;
    void copyToClipboard(const QString& text) override { clipboard = text; }
    // What the library reads from the clipboard is what it last wrote there, or what the test put.
    QString clipboardText() override { return clipboard; }
    // Records the dialog and gives the next of confirmations (accepting when they run out).
    bool confirm(QDialog& dialog) override;

    // Answers given in order; when they run out, the first button offered.
    QList<ui::Answer> answers;
    QStringList files;
    QStringList messages;
    QList<ui::MessageKind> kinds;
    // The caption of each message, empty when it takes its kind's title.
    QStringList captions;
    QList<ui::FileDialogRequest> fileRequests;
    QList<bool> confirmations;
    // Sees each dialog shown for confirmation, before the answer.
    std::function<void(QDialog&)> onConfirm;
    QString clipboard;
};

// Runs `action` on the active modal window once one is shown (polling, with a retry limit)
// while the caller goes on into the modal call. The action usually closes the window.
void whenModal(std::function<void(QWidget*)> action);

} // namespace testsupport
