#pragma once

#include "db/value.h"

#include <QList>
#include <QString>
#include <optional>

namespace framework {

// Report measures are screen pixels (96 per inch). The printable width of an A4 page with
// 10 mm margins is 718 of them standing and 87 mm (328) more lying.
constexpr int kPortraitBandWidth = 718;
constexpr int kLandscapeExtraWidth = 328;
constexpr int kLandscapeBandWidth = kPortraitBandWidth + kLandscapeExtraWidth;

// The kind of grid a listing is built from. Plain data grids and table views print every
// column, hidden ones too; banded views only their visible columns. The kinds also differ
// in which field kinds they right-align.
enum class ReportGridKind { DataGrid, TableView, BandedView };

// A grid column as the listing sees it, whatever grid it comes from.
struct ReportColumnSource {
    QString caption;
    QString fieldName;
    // The kind of the bound field; none when the column has no field in the data set.
    std::optional<db::FieldKind> fieldKind;
    int width = 0;
    bool visible = true;
};

// A printed column: its title in the column-header band and its field in the detail band,
// at the same place in both.
struct ReportColumn {
    QString caption;
    QString fieldName;
    int left = 0;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct ReportColumnLayout {
    QList<ReportColumn> columns;
    bool landscape = false;
    // How far the footer's issue date and page number move right: the page turned to
    // landscape moves them by its extra width.
    int footerShift = 0;
};

Qt::Alignment reportColumnAlignment(ReportGridKind gridKind, std::optional<db::FieldKind> fieldKind);

// Places the grid's columns side by side, 10 pixels apart, from the left of a portrait page.
// The first column that does not fit turns the page to landscape (once); a column that does
// not fit even then is left out and the next one is tried in its place.
ReportColumnLayout layOutReportColumns(ReportGridKind gridKind, const QList<ReportColumnSource>& sources);

} // namespace framework
