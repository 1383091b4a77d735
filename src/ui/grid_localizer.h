#pragma once

#include <QHash>
#include <QString>

namespace ui {

// The data grid's own texts (its menus and filter popups) in another language, read from
// a translation file: an INI file with one section per language, "[0]", "[1]", ..., each
// mapping a grid text as written in Portuguese to its translation. A text without a
// translation stays as written.
class GridLocalizer {
public:
    // Loads the file and selects the language of that index, clamped to the sections the
    // file holds. False (and nothing selected) when the file does not exist or holds none.
    bool load(const QString& path, int language);
    bool isActive() const { return languageCount_ > 0; }
    int languageCount() const { return languageCount_; }
    int selectedLanguage() const { return selected_; }
    QString text(const QString& source) const { return texts_.value(source, source); }

private:
    QHash<QString, QString> texts_;
    int languageCount_ = 0;
    int selected_ = -1;
};

} // namespace ui
