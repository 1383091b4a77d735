/*
 * Builds the framework's base dialog: a 37-pixel white toolbar strip (a 5-pixel top gap, a
 * 29-pixel button row and a sunken 3-pixel rule) stacked above a content widget that takes all
 * remaining height. Buttons added later go into the button row ahead of its trailing stretch, so
 * they stay packed after the separator in the order they were added. The window title is set
 * through retranslateUi at construction and again on each language change.
 */
#include "tf_global_form5.h"

#include <QEvent>

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent), Panel_ToolBar(new QFrame(this)), Panel_TopToolBar(new QFrame(Panel_ToolBar)),
      ToolBar1(new QFrame(Panel_ToolBar)), Panel_Separator_1(new QFrame(ToolBar1)),
      Bevel_Panel(new QFrame(Panel_ToolBar)), toolBarLayout_(new QHBoxLayout(ToolBar1)),
      content_(new QWidget(this)) {
    resize(398, 210);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    auto* toolBarColumn = new QVBoxLayout(Panel_ToolBar);
    toolBarColumn->setContentsMargins(0, 0, 0, 0);
    toolBarColumn->setSpacing(0);

    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    toolBarColumn->addWidget(Panel_TopToolBar);

    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(29);
    toolBarLayout_->setContentsMargins(0, 0, 0, 0);
    toolBarLayout_->setSpacing(0);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    toolBarLayout_->addWidget(Panel_Separator_1);
    toolBarLayout_->addStretch();
    toolBarColumn->addWidget(ToolBar1);

    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    toolBarColumn->addWidget(Bevel_Panel);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(Panel_ToolBar);
    window->addWidget(content_, 1);
    // Called qualified; during construction a virtual call would reach this class's version
    // anyway, because the descendant is not built yet, so descendants set their own texts
    // themselves.
    TF_Global_Form5::retranslateUi();
}

// The separator and the stretch are always in the layout, so count() - 1 is the stretch's index:
// after two buttons the count is 4, and the third button goes in at index 3.
void TF_Global_Form5::addToolButton(QWidget* button) {
    // Before the trailing stretch.
    toolBarLayout_->insertWidget(toolBarLayout_->count() - 1, button);
}

void TF_Global_Form5::changeEvent(QEvent* event) {
    // Only language changes retext the window; every event, this one included, still reaches
    // QDialog's own handling.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_Global_Form5::retranslateUi() {
    setWindowTitle(tr("<Inserir um Título>"));
}
