/*
 * Shows a modal error window for an exception. Most messages are passed to a server routine that
 * returns the text shown in the memo, and the raw message is kept for copying. A message naming
 * CTB_ONLINE instead records the accounting inconsistencies the error carries, lets
 * MostraInconsistencias show them, and clears them on the server. Any query needs a connection in
 * database_, or database throws.
 */
#include "tf_erro.h"

#include "db/connection.h"
#include "db/database_error.h"
#include "db/query.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

TF_Erro::TF_Erro(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), Image1(new QLabel(this)),
      SpeedButton1(new QToolButton(this)), Image2(new QLabel(this)), Memo1(new QPlainTextEdit(this)),
      PopupMenu1(new QMenu(this)) {
    setObjectName(QStringLiteral("F_Erro"));
    // The fixed size matches Image1's geometry, so the background label covers the whole window.
    setFixedSize(479, 208);
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    // Lowering keeps the background label behind the icon, memo and button.
    Image1->lower();

    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; color: navy; }"));
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guard([this] { SpeedButton1Click(); }));

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: navy; background: transparent; }"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from memo coordinates to screen coordinates.
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            ui::guard([this] { Copiarinformaestcnicas1Click(); }));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(Qt::Key_Return);
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the dialog makes its Return shortcut work while the menu is closed.
    addAction(Fechar1);
    connect(Fechar1, &QAction::triggered, this, ui::guard([this] { SpeedButton1Click(); }));
    // The texts are set only once every action exists, since retranslateUi touches them all.
    retranslateUi();
}

void TF_Erro::retranslateUi() {
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

db::Connection& TF_Erro::database() const {
    if (!database_)
        throw db::UsageError("Janela de erro sem conexão");
    return *database_;
}

void TF_Erro::paintEvent(QPaintEvent* event) {
    // The window's background picture: a white card with a soft frame.
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(10, 36, 106), 2));
    // Insetting by 1 keeps the 2-pixel pen inside the window, so the frame is not clipped at the
    // edges.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 8, 8);
}

void TF_Erro::Translate(const std::exception& E) {
    const QString message = QString::fromUtf8(E.what());
    // The match is case-sensitive. Only a DatabaseError supplies detail notes; any other exception
    // passes an empty string, which is recorded as null.
    if (message.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive)) {
        const auto* serverError = dynamic_cast<const db::DatabaseError*>(&E);
        reportAccountingInconsistencies(serverError ? QString::fromStdString(serverError->detail())
                                                    : QString());
    } else
        showLookedUpMessage(message);
}

void TF_Erro::showLookedUpMessage(const QString& message) {
    // Kept for Copiarinformaestcnicas1Click, which copies it under the technical heading.
    sMensagemTecnica = message;
    {
        // The query's scope closes before exec, so it does not stay alive while the modal window
        // waits.
        db::Query query(database());
        query.setSql(QStringLiteral("select pkg_erro.mensagem_erro(:1) mensagem"));
        query.param(QStringLiteral("1")).setText(message);
        query.open();
        Memo1->setPlainText(query.fieldByName(QStringLiteral("mensagem")).asString());
    }
    // Blocks until done is called, by the OK button or by Return.
    exec();
}

void TF_Erro::reportAccountingInconsistencies(const QString& notes) {
    {
        // The save that failed has usually rolled its transaction back by now, and its notes
        // with it: the server writes back those the error carries before moving them.
        db::Query record(database());
        record.setSql(QStringLiteral("CALL pkg_inconsistencia_contabil.grava_inconsistencia(:NOTAS)"));
        db::Param& notas = record.param(QStringLiteral("NOTAS"));
        if (notes.isEmpty())
            notas.setNull();
        else
            notas.setText(notes);
        record.execSql();
    }
    // The list is emptied whether or not showing it worked.
    auto empty = [this] {
        db::Query clear(database());
        clear.setSql(QStringLiteral("CALL pkg_inconsistencia_contabil.zera_inconsistencia()"));
        clear.execSql();
    };
    // MostraInconsistencias may be unset; the clearing runs after it on both paths, and a failure
    // is rethrown once the list is emptied.
    try {
        if (MostraInconsistencias)
            MostraInconsistencias();
    } catch (...) {
        empty();
        throw;
    }
    empty();
}

void TF_Erro::SpeedButton1Click() {
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    // The memo's text as its lines give it: every line ended by a line break.
    QString shown = Memo1->toPlainText();
    // The memo separates lines with bare line feeds, and the copied text uses carriage return plus
    // line feed.
    shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QStringList entries{QStringLiteral("****** Mensagem Exibida ******"),
                              shown + QStringLiteral("\r\n"), QString(),
                              QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString& entry : entries)
        text += entry + QStringLiteral("\r\n");
    // Every entry, the last included, ends with a line break.
    ui::Prompts::current().copyToClipboard(text);
}
