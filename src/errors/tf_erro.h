#pragma once

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <exception>
#include <functional>

namespace db {
class Connection;
}

// The error window: every error that escapes a handler of a library window ends here once
// the host has shared its session. The user sees the text the database gives for the raw
// message, and can copy both; an accounting inconsistency raised by the server goes to the
// inconsistency window instead.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // The connection the message lookup and the accounting blocks run on.
    void setDatabase(db::Connection* database) { database_ = database; }
    // Shows the accounting inconsistencies the server recorded (creates the window, opens
    // its list, shows it when it has rows, releases it). Set by whoever owns that window.
    std::function<void()> MostraInconsistencias;

    // The unhandled-error handler. A failure of its own lookups propagates.
    void Translate(const std::exception& E);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QString sMensagemTecnica;

    QLabel* Image1;
    QToolButton* SpeedButton1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void showLookedUpMessage(const QString& message);
    // `notes`: the inconsistencies the server handed back with the error, for those a
    // rollback removed before this window ran; empty when the error carries none.
    void reportAccountingInconsistencies(const QString& notes);
    db::Connection& database() const;

    db::Connection* database_ = nullptr;
};
