#pragma once

#include "engine/quota_day.h"

#include <functional>
#include <vector>

class DayGridEditing;

namespace ui {
class DataGrid;
}

// What was typed into a quota day's grids, on its way to the day's save: a cell still being
// typed is taken into its row first, as Enter would; the save pass runs with the screen's
// options; what is saved leaves the grids' edit history.
class TypedQuotas {
public:
    TypedQuotas(quota::QuotaDay& day, std::vector<ui::DataGrid*> grids, DayGridEditing& editing,
                std::function<quota::SaveOptions()> options);

    void commitOpenCells();
    // Quotas typed and not yet saved, the cells still being typed included.
    bool unsaved();
    void save();
    // Before rows are reloaded: quotas typed and not saved are saved where they were typed.
    void saveIfTyped();
    quota::SaveOptions options() const { return options_(); }

private:
    quota::QuotaDay& day_;
    std::vector<ui::DataGrid*> grids_;
    DayGridEditing& editing_;
    std::function<quota::SaveOptions()> options_;
};
