#pragma once

#include "tf_global_form5.h"
#include "vcl_controls.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

// The base of windows that show information and only need closing: the close command in
// the toolbar and in the context menu, Esc to close, Enter moving on.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    void B_SairClick();
    void Sair1Click();

    // Kept for windows that build their buttons this way.
    static QToolButton* makeToolButton(QWidget* parent, const QString& name, int width) {
        return new TSpeedButton(parent, name, width);
    }

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

protected:
    void retranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void watchKeys();
};
