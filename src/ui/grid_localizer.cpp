/*
 * Loads a translation file into a lookup of grid texts, and routes the grids' own texts through
 * it. load parses every section but keeps only the one picked by index. gridText asks the
 * installed localizer first and falls back to the library's Qt translation under the ui::DataGrid
 * context. The installed pointer is static and shared by all grids, and the destructor clears it
 * when it points at this localizer.
 */
#include "grid_localizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

namespace ui {

GridLocalizer::~GridLocalizer() {
    if (installed_ == this)
        installed_ = nullptr;
}

QString gridText(const char* source) {
    const GridLocalizer* localizer = GridLocalizer::installed();
    if (localizer && localizer->isActive())
        return localizer->text(QString::fromUtf8(source));
    return QCoreApplication::translate("ui::DataGrid", source);
}

bool GridLocalizer::load(const QString& path, int language) {
    // State is reset before the file is opened, so a failed load leaves the localizer inactive.
    texts_.clear();
    languageCount_ = 0;
    selected_ = -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Read as UTF-8 text: "[n]" opens the section of language n, "texto=tradução" lines
    // follow, ";" starts a comment line.
    static const QRegularExpression sectionLine(QStringLiteral("^\\[(\\d+)\\]$"));
    QMap<int, QHash<QString, QString>> sections;
    QHash<QString, QString>* current = nullptr;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const QRegularExpressionMatch section = sectionLine.match(line);
        if (section.hasMatch()) {
            current = &sections[section.captured(1).toInt()];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines before any section header, and lines with no '=' or starting with '=', are
        // dropped.
        if (current && equals > 0)
            current->insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    if (sections.isEmpty())
        return false;
    languageCount_ = static_cast<int>(sections.size());
    // Sections are picked by their rank in ascending number, not by the number itself. For a file
    // with [2] and [5], language 1 selects [5], and language 7 is clamped to 1.
    selected_ = std::clamp(language, 0, languageCount_ - 1);
    texts_ = std::next(sections.begin(), selected_).value();
    return true;
}

} // namespace ui
