/*
 * Checks GridLocalizer, which loads translated grid texts from an INI-style file of numbered
 * sections, one per language, and maps each built-in text to the chosen section's translation. An
 * asked language past the file's last section falls back to the highest one, texts without a
 * translation come back unchanged, and a missing file leaves the localizer inactive with the
 * built-in texts.
 */
#include "ui/grid_localizer.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& text) {
    // The name is fixed, so a second call overwrites the first file in the same directory.
    const QString path = dir.filePath("traducaodevexpress.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream(&file) << text;
    return path;
}

TEST(GridLocalizer, SelectsTheAskedLanguageClampedToTheFile) {
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, "; grid texts\n[0]\nAgrupar por esta coluna=Group by this column\n"
             "[1]\nAgrupar por esta coluna=Agrupar por esta columna\nOrdenação crescente=Orden ascendente\n");
    ui::GridLocalizer localizer;
    ASSERT_TRUE(localizer.load(path, 1));
    EXPECT_EQ(localizer.languageCount(), 2);
    EXPECT_EQ(localizer.text("Agrupar por esta coluna"), "Agrupar por esta columna");
    EXPECT_EQ(localizer.text("Ordenação crescente"), "Orden ascendente");
    // A text without a translation is returned as given.
    EXPECT_EQ(localizer.text("Sem tradução"), "Sem tradução");

    const QString single = writeFile(dir, "[0]\nAgrupar por esta coluna=Group by this column\n");
    // Language 1 is asked for, but the file only has section 0, so 0 is selected.
    ASSERT_TRUE(localizer.load(single, 1));
    EXPECT_EQ(localizer.selectedLanguage(), 0);
    EXPECT_EQ(localizer.text("Agrupar por esta coluna"), "Group by this column");
}

TEST(GridLocalizer, AMissingFileKeepsTheBuiltInTexts) {
    ui::GridLocalizer localizer;
    // The path doesn't exist, so load fails and every text stays as built in.
    EXPECT_FALSE(localizer.load("/nao/existe/traducaodevexpress.ini", 1));
    EXPECT_FALSE(localizer.isActive());
    EXPECT_EQ(localizer.text("Agrupar por esta coluna"), "Agrupar por esta coluna");
}

} // namespace
