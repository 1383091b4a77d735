/*
 * Turns a grid's columns into printed report columns. layOutReportColumns walks the sources in
 * order, places each at the next free left position, and asks reportColumnAlignment for its
 * alignment from the grid kind and field kind. The band width grows once, to landscape, when a
 * column first overflows the portrait width.
 */
#include "report_layout.h"

namespace framework {

namespace {

constexpr int kFirstColumnLeft = 1;
constexpr int kColumnGap = 10;

} // namespace

Qt::Alignment reportColumnAlignment(ReportGridKind gridKind, std::optional<db::FieldKind> fieldKind) {
    if (!fieldKind)
        return Qt::AlignLeft;
    switch (*fieldKind) {
    case db::FieldKind::Number:
        return Qt::AlignRight;
    case db::FieldKind::String:
    case db::FieldKind::DateTime:
        // The grid suite's views right-align texts and dates as well; plain grids do not.
        return gridKind == ReportGridKind::DataGrid ? Qt::AlignLeft : Qt::AlignRight;
    case db::FieldKind::Blob:
        break;
    }
    return Qt::AlignLeft;
}

ReportColumnLayout layOutReportColumns(ReportGridKind gridKind, const QList<ReportColumnSource>& sources) {
    ReportColumnLayout layout;
    int bandWidth = kPortraitBandWidth;
    int nextLeft = kFirstColumnLeft;
    for (const ReportColumnSource& source : sources) {
        if (gridKind == ReportGridKind::BandedView && !source.visible)
            continue;
        const int right = nextLeft + source.width;
        // For example, columns 400 and 400 wide end at 401 and 811. Since 811 exceeds 718, the
        // page turns landscape (1046 wide) and the second column is kept at left 411.
        if (right > bandWidth && !layout.landscape) {
            layout.landscape = true;
            layout.footerShift = kLandscapeExtraWidth;
            bandWidth = kLandscapeBandWidth;
        }
        // A skipped column leaves nextLeft unchanged, so the next source is tried at the same
        // place.
        if (right > bandWidth)
            continue;
        layout.columns.append({source.caption, source.fieldName, nextLeft, source.width,
                               reportColumnAlignment(gridKind, source.fieldKind)});
        nextLeft = right + kColumnGap;
    }
    return layout;
}

} // namespace framework
