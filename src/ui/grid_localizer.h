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
    GridLocalizer() = default;
    ~GridLocalizer();
    GridLocalizer(const GridLocalizer&) = delete;
    GridLocalizer& operator=(const GridLocalizer&) = delete;

    // Loads the file and selects the language of that index, clamped to the sections the
    // file holds. False (and nothing selected) when the file does not exist or holds none.
    bool load(const QString& path, int language);
    bool isActive() const { return languageCount_ > 0; }
    int languageCount() const { return languageCount_; }
    int selectedLanguage() const { return selected_; }
    QString text(const QString& source) const { return texts_.value(source, source); }

    // The grids take their own texts from this localizer while it is active (see gridText);
    // the library's data module installs its own. Uninstalled when destroyed.
    void install() { installed_ = this; }
    static const GridLocalizer* installed() { return installed_; }

private:
    QHash<QString, QString> texts_;
    int languageCount_ = 0;
    int selected_ = -1;
    static inline const GridLocalizer* installed_ = nullptr;
};

// A text of the grids' own (filter popups and bars): from the installed localizer when one
// is active, else the library's translation of the Portuguese source text.
QString gridText(const char* source);

} // namespace ui
