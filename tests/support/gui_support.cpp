#include "gui_support.h"

#include <QApplication>
#include <QTimer>
#include <memory>

namespace testsupport {

ui::Answer ScriptedPrompts::answer(const ui::Message& message) {
    messages.append(message.text);
    kinds.append(message.kind);
    captions.append(message.caption);
    if (!answers.isEmpty())
        return answers.takeFirst();
    // With no scripted answer left, the message's first offered button answers, or Ok when it
    // offers none.
    return message.buttons.value(0, ui::Answer::Ok);
}

QString ScriptedPrompts::chooseSaveFile(const ui::FileDialogRequest& request) {
    fileRequests.append(request);
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedPrompts::chooseOpenFile(const ui::FileDialogRequest& request) {
    fileRequests.append(request);
    return files.isEmpty() ? QString() : files.takeFirst();
}

bool ScriptedPrompts::confirm(QDialog& dialog) {
    if (onConfirm)
        onConfirm(dialog);
    return confirmations.isEmpty() || confirmations.takeFirst();
}

void whenModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(qApp);
    auto attempts = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, attempts, action = std::move(action)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (++*attempts > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

} // namespace testsupport
