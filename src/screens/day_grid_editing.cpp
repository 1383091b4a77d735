/*
 * Wires a quota day's data grids for spreadsheet editing and keeps one status label in step with
 * quota shortfalls. attach sets each grid's popup menu and installs a typing rule that turns
 * quota::typedQuotaRefusal results into worded reasons through refusalReason. It also connects the
 * grid's signals to warnTyped, for one cell as it is typed, and to warnApplied, for positions
 * applied at once. Both warners write the shared warning label, showing the first shortfall's
 * text, and closing a cell editor hides it. forgetEdits clears each grid's undo history.
 */
#include "screens/day_grid_editing.h"

#include "db/display_format.h"
#include "screens/quota_formats.h"
#include "ui/data_grid.h"
#include "ui/error_guard.h"
#include "ui/grid_editing.h"

#include <QLabel>
#include <QMenu>

DayGridEditing::DayGridEditing(quota::QuotaDay& day, QLabel& warning, QMenu& popup, QObject* parent)
    : QObject(parent), day_(day), warning_(warning), popup_(popup) {}

QString DayGridEditing::refusalReason(quota::TypingRefusal refusal) const {
    using quota::TypingRefusal;
    switch (refusal) {
    case TypingRefusal::DayLocked:
        return tr("dia bloqueado");
    case TypingRefusal::CampaignDay:
        return tr("dia de campanha");
    case TypingRefusal::NoUpdateRight:
        return tr("sem direito de alteração");
    case TypingRefusal::SumOfParts:
        // The wording for sums follows the day's segmentation mode: a mode starting with 'S' reads
        // as sectors, any other as regions.
        return day_.modoSegmentacao().startsWith(u'S') ? tr("soma dos setores") : tr("soma das regiões");
    case TypingRefusal::Negative:
        return tr("cota negativa");
    }
    // A refusal value outside the listed cases gets an empty reason.
    return {};
}

void DayGridEditing::attach(ui::DataGrid& grid, bool partRow) {
    grid.setSpreadsheetEditing(true);
    // The menu opens 10 pixels right and 20 up from the click, e.g. a click at (100, 200) opens it
    // at (110, 180).
    grid.setPopup([this, &grid](const QPoint& at) { grid.popupMenu(popup_, at + QPoint(10, -20)); });
    grid.editing()->setRule([this](int, int, const QVariant& value) {
        const std::optional<quota::TypingRefusal> refusal = quota::typedQuotaRefusal(value.toDouble());
        return refusal ? refusalReason(*refusal) : QString();
    });
    connect(grid.editing(), &ui::GridEditing::valuesApplied, this,
            [this, partRow](const std::vector<int>& positions) {
                ui::guarded([&] { warnApplied(partRow, positions); });
            });
    connect(&grid, &ui::DataGrid::cellTextEdited, this,
            [this, &grid, partRow](int position, int column, const QString& text) {
                ui::guarded([&] { warnTyped(grid, partRow, position, column, text); });
            });
    // Closing the editor hides the warning whatever it said, so a warning does not stay up after
    // its cell is left.
    connect(&grid, &ui::DataGrid::cellEditorClosed, &warning_, &QLabel::hide);
}

void DayGridEditing::forgetEdits(const std::vector<ui::DataGrid*>& grids) {
    for (ui::DataGrid* grid : grids)
        grid->editing()->clearHistory();
}

QString DayGridEditing::shortfallText(const quota::Shortfall& shortfall) {
    const auto amount = [](double value) { return db::displayText(value, quota::kQuantityFormat); };
    // A nonzero reserved amount picks the longer sentence that names the campaign reservation;
    // with nothing reserved it is left out. Every figure goes through kQuantityFormat.
    return shortfall.reserved != 0
               ? tr("Cota %1 abaixo do vendido (%2) mais o reservado em campanhas (%3): faltam %4.")
                     .arg(amount(shortfall.quota), amount(shortfall.sold), amount(shortfall.reserved),
                          amount(shortfall.missing()))
               : tr("Cota %1 abaixo do vendido (%2): faltam %3.")
                     .arg(amount(shortfall.quota), amount(shortfall.sold), amount(shortfall.missing()));
}

void DayGridEditing::warnTyped(ui::DataGrid& grid, bool partRow, int position, int column,
                               const QString& text) {
    // Without a model the field name is empty, matches neither quota field and returns early.
    const QString field = grid.model() ? grid.model()->column(column).fieldName : QString();
    // Only the quota column is weighed: QUANTIDADE_INICIAL on region or sector rows, QUANTIDADE on
    // product rows, compared without case.
    if (field.compare(partRow ? QStringLiteral("QUANTIDADE_INICIAL") : QStringLiteral("QUANTIDADE"),
                      Qt::CaseInsensitive) != 0)
        return;
    const std::optional<quota::Shortfall> shortfall = day_.typedShortfall(partRow, position, text);
    if (!shortfall) {
        // An empty mark clears what the open editor showed for an earlier keystroke.
        grid.markOpenEditor({});
        warning_.hide();
        return;
    }
    const QString warning = shortfallText(*shortfall);
    grid.markOpenEditor(warning);
    warning_.setText(warning);
    warning_.show();
}

void DayGridEditing::warnApplied(bool partRow, const std::vector<int>& positions) {
    const std::optional<quota::QuotaDay::Shortfalls> shortfalls = day_.shortfallsAmong(partRow, positions);
    if (!shortfalls) {
        warning_.hide();
        return;
    }
    const QString warning = shortfallText(shortfalls->first);
    // With several shortfalls only the first is spelled out, after the count, e.g. three read "3
    // cotas abaixo do vendido. A primeira: ..." followed by that first shortfall's text.
    warning_.setText(
        shortfalls->count == 1
            ? warning
            : tr("%1 cotas abaixo do vendido. A primeira: %2").arg(shortfalls->count).arg(warning));
    warning_.show();
}
