#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace ui {

// A cell whose value the user changed: its row (a dataset position), its column's field, and
// the value before and after.
struct CellChange {
    int position = -1;
    QString fieldName;
    QVariant before;
    QVariant after;
};

// What one action of the user changed: a typed cell, a pasted block, a fill down.
using EditStep = std::vector<CellChange>;

// The steps a grid's user took, to take back (undo) and bring again (redo) one at a time.
// It only keeps them: whoever applies a step tells it when the step is done, so a step whose
// values could not all be written stays where it was.
class EditHistory {
public:
    // A new step; it ends what could be brought again. An empty step is no step.
    void record(EditStep step);
    // The step an undo takes back, its cells to be set to their values before, last cell
    // first; null when there is none.
    const EditStep* nextUndo() const { return done_.empty() ? nullptr : &done_.back(); }
    // The step a redo brings again, its cells to be set to their values after, in order.
    const EditStep* nextRedo() const { return undone_.empty() ? nullptr : &undone_.back(); }
    void undone();
    void redone();
    void clear();

private:
    std::vector<EditStep> done_;
    std::vector<EditStep> undone_;
};

} // namespace ui
