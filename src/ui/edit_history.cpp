/*
 * Holds two stacks of steps. record pushes onto done_ and empties undone_, while undone and redone
 * move the top step across and do nothing when its stack is empty.
 */
#include "edit_history.h"

namespace ui {

void EditHistory::record(EditStep step) {
    if (step.empty())
        return;
    done_.push_back(std::move(step));
    undone_.clear();
}

void EditHistory::undone() {
    if (done_.empty())
        return;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
}

void EditHistory::redone() {
    if (undone_.empty())
        return;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
}

void EditHistory::clear() {
    done_.clear();
    undone_.clear();
}

} // namespace ui
