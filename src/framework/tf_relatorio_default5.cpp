/*
 * Lays out and paints the framework's paged report. The constructor places the page header (logo,
 * right-aligned title) and footer (product name, issue date, page number) in 96-per-inch pixels.
 * paint scales those pixels to the device, works out how many detail rows fit between header,
 * column titles and footer, and draws each page in turn. render and writePdf paint straight onto a
 * device, while preview paints whenever its dialog asks. The company logo is read once, on the
 * first paint, through the before-print hooks.
 */
#include "tf_relatorio_default5.h"

#include "data/common_routines.h"
#include "data/company_logo.h"
#include "db/dataset.h"
#include "db/display_format.h"
#include "report_layout.h"
#include "ui/error_guard.h"

#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <algorithm>

using framework::ReportBand;
using framework::ReportText;

namespace {

constexpr double kMarginMm = 10;
constexpr double kPixelsPerInch = 96;

// Footer texts share top 12 and height 16, which fits inside the 33-high footer band.
ReportText footerText(int left, int width, const QString& caption) {
    ReportText text;
    text.left = left;
    text.top = 12;
    text.width = width;
    text.height = 16;
    text.caption = caption;
    return text;
}

QFont arial(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    // Pixels of the report's 96-per-inch grid, which the painter scales to the device.
    font.setPixelSize(qRound(points * kPixelsPerInch / 72));
    font.setBold(bold);
    return font;
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5(db::Connection& connection, QObject* parent)
    : QObject(parent), connection_(connection) {
    QRBand2.height = 56;
    QRLabel1.top = 16;
    QRLabel1.height = 24;
    QRLabel1.caption = tr("Título do Relatório");
    QRLabel1.alignment = Qt::AlignRight;
    // With rightToBand, paintText spans the whole band width and ignores left and width, so the
    // title aligns to the band's right edge.
    QRLabel1.rightToBand = true;
    QRLabel1.points = 14;
    QRLabel1.background = Qt::white;
    QRImage1.left = 4;
    QRImage1.top = 2;
    QRImage1.width = 145;
    QRImage1.height = 47;
    QRImage1.picture = designTimeLogo();

    QRBand4.height = 33;
    QRLabel4 = footerText(0, 380, tr(" VORTA - Sistemas Corporativos"));
    QRLabel5 = footerText(388, 58, tr("Emissão:"));
    QRSysData1 = footerText(446, 170, {});
    QRLabel6 = footerText(624, 48, tr("Página:"));
    QRSysData2 = footerText(672, 46, {});
    QRSysData2.alignment = Qt::AlignRight;
    QRSysData2.rightToBand = true;
}

QImage TF_Relatorio_Default5::designTimeLogo() {
    QImage picture(145, 47, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawRoundedRect(QRectF(2, 4, 141, 39), 6, 6);
    painter.setPen(Qt::white);
    painter.setFont(arial(18, true));
    painter.drawText(QRectF(2, 4, 141, 39), Qt::AlignCenter, QStringLiteral("VORTA"));
    return picture;
}

void TF_Relatorio_Default5::QuickRepBeforePrint() {
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint() {
    CarregaLogotipo();
}

void TF_Relatorio_Default5::CarregaLogotipo() {
    // tag marks the logo as handled, so the repeated calls from paint and from every page header
    // query the connection only once per report; a disabled picture is never loaded.
    if (!QRImage1.enabled || QRImage1.tag != 0)
        return;
    // Set before reading, so a read that fails is not retried on later pages.
    QRImage1.tag = 1;
    // A logo that cannot be read leaves the design-time picture.
    if (const std::optional<QImage> logo = LogotipoEmpresa(connection_))
        QRImage1.picture = *logo;
}

int TF_Relatorio_Default5::bandWidth() const {
    return orientation == QPageLayout::Landscape ? framework::kLandscapeBandWidth
                                                 : framework::kPortraitBandWidth;
}

void TF_Relatorio_Default5::setUpPage(QPagedPaintDevice& device) const {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
}

void TF_Relatorio_Default5::render(QPagedPaintDevice& device) {
    setUpPage(device);
    QPainter painter(&device);
    paint(painter, device);
}

void TF_Relatorio_Default5::writePdf(const QString& fileName) {
    QPdfWriter pdf(fileName);
    pdf.setTitle(QRLabel1.caption);
    pdf.setResolution(300);
    render(pdf);
}

void TF_Relatorio_Default5::preview() {
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(printer);
    // Saving from the preview writes a PDF unless the user picks a printer.
    printer.setOutputFileName(QRLabel1.caption + QStringLiteral(".pdf"));
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(tr("Visualização"));
    dialog.setWindowState(Qt::WindowMaximized);
    // Fitted before exec, so the first preview shown is already fitted to the page.
    if (auto* pages = dialog.findChild<QPrintPreviewWidget*>())
        pages->fitInView();
    // Each paint request repaints every page on the printer the dialog passes, so the preview and
    // the printed copy come from the same code.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        ui::guarded([this, target] {
            QPainter painter(target);
            paint(painter, *target);
        });
    });
    dialog.exec();
}

