/*
 * Holds the process-wide Prompts seam and its real, dialog-based implementation. current returns
 * the installed Prompts when one is set, else a function-local DialogPrompts created on first use.
 * install only swaps the pointer, so an installed object must outlive its use. DialogPrompts
 * builds a QMessageBox with translated titles and captions, maps its buttons back to Answer
 * values, and wraps file dialogs and the application clipboard.
 */
#include "prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

Prompts*& installedPrompts() {
    static Prompts* prompts = nullptr;
    return prompts;
}

// Texts are looked up in the ui::DialogPrompts translation context.
QString tr(const char* text) {
    return QCoreApplication::translate("ui::DialogPrompts", text);
}

} // namespace

Prompts& Prompts::current() {
    static DialogPrompts dialogs;
    Prompts* installed = installedPrompts();
    return installed ? *installed : dialogs;
}

void Prompts::install(Prompts* prompts) {
    installedPrompts() = prompts;
}

QString DialogPrompts::titleOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return tr("Informação");
    case MessageKind::Warning:
        return tr("Advertência");
    case MessageKind::Error:
        return tr("Erro");
    case MessageKind::Confirmation:
        break;
    }
    return tr("Confirmação");
}

QString DialogPrompts::captionOf(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Cancel:
        return tr("Cancela");
    case Answer::Abort:
        return tr("&Aborta");
    case Answer::Yes:
        return tr("&Sim");
    case Answer::No:
        break;
    }
    return tr("&Não");
}

Answer DialogPrompts::answer(const Message& message) {
    QMessageBox box;
    switch (message.kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    box.setWindowTitle(message.caption.isEmpty() ? titleOf(message.kind) : message.caption);
    box.setText(message.text);
    const QList<Answer>& buttons = message.buttons;
    QList<std::pair<QAbstractButton*, Answer>> added;
    for (Answer answer : buttons) {
        // Yes and Ok take the accept role, No the no role, and Cancel and Abort the reject role.
        const QMessageBox::ButtonRole role = answer == Answer::Yes || answer == Answer::Ok
                                                 ? QMessageBox::AcceptRole
                                             : answer == Answer::No ? QMessageBox::NoRole
                                                                    : QMessageBox::RejectRole;
        added.append({box.addButton(captionOf(answer), role), answer});
    }
    // The first button listed becomes the default, the one Enter presses.
    if (!added.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first().first));
    box.exec();
    // When no added button was clicked, the fallback below applies. For example, {Yes, No} gives
    // No, {Abort, Yes} gives Abort, and an empty list gives Ok.
    for (const auto& [button, answer] : added) {
        if (box.clickedButton() == button)
            return answer;
    }
    // Closed without a button: the gentlest answer offered.
    return buttons.contains(Answer::Cancel) ? Answer::Cancel
           : buttons.contains(Answer::No)   ? Answer::No
                                            : buttons.value(0, Answer::Ok);
}

QString DialogPrompts::chooseSaveFile(const FileDialogRequest& request) {
    // Filters are joined with ";;", the separator QFileDialog splits its filter string on.
    QFileDialog dialog(nullptr, request.title, request.directory, request.filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The caller asks about overwriting in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog returns an empty string, and value(0) also gives an empty string when
    // nothing was selected.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DialogPrompts::chooseOpenFile(const FileDialogRequest& request) {
    QFileDialog dialog(nullptr, request.title, request.directory, request.filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only a single file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void DialogPrompts::copyToClipboard(const QString& text) {
    QApplication::clipboard()->setText(text);
}

QString DialogPrompts::clipboardText() {
    return QApplication::clipboard()->text();
}

// The dialog runs modally, and any result other than Accepted, such as closing it, counts as a
// refusal.
bool DialogPrompts::confirm(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ui
