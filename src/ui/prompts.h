#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace ui {

enum class MessageKind { Information, Warning, Error, Confirmation };

// The answers a message box can give, with the numbers the screens compare them with.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Yes = 6, No = 7 };

// A message box: what it says, the buttons it offers and its caption (empty: the title of
// its kind).
struct Message {
    MessageKind kind = MessageKind::Information;
    QString text;
    QList<Answer> buttons;
    QString caption;
};

struct FileDialogRequest {
    QString title;
    // Filters as "Descrição (*.ext)" entries; the first is preselected.
    QStringList filters;
    QString defaultSuffix;
    QString directory;
};

// The one seam through which every message box, file dialog and clipboard use of the
// library goes, so that tests can script the answers and read what was shown.
class Prompts {
public:
    virtual ~Prompts() = default;

    // Shows a message and returns the button chosen.
    virtual Answer answer(const Message& message) = 0;
    virtual QString chooseSaveFile(const FileDialogRequest& request) = 0;
    virtual QString chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual void copyToClipboard(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    // Shows a dialog of the library that asks the user to confirm what it shows; true when
    // the user accepted it.
    virtual bool confirm(QDialog& dialog) = 0;

    Answer ask(MessageKind kind, const QString& text, const QList<Answer>& buttons,
               const QString& caption = {}) {
        return answer({kind, text, buttons, caption});
    }
    // A message with an OK button.
    void show(MessageKind kind, const QString& text, const QString& caption = {}) {
        ask(kind, text, {Answer::Ok}, caption);
    }

    static Prompts& current();
    // Replaces the seam; nullptr brings back the real dialogs. The caller keeps ownership.
    static void install(Prompts* prompts);
};

// The real dialogs, with the library's translated titles and button captions.
class DialogPrompts : public Prompts {
public:
    Answer answer(const Message& message) override;
    QString chooseSaveFile(const FileDialogRequest& request) override;
    QString chooseOpenFile(const FileDialogRequest& request) override;
    void copyToClipboard(const QString& text) override;
    QString clipboardText() override;
    bool confirm(QDialog& dialog) override;

    static QString titleOf(MessageKind kind);
    static QString captionOf(Answer answer);
};

} // namespace ui
