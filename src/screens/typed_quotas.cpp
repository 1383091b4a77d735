/*
 * Commits any open cell editor in every grid before asking the quota day about unsaved quotas.
 * Saves with options read at save time, then clears the saved grids' edit history through the
 * shared DayGridEditing.
 */
#include "screens/typed_quotas.h"

#include "screens/day_grid_editing.h"
#include "ui/data_grid.h"

TypedQuotas::TypedQuotas(quota::QuotaDay& day, std::vector<ui::DataGrid*> grids, DayGridEditing& editing,
                         std::function<quota::SaveOptions()> options)
    : day_(day), grids_(std::move(grids)), editing_(editing), options_(std::move(options)) {}

void TypedQuotas::commitOpenCells() {
    for (ui::DataGrid* grid : grids_)
        grid->commitOpenEditor();
}

bool TypedQuotas::unsaved() {
    commitOpenCells();
    return day_.hasUnsavedQuotas();
}

void TypedQuotas::save() {
    day_.saveQuotas(options());
    // The edits are forgotten only after saveQuotas returns; if it throws, the grids keep their
    // history.
    editing_.forgetEdits(grids_);
}

void TypedQuotas::saveIfTyped() {
    if (unsaved())
        save();
}
