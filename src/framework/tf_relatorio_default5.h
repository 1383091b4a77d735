#pragma once

#include "report_items.h"

#include <QObject>
#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

namespace db {
class Connection;
class Dataset;
} // namespace db

// The framework's report layout: an A4 page with 10 mm margins under a page header with the
// company logo and the title, above a page footer with the issue date and the page number,
// both on every page, the first and the last included. Descendants add the bands between
// them. Measures are screen pixels (96 per inch); printed even when there is nothing to list.
class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT
public:
    // The logo is read on `connection` (the library's shared one) when printing starts.
    explicit TF_Relatorio_Default5(db::Connection& connection, QObject* parent = nullptr);

    // Both load the company logo into QRImage1, once per report.
    void QuickRepBeforePrint();
    void QRBand2BeforePrint();

    // Sets the device to the report's page and draws every page on it.
    void render(QPagedPaintDevice& device);
    void writePdf(const QString& fileName);
    // Shows the report maximised and fitted to the page, from where the user prints or
    // saves it (as PDF unless a printer is chosen). Returns when the preview is closed.
    void preview();

    // What QRImage1 shows when the company has no logo that can be read.
    static QImage designTimeLogo();

    // The rows that descendants list, one detail line each; none lists nothing.
    db::Dataset* dataSet = nullptr;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    // Page header.
    framework::ReportBand QRBand2;
    framework::ReportText QRLabel1;
    framework::ReportPicture QRImage1;
    framework::ReportRule QRShape2;
    // Page footer.
    framework::ReportBand QRBand4;
    framework::ReportRule ShapeRodape;
    framework::ReportText QRLabel4;
    framework::ReportText QRLabel5;
    framework::ReportText QRSysData1;
    framework::ReportText QRLabel6;
    framework::ReportText QRSysData2;

protected:
    // The bands between the page header and footer: column titles at the top of every page,
    // then one detail band per row of dataSet. None by default.
    virtual const framework::ReportBand* columnHeaderBand() const { return nullptr; }
    virtual const framework::ReportBand* detailBand() const { return nullptr; }

private:
    void CarregaLogotipo();
    void setUpPage(QPagedPaintDevice& device) const;
    void paint(QPainter& painter, QPagedPaintDevice& device);
    void paintPageHeader(QPainter& painter, int bandWidth) const;
    void paintPageFooter(QPainter& painter, double top, int bandWidth, int page, const QString& issued) const;
    void paintBand(QPainter& painter, const framework::ReportBand& band, double top, int bandWidth,
                   int row) const;
    void paintText(QPainter& painter, const framework::ReportText& text, double bandTop, int bandWidth,
                   const QString& shown) const;
    int bandWidth() const;

    db::Connection& connection_;
};
