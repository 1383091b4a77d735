/*
 * Builds the frame that lookup dialogs share: OK and Cancela toolbar buttons followed by a
 * separator line, a context menu holding Pesquisar1, OK1 and Cancela1, and a grid bound to the
 * dialog's own Query that fills the content area. OK routes (menu, and double click by default) go
 * through B_OK to accept(); cancel routes go through B_Cancela to reject(). On every
 * non-spontaneous show, all children get the dialog as their event filter and the subclass's
 * FormShow runs. From then on a plain Enter goes to the subclass's enterPressed.
 */
#include "lookup_dialog.h"

#include "ui/enter_key.h"
#include "ui/error_guard.h"

#include <QKeyEvent>
#include <QShowEvent>

namespace lookup {

LookupDialog::LookupDialog(db::Connection& connection, ui::DataGrid* grid, QWidget* parent)
    : TF_Global_Form5(parent), Query(connection),
      B_OK(new TSpeedButton(ToolBar1, QStringLiteral("B_OK"), 65)),
      B_Cancela(new TSpeedButton(ToolBar1, QStringLiteral("B_Cancela"), 65)),
      ToolButton2(new QFrame(ToolBar1)), Panel2(new QFrame(ToolBar1)), PopupMenu1(new QMenu(this)),
      Pesquisar1(new TMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), Qt::Key_F3)),
      OK1(new TMenuItem(PopupMenu1, QStringLiteral("OK1"))),
      Cancela1(new TMenuItem(PopupMenu1, QStringLiteral("Cancela1"), Qt::Key_Escape)), grid_(grid),
      contentLayout_(new QVBoxLayout(content())) {
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setFrameShape(QFrame::VLine);
    ToolButton2->setFixedWidth(8);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(1);
    // The 8-pixel separator line and the 1-pixel Panel2 come after the two buttons, in this order.
    for (QWidget* item : std::initializer_list<QWidget*>{B_OK, B_Cancela, ToolButton2, Panel2})
        addToolButton(item);
    connect(B_OK, &QToolButton::clicked, this, ui::guard([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guard([this] { B_CancelaClick(); }));

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Pesquisar1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(OK1);
    PopupMenu1->addAction(Cancela1);
    // Enter is left to the key rules (enterPressed): a second Enter shortcut in the window,
    // as the search field's, would make Qt refuse both.
    connect(OK1, &QAction::triggered, this, ui::guard([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guard([this] { Cancela1Click(); }));

    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(0);
    // The grid is reparented into the content widget, so Qt's parent ownership deletes it with the
    // dialog.
    grid_->setParent(content());
    contentLayout_->addWidget(grid_, 1);
    grid_->bind(Query, {});
    // With no edit triggers, cells can never be edited, whatever the grid class.
    grid_->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grid_->view(), &QAbstractItemView::doubleClicked, this,
            ui::guard([this] { gridDoubleClicked(); }));
}

LookupDialog::~LookupDialog() {
    // Subclass members are already destroyed at this point, so the afterOpen handler a subclass
    // set, which captures the dialog, is dropped before the query closes.
    Query.afterOpen = nullptr;
    Query.close();
}

void LookupDialog::retranslateUi() {
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
}

void LookupDialog::B_OKClick() {
    accept();
}

void LookupDialog::B_CancelaClick() {
    reject();
}

void LookupDialog::OK1Click() {
    // Menu routes go through the buttons, and QAbstractButton::click ignores a disabled button, so
    // disabling B_OK or B_Cancela also stops their menu items.
    B_OK->click();
}

void LookupDialog::Cancela1Click() {
    B_Cancela->click();
}

void LookupDialog::DBGrid1DblClick() {
    B_OK->click();
}

// Columns follow the query's field order, one per field, each 100 wide, and use the field name as
// their name, field and caption. The query must already be open; TF_PesquisaGlobal calls this from
// afterOpen.
void LookupDialog::showQueryFields(const std::function<bool(const QString& fieldName)>& hidden) {
    QList<ui::GridColumn> columns;
    for (int field = 0; field < Query.fieldCount(); ++field) {
        const QString name = Query.field(field).name();
        ui::GridColumn column;
        column.name = name;
        column.fieldName = name;
        column.caption = name;
        column.width = 100;
        column.visible = !hidden(name);
        columns.append(column);
    }
    grid_->model()->setColumns(columns);
}

void LookupDialog::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    // Restored from minimised: the search and the ticks stay as the user left them.
    if (event->spontaneous())
        return;
    // Installed here, after all constructors have run, so search panels and strips that subclasses
    // add are watched as well.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    ui::guarded([this] { FormShow(); });
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Enter goes to enterPressed. When it returns false, the key goes on to the
        // control; all other events fall to the base filter.
        if (ui::isPlainEnter(*key)) {
            bool used = false;
            ui::guarded([&] { used = enterPressed(watched); });
            return used;
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

} // namespace lookup
