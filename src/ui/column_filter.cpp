/*
 * Folds text for search that ignores case and accents, and tests a cell's shown text against a
 * column filter: it must be a chosen value, if any are chosen, and must also contain the search
 * text.
 */
#include "column_filter.h"

namespace ui {

// NFD splits "Á" into "A" plus a combining acute accent; dropping the non-spacing mark and
// lowering the case leaves "a".
QString searchFolded(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            folded.append(character.toLower());
    }
    return folded;
}

bool ColumnFilter::passes(const QString& shown) const {
    if (!values.isEmpty() && !values.contains(shown))
        return false;
    return search.isEmpty() || searchFolded(shown).contains(searchFolded(search));
}

} // namespace ui
