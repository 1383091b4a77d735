/*
 * Edits one row of a caller's query in a modal window. NovoRegistro and AlteraRegistro point
 * MainTable at that query, read the user's rights, put the row into insert or edit, run the
 * dialog, and cancel whatever is still unposted when it returns. Saving goes through Grava, which
 * posts the row, applies the cached updates and calls OnCommit inside one transaction; it is
 * reached from the save and save-and-new commands and from the close question in FormClose. For a
 * user without the update right, AlteraRegistro sets SaveObjectsNow, and the next show or
 * activation locks the window and parks OnShow until NovoRegistro restores both. ConsultaRegistro
 * shows a row with save and new disabled, and ExcluiRegistro deletes a row without showing the
 * window.
 */
#include "tf_detail_grid5.h"

#include "data/common_routines.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "statement_markers.h"
#include "tdb_edit.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"
#include "ui/wait_cursor.h"
#include "user_rights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QShowEvent>

namespace {

// True only for a non-null query in Edit or Insert state, so callers need no separate null check
// before cancelling or flushing the focused editor.
bool editing(const db::Query* table) {
    return table && (table->state() == db::DatasetState::Edit || table->state() == db::DatasetState::Insert);
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent)
    : TF_Global_Form5(parent), Template_Separator1(new QFrame(ToolBar1)),
      B_Novo(new TSpeedButton(ToolBar1, QStringLiteral("B_Novo"), 65)),
      B_Grava(new TSpeedButton(ToolBar1, QStringLiteral("B_Grava"), 65)),
      Template_Separator2(new QFrame(ToolBar1)),
      B_Sair(new TSpeedButton(ToolBar1, QStringLiteral("B_Sair"), 65)), PopupMenu1(new QMenu(this)),
      Novo1(new TMenuItem(PopupMenu1, QStringLiteral("Novo1"), Qt::Key_Insert)),
      Grava1(new TMenuItem(PopupMenu1, QStringLiteral("Grava1"), QKeySequence(Qt::CTRL | Qt::Key_S))),
      Sair1(new TMenuItem(PopupMenu1, QStringLiteral("Sair1"), Qt::Key_Escape)), PopupMenu2(new QMenu(this)),
      Adiciona1(new TMenuItem(PopupMenu2, QStringLiteral("Adiciona1"), Qt::Key_Insert)),
      Modifica1(new TMenuItem(PopupMenu2, QStringLiteral("Modifica1"), Qt::Key_Return)),
      Exclui1(new TMenuItem(PopupMenu2, QStringLiteral("Exclui1"), QKeySequence(Qt::CTRL | Qt::Key_Delete))) {
    resize(525, 347);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedWidth(5);
    Template_Separator2->setObjectName(QStringLiteral("Template_Separator2"));
    Template_Separator2->setFrameShape(QFrame::VLine);
    Template_Separator2->setFixedWidth(8);
    // The toolbar gets the widgets in this order, so the two separators split the buttons into
    // new/save and exit.
    for (QWidget* item :
         std::initializer_list<QWidget*>{Template_Separator1, B_Novo, B_Grava, Template_Separator2, B_Sair})
        addToolButton(item);
    connect(B_Novo, &QToolButton::clicked, this, ui::guard([this] { B_NovoClick(); }));
    connect(B_Grava, &QToolButton::clicked, this, ui::guard([this] { B_GravaClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guard([this] { B_SairClick(); }));

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Novo1);
    PopupMenu1->addAction(Grava1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(Sair1);
    // Adding the items to the window as well makes their shortcuts work while the popup menu is
    // closed.
    addActions({Novo1, Grava1, Sair1});
    // Each menu item clicks its button instead of calling the handler directly, so shortcut, menu
    // and toolbar share one guarded path; a disabled button ignores click().
    connect(Novo1, &QAction::triggered, this, ui::guard([this] { B_Novo->click(); }));
    connect(Grava1, &QAction::triggered, this, ui::guard([this] { B_Grava->click(); }));
    connect(Sair1, &QAction::triggered, this, ui::guard([this] { B_Sair->click(); }));
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addActions({Adiciona1, Modifica1, Exclui1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    // FormCreate.
    OnCommit = [](bool) {};
    // Both commit and cancel hooks start as no-ops, so Grava and ExcluiRegistro can call OnCommit
    // without checking it; a descendant replaces them.
    OnCancel = [] {};
    // By default a show, and each save-and-new, moves focus to FirstTabField.
    OnShow = [this] { FormShow(); };
    retranslateUi();
}

void TF_DetailGrid5::retranslateUi() {
    TF_Global_Form5::retranslateUi();
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(QStringLiteral("Gravar e inserir um registro"));
    B_Grava->setText(QStringLiteral("&Grava"));
    B_Grava->setToolTip(QStringLiteral("Gravar e fechar a tela"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(QStringLiteral("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(QStringLiteral("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

// Reads the rights through MainTable's connection, so MainTable must be set first, as NovoRegistro
// and AlteraRegistro do.
void TF_DetailGrid5::readRights() {
    const framework::UserRights rights = framework::readUserRights(MainTable->connection());
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
}

// Undoes read-only mode: brings back the parked show handler and the enabled or read-only state of
// each recorded control. With nothing recorded it only clears the list.
void TF_DetailGrid5::restoreSavedObjects() {
    if (SavedObjectsCount > 0 && parkedShowHandler_)
        OnShow = parkedShowHandler_;
    for (const TSavedObject& saved : SavedObjects) {
        // A control destroyed since it was recorded has a null QPointer and is skipped.
        if (!saved.SavedObject)
            continue;
        if (saved.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<TSpeedButton*>(saved.SavedObject.data())->setEnabled(saved.Enabled);
        else if (saved.SavedClass == QLatin1String("TMenuItem"))
            static_cast<TMenuItem*>(saved.SavedObject.data())->setEnabled(saved.Enabled);
        else if (saved.SavedClass == QLatin1String("TDBGrid"))
            static_cast<TDBGrid*>(saved.SavedObject.data())->setReadOnly(saved.ReadOnly);
    }
    // Clearing the list keeps a second restore from reapplying stale states.
    SavedObjects.clear();
}

void TF_DetailGrid5::cancelUnsaved() {
    // Runs after the dialog returns, so a row left in insert or edit is dropped rather than kept
    // half-typed in the caller's query.
    if (editing(MainTable))
        MainTable->cancel();
}

int TF_DetailGrid5::showModally() {
    return exec();
}

// A new row is never locked: any earlier read-only mode is undone, and SaveObjectsNow is forced
// off even for a user with NO_Update set.
void TF_DetailGrid5::NovoRegistro(db::Query& MTable) {
    MainTable = &MTable;
    readRights();
    restoreSavedObjects();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
    Novo();
    showModally();
    // Whatever way the window closed, a row still in insert or edit is cancelled here.
    cancelUnsaved();
}

// Unlike NovoRegistro, this does not restore saved controls; it only restores a parked OnShow, and
// sets SaveObjectsNow from NO_Update so that FormActivate locks the window when it appears.
void TF_DetailGrid5::AlteraRegistro(db::Query& MTable) {
    MainTable = &MTable;
    readRights();
    if (!OnShow && parkedShowHandler_)
        OnShow = parkedShowHandler_;
    SaveObjectsNow = NO_Update;
    Altera();
    showModally();
    cancelUnsaved();
}

// View only: the query is not put into edit and the rights are not read. Save and new are disabled
// during the modal loop and then given back the states they had before.
void TF_DetailGrid5::ConsultaRegistro(db::Query& MTable) {
    MainTable = &MTable;
    const bool grava = B_Grava->isEnabled(), novo = B_Novo->isEnabled(), grava1 = Grava1->isEnabled(),
               novo1 = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    showModally();
    B_Grava->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Grava1->setEnabled(grava1);
    Novo1->setEnabled(novo1);
}

void TF_DetailGrid5::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno) {
    if (Pergunta)
        Retorno = static_cast<int>(ui::Prompts::current().ask(ui::MessageKind::Confirmation,
                                                              tr("Deseja excluir registro?"),
                                                              {ui::Answer::Yes, ui::Answer::No}));
    // With Pergunta false, the caller's Retorno decides; any value other than the Yes answer
    // leaves the row untouched.
    if (Retorno != static_cast<int>(ui::Answer::Yes))
        return;
    MainTable = &MTable;
    try {
        // The delete, the applied updates and the OnCommit(true) hook share one transaction on the
        // query's connection.
        db::Transaction transaction(MainTable->connection());
        MainTable->remove();
        MainTable->applyUpdates();
        OnCommit(true);
        transaction.commit();
    } catch (...) {
        // On any failure, the pending cached delete is dropped before the exception goes on to the
        // caller.
        Cancela();
        throw;
    }
    // Reached only when every step above succeeded and the transaction committed.
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Novo() {
    MainTable->append();
}

void TF_DetailGrid5::Altera() {
    MainTable->edit();
}

// Save path: post the row, apply the cached updates, let OnCommit(false) do related work, then
// commit, all inside one transaction. commitUpdates after the block runs only when all of these
// succeeded.
void TF_DetailGrid5::Grava() {
    try {
        db::Transaction transaction(MainTable->connection());
        MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        transaction.commit();
    } catch (...) {
        // Back into edit with the user's input.
        Altera();
        throw;
    }
    MainTable->commitUpdates();
}

// Drops the query's pending cached updates; ExcluiRegistro and the No answer in FormClose rely on
// this.
void TF_DetailGrid5::Cancela() {
    MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit() {
    QWidget* active = focusWidget();
    if (!active)
        return;
    // A data-aware edit writes its text into its field when it loses focus; its exit
    // handler is held back so that it runs exactly once, here, after the write.
    auto* edit = qobject_cast<TDBEdit*>(active);
    // The handler is taken off the editor for the duration, so the clearFocus below does not fire
    // it a second time.
    std::function<void(QObject*)> exitHandler = edit ? std::exchange(edit->OnExit, {}) : nullptr;
    // The guard runs on every exit, including a throwing updateRecord, so the editor always gets
    // its handler back, and focus returns to the control whenever it can take focus.
    const auto restore = qScopeGuard([&] {
        if (edit)
            edit->OnExit = exitHandler;
        if (active->isEnabled() && active->focusPolicy() != Qt::NoFocus)
            active->setFocus();
    });
    if (edit)
        edit->updateRecord(); // a value the field cannot take stops the save here
    // Losing focus lets any other kind of data-aware control write its value too.
    active->clearFocus();
    if (exitHandler)
        exitHandler(edit);
}

// The query is closed before its SQL is replaced and reopened with the order on fieldName; the
// wait cursor stays for the whole re-query.
void TF_DetailGrid5::CliqueTitulo(db::Query& query, const QString& fieldName) {
    ui::WaitCursor wait;
    query.close();
    query.setSql(framework::orderedByField(query.sql(), fieldName));
    query.open();
}

// Save-and-new: flush the focused editor, save, append the next row, and refocus via OnShow. If
// Grava throws, Novo is not reached and the user stays on the failed row in edit.
void TF_DetailGrid5::B_NovoClick() {
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow)
        OnShow();
}

// close() goes through closeEvent and FormClose, which find the row already saved.
void TF_DetailGrid5::B_GravaClick() {
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick() {
    close();
}

// Focus moves only to a field that exists, is enabled and is visible.
void TF_DetailGrid5::FormShow() {
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible())
        FirstTabField->setFocus();
}

void TF_DetailGrid5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    // Restored from minimised: the window is as the user left it.
    if (event->spontaneous())
        return;
    // The window sees keys before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // OnShow runs before FormActivate, so the first field gets focus before read-only mode can
    // park the show handler.
    ui::guarded([this] {
        if (OnShow)
            OnShow();
        FormActivate();
    });
}

// Each activation re-checks SaveObjectsNow, so the lock applies even if the window was shown
// before AlteraRegistro set it.
bool TF_DetailGrid5::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        ui::guarded([this] { FormActivate(); });
    return TF_Global_Form5::event(event);
}

// Acts at most once per request: enterReadOnlyMode turns SaveObjectsNow back off.
void TF_DetailGrid5::FormActivate() {
    if (!SaveObjectsNow)
        return;
    enterReadOnlyMode();
}

// Locks the window for viewing. The show handler is parked, and each exact TSpeedButton, TMenuItem
// and TDBGrid found among the window's descendants is recorded, then disabled or made read-only;
// B_Sair and Sair1 stay usable so the user can still leave.
void TF_DetailGrid5::enterReadOnlyMode() {
    raise();
    // Parked so that a save-and-new or a later show does not run the show handler while the lock
    // is in force.
    parkedShowHandler_ = OnShow;
    OnShow = nullptr;
    // The count starts at 1 for the parked handler; for example, two buttons and one grid recorded
    // give SavedObjectsCount 4.
    SavedObjectsCount = 1;
    SavedObjects.clear();
    // Exact classes only: controls of derived classes are left alone. The list of saved
    // states grows with the window, so a window with more than 512 such controls has them
    // all recorded and restored.
    for (QObject* component : findChildren<QObject*>()) {
        const QString className = QString::fromLatin1(component->metaObject()->className());
        TSavedObject saved;
        saved.SavedObject = component;
        saved.SavedClass = className;
        // The exit button and exit menu item are recorded nowhere and keep their state.
        if (className == QLatin1String("TSpeedButton") && component != B_Sair) {
            auto* button = static_cast<TSpeedButton*>(component);
            saved.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else if (className == QLatin1String("TMenuItem") && component != Sair1) {
            auto* item = static_cast<TMenuItem*>(component);
            saved.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else if (className == QLatin1String("TDBGrid")) {
            auto* grid = static_cast<TDBGrid*>(component);
            saved.ReadOnly = grid->isReadOnly();
            grid->setReadOnly(true);
        } else {
            continue;
        }
        SavedObjects.push_back(saved);
        ++SavedObjectsCount;
    }
    SaveObjectsNow = false;
}

// Returns whether the window may close. No query or no update right means nothing to ask;
// otherwise the focused editor is flushed first, so text typed just before closing counts as a
// change.
bool TF_DetailGrid5::FormClose() {
    if (!MainTable || NO_Update)
        return true;
    if (editing(MainTable))
        ExecutaOnExit();
    // The question is asked only when the query has pending updates, RegistroAlterado reports a
    // change, or a descendant reports its own unsaved work.
    if (!MainTable->updatesPending() && !RegistroAlterado(MainTable) && !hasUnsavedWork())
        return true;
    switch (ui::Prompts::current().ask(ui::MessageKind::Confirmation,
                                       tr("Dados alterados. Deseja gravar o registro?"),
                                       {ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel})) {
    case ui::Answer::Yes:
        // If the save throws, this return is not reached.
        saveBeforeClosing();
        return true;
    case ui::Answer::No:
        Cancela();
        return true;
    // Cancel, or a dismissed prompt, keeps the window open.
    default:
        return false;
    }
}

void TF_DetailGrid5::saveBeforeClosing() {
    Grava();
}

void TF_DetailGrid5::closeEvent(QCloseEvent* event) {
    // mayClose starts false: if FormClose throws, it is never assigned, and the event is ignored
    // when control comes back here.
    bool mayClose = false;
    ui::guarded([&] { mayClose = FormClose(); });
    if (mayClose)
        TF_Global_Form5::closeEvent(event);
    else
        event->ignore();
}

// Every child gets this filter on show, so previewEnter sees each key first; whatever it does not
// take goes to the base filter.
bool TF_DetailGrid5::eventFilter(QObject* watched, QEvent* event) {
    return framework::previewEnter(this, watched, event) || TF_Global_Form5::eventFilter(watched, event);
}
