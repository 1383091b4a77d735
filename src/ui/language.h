#pragma once

#include <QObject>
#include <QTranslator>
#include <memory>

namespace ui {

// The language dispatcher: 1 Portuguese (the texts as written), 2 Spanish, 3 English.
// Changing the active language installs the matching translator in the application, and
// Qt sends every window a LanguageChange event on which it retranslates itself. Qt's own
// texts (standard buttons, file dialogs, the edit menus of text fields) follow too, through
// Qt's translation of the language when the system has it installed.
class Language : public QObject {
    Q_OBJECT
public:
    enum Number { Portuguese = 1, Spanish = 2, English = 3 };

    explicit Language(QObject* parent = nullptr);
    ~Language() override;

    int active() const { return active_; }
    // Any number outside 1..3 counts as Portuguese.
    void setActive(int language);
    // LANGUAGE as a parameter gives it: a missing, empty or non-numeric value counts as 1.
    static int fromParameter(const QString& value);

private:
    static void retranslateNow();

    // Loads and installs `file`; a translator that cannot be loaded is left out.
    static std::unique_ptr<QTranslator> installed(const QString& file);

    int active_ = Portuguese;
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QTranslator> qtTranslator_;
};

} // namespace ui
