#pragma once

#include "db/query.h"
#include "framework/tf_global_form5.h"
#include "framework/vcl_controls.h"

#include <QMenu>
#include <QVBoxLayout>
#include <functional>

namespace lookup {

// The frame every lookup dialog shares: OK and Cancel in the toolbar and in a context menu,
// a read-only grid over the dialog's query on the shared connection, and the key rules
// (Enter accepts or searches as the dialog decides, Esc cancels, F3 searches).
class LookupDialog : public TF_Global_Form5 {
    Q_OBJECT
public:
    // The grid becomes the dialog's; each dialog passes the kind of grid it shows.
    LookupDialog(db::Connection& connection, ui::DataGrid* grid, QWidget* parent = nullptr);
    ~LookupDialog() override;

    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void DBGrid1DblClick();

    db::Query Query;
    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;
    QFrame* ToolButton2;
    QFrame* Panel2;
    QMenu* PopupMenu1;
    TMenuItem* Pesquisar1;
    TMenuItem* OK1;
    TMenuItem* Cancela1;

protected:
    ui::DataGrid* grid() const { return grid_; }
    // The column of the window's content: search panels go above the grid, strips below.
    QVBoxLayout* contentLayout() const { return contentLayout_; }
    // Shows every field of the open query as a column captioned with its name, hiding the
    // columns of the fields `hidden` names.
    void showQueryFields(const std::function<bool(const QString& fieldName)>& hidden);

    virtual void FormShow() = 0;
    virtual void gridDoubleClicked() { DBGrid1DblClick(); }
    // Enter pressed on `watched` (a control of the window); returns whether it was used.
    virtual bool enterPressed(QObject* watched) = 0;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::DataGrid* grid_;
    QVBoxLayout* contentLayout_;
};

// Closes a query on every way out of the scope that opened it.
class QueryCloser {
public:
    explicit QueryCloser(db::Query& query) : query_(query) {}
    ~QueryCloser() { query_.close(); }
    QueryCloser(const QueryCloser&) = delete;
    QueryCloser& operator=(const QueryCloser&) = delete;

private:
    db::Query& query_;
};

} // namespace lookup