void TF_Relatorio_Default5::paint(QPainter& painter, QPagedPaintDevice& device) {
    QuickRepBeforePrint();
    // Logical dpi over 96 maps report pixels to device units: a 300-dpi PDF scales by 3.125, so a
    // 17-pixel detail line is about 53 device units.
    const double scale = device.logicalDpiX() / kPixelsPerInch;
    painter.scale(scale, scale);
    // The printable height in report pixels: A4's 297 mm less 20 mm of margins is 277 mm, about
    // 1047 pixels in portrait.
    const double pageHeight = device.pageLayout().paintRectPixels(device.logicalDpiX()).height() / scale;
    const int width = bandWidth();
    // Taken once, so every page shows the same issue time.
    const QString issued = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));

    const ReportBand* titles = columnHeaderBand();
    const ReportBand* detail = detailBand();
    // Without a detail band or a data set there are no rows, yet one page with header and footer
    // still prints.
    const int rows = detail && dataSet ? dataSet->recordCount() : 0;
    const double detailArea = pageHeight - QRBand2.height - QRBand4.height - (titles ? titles->height : 0);
    // At least one row per page, even when the bands leave no room; a listing's 1047 − 66 − 33 −
    // 20 = 928 pixels over 17-pixel lines gives 54 rows.
    const int rowsPerPage = detail ? std::max(1, static_cast<int>(detailArea / detail->height)) : 1;
    // Ceiling division: 100 rows at 54 per page give 2 pages, and 0 rows give 1.
    const int pages = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        // Called for every page, but it loads the logo only the first time.
        QRBand2BeforePrint();
        paintPageHeader(painter, width);
        double top = QRBand2.height;
        if (titles) {
            // Row −1 marks the column titles; their texts carry only captions, so no data row is
            // read.
            paintBand(painter, *titles, top, width, -1);
            top += titles->height;
        }
        // The last page stops at the final row instead of at a full page.
        const int end = std::min(rows, (page + 1) * rowsPerPage);
        for (int row = page * rowsPerPage; row < end; ++row) {
            paintBand(painter, *detail, top, width, row);
            top += detail->height;
        }
        // The footer sits at the bottom of the printable area however many rows the page holds.
        paintPageFooter(painter, pageHeight - QRBand4.height, width, page + 1, issued);
    }
}

void TF_Relatorio_Default5::paintPageHeader(QPainter& painter, int width) const {
    painter.fillRect(QRectF(0, 0, width, QRBand2.height), QRBand2.color);
    if (QRImage1.enabled)
        painter.drawImage(QRectF(QRImage1.left, QRImage1.top, QRImage1.width, QRImage1.height),
                          QRImage1.picture);
    paintText(painter, QRLabel1, 0, width, QRLabel1.caption);
    if (QRShape2.enabled) {
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(0, QRBand2.height - 1), QPointF(width, QRBand2.height - 1));
    }
}

void TF_Relatorio_Default5::paintPageFooter(QPainter& painter, double top, int width, int page,
                                            const QString& issued) const {
    painter.fillRect(QRectF(0, top, width, QRBand4.height), QRBand4.color);
    if (ShapeRodape.enabled) {
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(0, top + 1), QPointF(width, top + 1));
    }
    for (const ReportText* text : {&QRLabel4, &QRLabel5, &QRLabel6})
        paintText(painter, *text, top, width, text->caption);
    paintText(painter, QRSysData1, top, width, issued);
    paintText(painter, QRSysData2, top, width, QString::number(page));
}

void TF_Relatorio_Default5::paintBand(QPainter& painter, const ReportBand& band, double top, int width,
                                      int row) const {
    painter.fillRect(QRectF(0, top, width, band.height), band.color);
    for (const ReportText& text : band.texts) {
        if (text.fieldName.isEmpty()) {
            paintText(painter, text, top, width, text.caption);
            continue;
        }
        // The field is looked up by name for each row and each text.
        const int field = dataSet->fieldByName(text.fieldName).index();
        paintText(painter, text, top, width, db::displayText(dataSet->valueAt(row, field), {}));
    }
}

void TF_Relatorio_Default5::paintText(QPainter& painter, const ReportText& text, double bandTop, int width,
                                      const QString& shown) const {
    if (!text.enabled)
        return;
    const QRectF area = text.rightToBand ? QRectF(0, bandTop + text.top, width, text.height)
                                         : QRectF(text.left, bandTop + text.top, text.width, text.height);
    // Vertical centring is always added to the text's own alignment, and the text is never
    // wrapped.
    const int flags = static_cast<int>(text.alignment | Qt::AlignVCenter) | Qt::TextSingleLine;
    // save and restore keep this text's font, clip and pen from carrying over to the next text.
    painter.save();
    painter.setFont(arial(text.points, text.bold));
    // The background covers only the drawn text's bounding box, not the whole area, and a fully
    // transparent colour draws none.
    if (text.background.alpha() > 0)
        painter.fillRect(painter.boundingRect(area, flags, shown), text.background);
    // A text that is not auto-sized shows what fits in its own width.
    painter.setClipRect(area);
    painter.setPen(Qt::black);
    painter.drawText(area, flags, shown);
    painter.restore();
}
