#pragma once

#include "edit_history.h"

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QAction;

namespace ui {

class DataGrid;
class DatasetModel;

// A value a paste or a fill down could not put into a cell, and why; the cell kept its value.
struct RefusedCell {
    // Where the value would have gone: the grid's row and the model's column, -1 past the
    // grid's last row or last shown column.
    int row = -1;
    int column = -1;
    // Its place in the pasted block (from 0; a fill counts from the selection's top row) and
    // its text.
    int blockRow = 0;
    int blockColumn = 0;
    QString text;
    QString reason;
};

// A data grid edited as a spreadsheet: copy of the selected cells as tab-separated text
// under the columns' captions, paste of a block from the current cell, fill down of a
// selection, and undo and redo of typed, pasted and filled values.
//
// A block goes into the grid's rows as shown (a sorted or filtered grid: the rows it shows,
// in their order) and its shown columns in their order, from the current cell. Values go in
// exactly as typed ones: through the model, one cell after the other, each row edited and
// posted with the dataset's own rules. A cell that cannot take its value (a read-only
// column, not a number, a value the screen's rule refuses, past the grid) keeps its value,
// and the user is told about all of them in one message. An empty cell of a block leaves its
// cell as it is. A paste or a fill is one step of the history, as is each typed cell.
class GridEditing : public QObject {
    Q_OBJECT
public:
    // Why a cell may not take a value the grid's own rules let through (an empty text: it
    // may), asked with the cell's dataset position and column and the value as it would be
    // stored.
    using Rule = std::function<QString(int position, int column, const QVariant& value)>;
    explicit GridEditing(DataGrid& grid);

    void setRule(Rule rule) { rule_ = std::move(rule); }

    // Copiar, Colar, Preencher para baixo, Desfazer, Refazer and a separator after them: their
    // keys work while the focus is in the grid, and a popup menu may show them.
    QList<QAction*> actions() const { return actions_; }
    static bool isCommand(const QAction* action);
    void retranslate();

    // The selected cells (the current one when none is selected) as clipboard text, under a
    // line of their columns' captions.
    QString selectionText() const;
    // Pastes a block given as clipboard text at the current cell; returns the values refused,
    // which the user has been told about. A first line of the grid's captions (what a copy
    // of the grid starts with) is left out.
    std::vector<RefusedCell> paste(const QString& text);
    // Copies the top value of each column of the selection over the selected cells below it.
    std::vector<RefusedCell> fillDown();

    // Takes back the last step, or brings back the last step taken back; false when there
    // is none.
    bool undo();
    bool redo();
    bool canUndo() const { return history_.nextUndo() != nullptr; }
    bool canRedo() const { return history_.nextRedo() != nullptr; }
    // Forgets every step: the values are saved, or the rows are not those the steps name.
    void clearHistory();

    // A value typed into a cell's editor was taken into the row; the cell held `before`.
    void recordTyped(const QModelIndex& cell, const QVariant& before);
    // True while a paste, a fill, an undo or a redo writes its values.
    bool applying() const { return applying_; }

signals:
    // A paste, a fill, an undo or a redo set values in these rows (dataset positions, each
    // once, in the order set).
    void valuesApplied(const std::vector<int>& positions);

private:
    struct CellWrite {
        int position = -1;
        int column = -1;
        QVariant value;
    };

    DatasetModel* model() const;
    // The model's columns the view shows, in the order shown.
    std::vector<int> shownColumns() const;
    QString captionOf(int column) const;
    bool isCaptionLine(const QStringList& cells) const;
    QString cellText(int row, int column) const;
    QVariant cellValue(int row, int column) const;
    // Why a cell does not take a value; an empty text when it does, `value` then holding
    // what is stored (a text read as a number for a number column).
    QString refusalOf(int position, int column, QVariant& value, bool fromText) const;
    // Stores the values one by one, adding what changed to `changed`; false when the model
    // refused one (the rest are not written).
    bool write(const std::vector<CellWrite>& writes, EditStep& changed);
    // Stores each cell's value before (back) or after a step.
    bool apply(const EditStep& step, bool back, EditStep& changed);
    // Takes back (undo) or brings again (redo) the next step of the history.
    bool takeStep(bool back);
    // The cells a step set selected, the first one current; the screen is told about them.
    void showApplied(const EditStep& step);
    void tell(const std::vector<RefusedCell>& refused) const;
    QString describe(const RefusedCell& refused) const;
    void refreshActions();
    void run(const std::function<void()>& command);

    DataGrid& grid_;
    EditHistory history_;
    Rule rule_;
    QList<QAction*> actions_;
    QAction* copy_;
    QAction* paste_;
    QAction* fillDown_;
    QAction* undo_;
    QAction* redo_;
    bool applying_ = false;
};

} // namespace ui
