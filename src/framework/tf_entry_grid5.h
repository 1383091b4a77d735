#pragma once

#include "db/query.h"
#include "db/update_sql.h"
#include "tf_global_form5.h"
#include "vcl_controls.h"

#include <QMenu>
#include <QPointer>

class TF_FiltroGlobal2;

// The base window of every list screen: the commands new, edit, delete, find, filter,
// print and exit in a toolbar and a context menu with shortcuts; the main query whose rows
// the screen lists; rights read when the window is shown, commands enabled by rights and by
// whether the list has rows, the user's last filter criteria, sorting by title clicks, and
// the printed list. New, edit and delete do nothing here: descendants open a detail window.
class TF_EntryGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(db::Connection& connection, QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    void FormShow();
    void FormClose();
    void B_SairClick();
    virtual void B_LocalizaClick();
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    void B_FiltroClick();
    void B_PrintClick();
    void MainTableAfterOpen();
    void Ativa_Desativa_Botoes();
    // Re-queries the main query ordered by the field, ascending.
    void CliqueTitulo(const QString& fieldName);
    // Re-queries a grid's query ordered by its focused column, alternating the direction.
    void CliqueTituloCxGrid(ui::DataGrid& pGrid);

    QPointer<TF_FiltroGlobal2> F_FiltroGlobal2;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The list the print command prints: the first of these a descendant sets.
    TDBGrid* Grid = nullptr;
    ui::DataGrid* cxGridTV = nullptr;
    ui::DataGrid* cxGridBandTV = nullptr;

    QFrame* Template_Separator1;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Altera;
    TSpeedButton* B_Exclui;
    QFrame* Template_Separator2;
    TSpeedButton* B_Localiza;
    TSpeedButton* B_Pesquisa_Principal;
    TSpeedButton* B_Filtro;
    TSpeedButton* B_Print;
    QFrame* Template_Separator3;
    TSpeedButton* B_Sair;
    QMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Altera1;
    TMenuItem* Exclui1;
    TMenuItem* Filtro1;
    TMenuItem* Imprime1;
    TMenuItem* Sair1;

    db::Query MainTable;
    db::UpdateSql UPD_MainTable;
    // The user's last filter criteria for this window, in memory only.
    db::Dataset Q_Criterio_Filtro2;

protected:
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Connection& connection_;
};
