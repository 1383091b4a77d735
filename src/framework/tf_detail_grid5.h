#pragma once

#include "db/query.h"
#include "tf_global_form5.h"
#include "vcl_controls.h"

#include <QMenu>
#include <QPointer>
#include <functional>

// A control whose state the read-only mode changed, and that state.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
};

// The base window for editing one row of a list screen's main query: it puts the row into
// insert or edit, shows itself modally, and saves the row through the query's cached
// updates inside a transaction on the shared connection. It also deletes a row without
// showing itself, shows a row for viewing only, locks itself for users without the update
// right, and asks about unsaved changes on close.
class TF_DetailGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);

    void NovoRegistro(db::Query& MTable);
    void AlteraRegistro(db::Query& MTable);
    // `Retorno` is the answer used when not asking (6 = Yes).
    void ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(db::Query& MTable);
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();
    // Re-queries a grid's query ordered by the column's field.
    void CliqueTitulo(db::Query& query, const QString& fieldName);

    virtual void B_NovoClick();
    virtual void B_GravaClick();
    void B_SairClick();
    void FormShow();
    void FormActivate();

    db::Query* MainTable = nullptr;
    QPointer<QWidget> FirstTabField;
    std::function<void(bool deleting)> OnCommit;
    std::function<void()> OnCancel;
    // The window's show handler; read-only mode parks it while in force.
    std::function<void()> OnShow;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    QFrame* Template_Separator1;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Grava;
    QFrame* Template_Separator2;
    TSpeedButton* B_Sair;
    QMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Grava1;
    TMenuItem* Sair1;
    QMenu* PopupMenu2;
    TMenuItem* Adiciona1;
    TMenuItem* Modifica1;
    TMenuItem* Exclui1;

    // The saved states of read-only mode: entry 0 stands for the parked show handler.
    int savedObjectsCount() const { return SavedObjectsCount; }

protected:
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the window may close now (asks about unsaved changes).
    bool FormClose();
    // What a window keeps unsaved beside its record (rows typed in its grids), which the
    // close question covers too; saveBeforeClosing saves the record and that work.
    virtual bool hasUnsavedWork() { return false; }
    virtual void saveBeforeClosing();

private:
    void readRights();
    void restoreSavedObjects();
    void enterReadOnlyMode();
    void cancelUnsaved();
    int showModally();

    std::vector<TSavedObject> SavedObjects;
    std::function<void()> parkedShowHandler_;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
};
