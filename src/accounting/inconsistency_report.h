#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace accounting {

// One printed line: the columns as they are shown, the description whole.
struct ReportLine {
    QString empresa, data, chave, especie, documento, descricao;
};

struct ReportHeader {
    QString empresa;
    QString periodo;
    QDate emissao;
};

// Splits lines of the given heights over pages whose detail area holds `pageCapacity`:
// each page takes lines while they fit, and a line taller than a whole page gets a page of
// its own. Returns the index of the first line of every page (one empty page for no lines).
QList<int> paginate(const QList<double>& lineHeights, double pageCapacity);

// "Relação Inconsistências Contabilização" on A4 portrait: a header with the company and
// the period and the column titles on every page, one detail line per inconsistency with
// the description wrapped over as many lines as it needs, and a footer with the issue date
// and the page number.
class InconsistencyReport {
public:
    InconsistencyReport(ReportHeader header, QList<ReportLine> lines)
        : header_(std::move(header)), lines_(std::move(lines)) {}

    // Sets the device to A4 with the report's margins and draws every page on it.
    void render(QPagedPaintDevice& device) const;
    void writePdf(const QString& fileName) const;
    // Shows the report on screen, from where the user may print it.
    void preview() const;
    // Asks for a printer (or a PDF file when there is none) and prints.
    void print() const;

    static QString title();

private:
    void paint(QPainter& painter, QPagedPaintDevice& device) const;
    void setUpPage(QPagedPaintDevice& device) const;

    ReportHeader header_;
    QList<ReportLine> lines_;
};

} // namespace accounting
