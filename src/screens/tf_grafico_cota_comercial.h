#pragma once

#include "engine/quota_chart_data.h"
#include "framework/tf_single_form5.h"

#include <QDate>
#include <QTabWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QChart;
class QChartView;

// Bar charts of quota figures, one tab each: quota, sold and (for a day) available, grouped
// by product line, region or sector, or by date. The chart shown is printed, or saved as a
// PNG picture of the size it has on screen. Read-only; the figures come ready.
class TF_GraficoCotaComercial : public TF_Single_Form5 {
    Q_OBJECT
public:
    // The charts of the quota day on `first` (with `last` the same date) or of the period
    // from `first` to `last`.
    TF_GraficoCotaComercial(std::vector<quota::ChartFigures> charts, const QDate& first, const QDate& last,
                            QWidget* AOwner = nullptr);

    // Asks for a printer (or a PDF file when there is none) and prints the chart shown.
    void btnImprimirClick();
    // Asks for a file and writes the chart shown to it as a PNG picture.
    void btnSalvarPngClick();

    // The chart on the tab shown.
    QChartView* currentView() const;
    QChart* chart(int index) const;

    TSpeedButton* btnImprimir;
    TSpeedButton* btnSalvarPng;
    QTabWidget* pgGraficos;

protected:
    void retranslateUi() override;

private:
    QString title() const;

    std::vector<quota::ChartFigures> charts_;
    std::vector<QChartView*> views_;
    QDate first_;
    QDate last_;
};

namespace quota {

// Clicks a command that opens a chart window and runs `whileOpen` once the window is in its
// own modal loop; the window is closed after. False when no chart window came up. For those
// who drive the windows without a user: the tests and the pictures of the screens.
bool onChartWindow(QAbstractButton& command, const std::function<void(TF_GraficoCotaComercial&)>& whileOpen);

} // namespace quota
