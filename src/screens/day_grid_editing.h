#pragma once

#include "engine/quota_day.h"
#include "engine/quota_typing.h"

#include <QObject>
#include <QString>
#include <vector>

class QLabel;
class QMenu;

namespace ui {
class DataGrid;
}

// The quota day's grids edited as spreadsheets: which cells take a quota and why the others
// do not, the grids' editing commands in their popup menu, and the status line's warning of a
// quota below what is sold and reserved, as it is typed and as values are pasted, filled,
// undone or redone.
class DayGridEditing : public QObject {
    Q_OBJECT
public:
    DayGridEditing(quota::QuotaDay& day, QLabel& warning, QMenu& popup, QObject* parent);

    // Why a quota cell takes no value, as the lists of refused cells word it.
    QString refusalReason(quota::TypingRefusal refusal) const;
    // Product rows, or region or sector rows with `partRow`: the grid takes pastes, fills and
    // undo by the day's rule, and its quota cells are weighed against what is sold as typed.
    void attach(ui::DataGrid& grid, bool partRow);
    // What is saved is no longer the user's to take back.
    void forgetEdits(const std::vector<ui::DataGrid*>& grids);

    static QString shortfallText(const quota::Shortfall& shortfall);

private:
    void warnTyped(ui::DataGrid& grid, bool partRow, int position, int column, const QString& text);
    void warnApplied(bool partRow, const std::vector<int>& positions);

    quota::QuotaDay& day_;
    QLabel& warning_;
    QMenu& popup_;
};
