/*
 * Gives a window one command that closes it, reached three ways: the B_Sair toolbar button, the
 * Sair1 item of the window's context menu, and Esc as Sair1's shortcut. Sair1Click goes through
 * B_Sair->click(), so every route ends in B_SairClick and close(). Each time the window is shown,
 * every child widget gets the window as its event filter, so a plain Enter reaches
 * framework::previewEnter before the control does.
 */
#include "tf_single_form5.h"

#include "ui/error_guard.h"

#include <QApplication>
#include <QKeyEvent>

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent), B_Sair(new TSpeedButton(ToolBar1, QStringLiteral("B_Sair"), 65)),
      PopupMenu3(new QMenu(this)) {
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);
    addToolButton(B_Sair);
    connect(B_Sair, &QToolButton::clicked, this, ui::guard([this] { B_SairClick(); }));

    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = new TMenuItem(PopupMenu3, QStringLiteral("Sair1"), Qt::Key_Escape);
    PopupMenu3->addAction(Sair1);
    // Adding Sair1 to the window as well as to the menu is what lets its Esc shortcut fire while
    // the menu is closed.
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, ui::guard([this] { Sair1Click(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The request's point is in window coordinates, so it is mapped to the screen before the menu
    // pops up there.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });

    // Let pending window messages run once, as the window comes up.
    QApplication::processEvents();
    // Runs last because it sets the texts of B_Sair and Sair1, which must exist by then.
    retranslateUi();
}

void TF_Single_Form5::retranslateUi() {
    TF_Global_Form5::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(QStringLiteral("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

void TF_Single_Form5::B_SairClick() {
    close();
}

void TF_Single_Form5::Sair1Click() {
    // Clicking the button makes the menu item take the toolbar's path; QAbstractButton::click does
    // nothing on a disabled button, so a disabled B_Sair also makes Esc do nothing.
    B_Sair->click();
}

void TF_Single_Form5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    // Filters go in on show, not in the constructor, so controls that derived constructors add
    // after this one are watched too.
    watchKeys();
}

void TF_Single_Form5::watchKeys() {
    // The window sees keys before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    // An Enter that previewEnter swallows stops here; every other event goes to the base filter.
    return framework::previewEnter(this, watched, event) || TF_Global_Form5::eventFilter(watched, event);
}
