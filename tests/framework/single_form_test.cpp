/*
 * Tests TF_Single_Form5 with an edit, a grid and another edit laid out in its content area. Return
 * and keypad Enter move focus or the grid's current column, Escape closes the window from inside
 * an edit, and the captions follow the active language. A separate test draws a TSpeedButton and
 * looks for dark blue pixels to tell enabled text from disabled.
 */
#include "framework/tf_single_form5.h"
#include "framework/vcl_controls.h"
#include "ui/data_grid.h"
#include "ui/language.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A single window with an edit, a grid of three columns and another edit.
class SingleWindow : public testing::Test {
protected:
    // One posted row gives the grid cells for a current index; the window is shown and made active
    // so key clicks reach the focused widget and QApplication::focusWidget reports it.
    void SetUp() override {
        table.setFieldDefs(
            {{"A", db::FieldKind::Number}, {"B", db::FieldKind::Number}, {"C", db::FieldKind::Number}});
        table.open();
        table.append();
        table.post();
        auto* layout = new QVBoxLayout(window.content());
        layout->addWidget(first);
        layout->addWidget(grid);
        layout->addWidget(last);
        QList<ui::GridColumn> columns;
        for (const char* name : {"A", "B", "C"}) {
            ui::GridColumn column;
            column.fieldName = name;
            column.caption = name;
            columns.append(column);
        }
        grid->bind(table, columns);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // The main keyboard's Return and the keypad's Enter, which data entry types.
    struct EnterKey {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Qt reports the keypad's Enter as Key_Enter with KeypadModifier, unlike Return, so both are
    // sent.
    static constexpr EnterKey kEnterKeys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                                              {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    // The key pressEnter sends; the Enter test switches it on each loop pass.
    EnterKey enter = kEnterKeys[0];
    void pressEnter(QWidget* target) { QTest::keyClick(target, enter.key, enter.modifiers); }

    db::Dataset table;
    TF_Single_Form5 window;
    // Declared after window so content() already exists; the window owns these widgets.
    QLineEdit* first = new QLineEdit(window.content());
    ui::DataGrid* grid = new ui::DataGrid(window.content());
    QLineEdit* last = new QLineEdit(window.content());
};

TEST_F(SingleWindow, EnterMovesToTheNextControlOrTheNextGridColumnWrapping) {
    for (const EnterKey& key : kEnterKeys) {
        enter = key;
        first->setFocus();
        pressEnter(first);
        // Only checks that focus left the first edit, not where it went.
        EXPECT_NE(QApplication::focusWidget(), first) << key.name;

        QTableView* view = grid->view();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 1));
        // From column 1 Enter goes to column 2, and from the last column it wraps to column 0.
        pressEnter(view);
        EXPECT_EQ(view->currentIndex().column(), 2) << key.name;
        pressEnter(view);
        EXPECT_EQ(view->currentIndex().column(), 0) << key.name;
    }
}

TEST_F(SingleWindow, EscapeClosesEvenFromAnEdit) {
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SingleWindow, CaptionsFollowTheLanguageOfOpenWindows) {
    ui::Language language;
    // Portuguese captions before any language is set.
    EXPECT_EQ(window.B_Sair->text(), "&Sair");
    language.setActive(ui::Language::English);
    EXPECT_EQ(window.B_Sair->text(), "E&xit");
    EXPECT_EQ(window.Sair1->text(), "E&xit");
    language.setActive(ui::Language::Spanish);
    EXPECT_EQ(window.B_Sair->text(), "&Salir");
    // Switching back restores the caption and its tooltip.
    language.setActive(ui::Language::Portuguese);
    EXPECT_EQ(window.B_Sair->text(), "&Sair");
    EXPECT_EQ(window.B_Sair->toolTip(), "Fechar a tela");
}

} // namespace

namespace {

// Looks for any pixel exactly dark blue; anti-aliased edge pixels of other shades do not count.
bool hasNavyText(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == QColor(Qt::darkBlue))
                return true;
        }
    }
    return false;
}

// A toolbar command that cannot run does not look like one that can.
TEST(ToolbarButton, ADisabledCommandLooksDisabled) {
    TSpeedButton button(nullptr, QStringLiteral("B_Grava"), 75);
    button.setText(QStringLiteral("&Grava"));
    button.show();
    // Enabled text is drawn with dark blue pixels; disabled text must have none.
    EXPECT_TRUE(hasNavyText(button.grab().toImage()));
    button.setEnabled(false);
    EXPECT_FALSE(hasNavyText(button.grab().toImage()));
}

} // namespace
