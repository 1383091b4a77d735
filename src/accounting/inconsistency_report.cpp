/*
 * Lays out and draws the inconsistency printout on any paged device. The render path and the
 * private paint share one route: setUpPage fixes A4 portrait with the report's margins. Then paint
 * measures each line's height from its wrapped description, lets paginate split those heights over
 * pages, and draws header, detail and footer for every page. writePdf, preview and print differ
 * only in the device they prepare; preview and print call setUpPage on a QPrinter themselves and
 * then paint, because their dialogs decide when painting happens. All sizes are millimetres
 * converted through Units at the device's vertical resolution.
 */
#include "inconsistency_report.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>

namespace accounting {

// Also serves as the PDF document title, the preview window title and the default PDF file name in
// print, translated under the same context as the printout's other texts.
QString InconsistencyReport::title() {
    return QCoreApplication::translate("accounting::InconsistencyReport",
                                       "Relação Inconsistências Contabilização");
}

namespace {

// The printout's texts follow the language of the windows.
QString text(const char* source) {
    return QCoreApplication::translate("accounting::InconsistencyReport", source);
}

// Measures in millimetres, as the report was laid out.
constexpr double kHeaderHeight = 38.1;
// Reserved at the foot of the paint area; the footer rule is drawn 2 mm below the top of this
// band.
constexpr double kFooterHeight = 12.0;
// Floor for a detail line's height, so a line whose description measures shorter still takes room;
// kLineGap is added on top of whichever height wins.
constexpr double kMinLineHeight = 3.704;
constexpr double kLineGap = 0.6;

// One printed column: its translatable title, its left edge and width in millimetres from the left
// of the paint area, and the horizontal alignment used for both the title and the cells.
struct Column {
    const char* title;
    double left;
    double width;
    Qt::Alignment alignment;
};

// Empresa, Data, Chave, Espécie, Documento, Descrição across the 197.4 mm of printable width.
const Column kColumns[] = {
    {QT_TRANSLATE_NOOP("accounting::InconsistencyReport", "Empresa"), 0, 16, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("accounting::InconsistencyReport", "Data"), 18, 30, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("accounting::InconsistencyReport", "Chave"), 50, 16, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("accounting::InconsistencyReport", "Espécie"), 68, 26, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("accounting::InconsistencyReport", "Documento"), 96, 30, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("accounting::InconsistencyReport", "Descrição"), 128, 69.3, Qt::AlignLeft},
};

// Point sizes are device-independent, so the same call fits the screen preview and a 300 dpi PDF.
QFont arial(double points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Converts millimetres to the device's units.
class Units {
public:
    // Derived once from the device's vertical logical resolution; at 300 dpi one millimetre is 300
    // / 25.4 ≈ 11.81 units, so kHeaderHeight of 38.1 mm becomes about 450 units.
    explicit Units(const QPaintDevice& device) : perMm_(device.logicalDpiY() / 25.4) {}
    double operator()(double millimetres) const { return millimetres * perMm_; }
    double toMm(double units) const { return units / perMm_; }

private:
    double perMm_;
};

// A description wraps at word boundaries, and inside a word only when one word is wider
// than its column.
QTextOption wrapping(Qt::Alignment alignment) {
    QTextOption option(alignment | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lays the text out line by line at the given width and sums the line heights, using the same
// wrapping option paint draws the description with, so the measured height matches the drawn one.
double wrappedHeight(const QString& text, const QFont& font, double width, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layout.setTextOption(wrapping(Qt::AlignLeft));
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Maps a column index to the ReportLine field in kColumns order; any index from 5 up returns the
// description.
QString lineText(const ReportLine& line, int column) {
    switch (column) {
    case 0:
        return line.empresa;
    case 1:
        return line.data;
    case 2:
        return line.chave;
    case 3:
        return line.especie;
    case 4:
        return line.documento;
    default:
        return line.descricao;
    }
}

} // namespace

// A new page starts before a line that would overflow, but only when the current page already
// holds something, which is how an oversized line still gets placed. With capacity 30 and heights
// 10, 20, 15: 10 then 30 fit on page one (30 is not above 30), 45 would overflow, so the result is
// {0, 2}. With no lines the loop never runs and {0} still gives one page.
QList<int> paginate(const QList<double>& lineHeights, double pageCapacity) {
    QList<int> pageStarts{0};
    double used = 0;
    for (int line = 0; line < lineHeights.size(); ++line) {
        if (used > 0 && used + lineHeights[line] > pageCapacity) {
            pageStarts.append(line);
            used = 0;
        }
        used += lineHeights[line];
    }
    return pageStarts;
}

// Margins of 6.35 mm on left, top and right and 19.05 mm at the bottom; paint works inside the
// resulting paint rectangle, so every coordinate there is relative to its top-left corner.
void InconsistencyReport::setUpPage(QPagedPaintDevice& device) const {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(6.35, 6.35, 6.35, 19.05), QPageLayout::Millimeter));
}

void InconsistencyReport::render(QPagedPaintDevice& device) const {
    // The layout is set before the painter opens the device so the first page already has A4 and
    // these margins.
    setUpPage(device);
    QPainter painter(&device);
    paint(painter, device);
}

void InconsistencyReport::paint(QPainter& painter, QPagedPaintDevice& device) const {
    const Units mm(device);
    // The paint rectangle in device pixels; its height bounds the detail area between detailTop
    // and detailBottom.
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double width = page.width();
    const double detailTop = mm(kHeaderHeight);
    const double detailBottom = page.height() - mm(kFooterHeight);

    // The height of every line: the description wraps inside its column.
    const QFont detailFont = arial(8);
    // heights[i] is the full vertical step of line i: the larger of the minimum height and the
    // wrapped description height, plus the gap. paginate and the drawing loop both read this one
    // list, so page breaks and drawn positions agree.
    QList<double> heights;
    for (const ReportLine& line : lines_)
        heights.append(std::max(mm(kMinLineHeight),
                                wrappedHeight(line.descricao, detailFont, mm(kColumns[5].width), &device)) +
                       mm(kLineGap));
    // Capacity is the paint height minus the 38.1 mm header and the 12 mm footer.
    const QList<int> pageStarts = paginate(heights, detailBottom - detailTop);

    for (int pageIndex = 0; pageIndex < pageStarts.size(); ++pageIndex) {
        // Every page but the first needs newPage, since the painter already stands on page one
        // when paint starts.
        if (pageIndex > 0)
            device.newPage();
        // Header.
        painter.setPen(Qt::black);
        // The header repeats on every page: title at 0 to 8 mm, rule at 9 mm, company at 11 mm,
        // period at 18 mm, rule at 28 mm, column titles at 29 mm and a last rule at 36 mm, just
        // above detailTop at 38.1 mm.
        painter.setFont(arial(14, true));
        painter.drawText(QRectF(0, 0, width, mm(8)), Qt::AlignRight | Qt::AlignVCenter, title());
        painter.drawLine(QPointF(0, mm(9)), QPointF(width, mm(9)));
        painter.setFont(arial(9, false, true));
        painter.drawText(QRectF(0, mm(11), width, mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
                         text("Empresa: ") + header_.empresa);
        painter.drawText(QRectF(0, mm(18), width, mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
                         text("Período: ") + header_.periodo);
        painter.drawLine(QPointF(0, mm(28)), QPointF(width, mm(28)));
        painter.setFont(arial(8));
        for (const Column& column : kColumns)
            painter.drawText(QRectF(mm(column.left), mm(29), mm(column.width), mm(6)),
                             column.alignment | Qt::AlignVCenter, text(column.title));
        painter.drawLine(QPointF(0, mm(36)), QPointF(width, mm(36)));

        // Detail.
        const int first = pageStarts[pageIndex];
        // This page's lines run up to the next page's first index, or to the end of lines_ on the
        // last page.
        const int end =
            pageIndex + 1 < pageStarts.size() ? pageStarts[pageIndex + 1] : static_cast<int>(lines_.size());
        painter.setFont(detailFont);
        double top = detailTop;
        for (int line = first; line < end; ++line) {
            for (int column = 0; column < 6; ++column) {
                const Column& layout = kColumns[column];
                const QRectF cell(mm(layout.left), top, mm(layout.width), heights[line]);
                // Only the description wraps, with the same option wrappedHeight measured; the
                // other columns stay on one line at the top of their cell and share the row's
                // height.
                if (column == 5)
                    painter.drawText(cell, lineText(lines_[line], column), wrapping(layout.alignment));
                else
                    painter.drawText(cell, int(layout.alignment | Qt::AlignTop) | Qt::TextSingleLine,
                                     lineText(lines_[line], column));
            }
            top += heights[line];
        }

        // Footer.
        const double footerTop = page.height() - mm(kFooterHeight) + mm(2);
        painter.drawLine(QPointF(0, footerTop), QPointF(width, footerTop));
        painter.setFont(arial(9));
        const QRectF footer(0, footerTop + mm(1), width, mm(6));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Vorta - Sistemas Corporativos - RB"));
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                         text("Emissão: ") + header_.emissao.toString(QStringLiteral("dd/MM/yyyy")));
        // Page numbers count from 1; no total page count is printed.
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, text("Pag.: %1").arg(pageIndex + 1));
    }
}

void InconsistencyReport::writePdf(const QString& fileName) const {
    QPdfWriter pdf(fileName);
    pdf.setTitle(title());
    // 300 dots per inch; Units and the paint rectangle scale with it, so the millimetre layout is
    // unchanged.
    pdf.setResolution(300);
    render(pdf);
}

void InconsistencyReport::preview() const {
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(printer);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(title());
    // The dialog emits this whenever it needs the pages drawn; the lambda paints straight onto the
    // dialog's printer, so the report must stay alive while the modal dialog runs, which exec
    // below guarantees.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this](QPrinter* target) {
        QPainter painter(target);
        paint(painter, *target);
    });
    dialog.exec();
}

void InconsistencyReport::print() const {
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(printer);
    // With no printer installed, the dialog opens already pointed at a PDF file named after the
    // title.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer installed: the report's default file format.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(title() + QStringLiteral(".pdf"));
    }
    QPrintDialog dialog(&printer);
    // A cancelled dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    paint(painter, printer);
}

} // namespace accounting
