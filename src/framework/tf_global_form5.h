#pragma once

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

// The framework's plain window: a white toolbar strip across the top and the window's
// content below it. Descendants put their buttons in ToolBar1 and their controls in
// content().
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // Adds a toolbar button after those already there.
    void addToolButton(QWidget* button);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;

protected:
    void changeEvent(QEvent* event) override;
    // Sets every translatable text; called at creation and on every language change.
    virtual void retranslateUi();

private:
    QHBoxLayout* toolBarLayout_;
    QWidget* content_;
};
