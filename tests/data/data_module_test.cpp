/*
 * Tests that the library data module loads grid translations from the folder it is given, and that
 * SetEmpresa makes a company current on an adopted session.
 */
#include "data/data_module_library.h"
#include "db/query.h"
#include "test_database.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

TEST(DataModule, LoadsTheGridTranslationsFromTheGivenFolderWhenPresent) {
    QTemporaryDir folder;
    {
        TDataModule_Library without(folder.path());
        EXPECT_FALSE(without.cxLocalizer.isActive());
    }
    QFile file(folder.filePath("traducaodevexpress.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    // Section [0] becomes language 0, and its key Agrupar is translated to Group.
    QTextStream(&file) << "[0]\nAgrupar=Group\n";
    file.close();
    TDataModule_Library with(folder.path());
    EXPECT_EQ(with.cxLocalizer.selectedLanguage(), 0);
    EXPECT_EQ(with.cxLocalizer.text("Agrupar"), "Group");
    EXPECT_EQ(with.siLangDispatcher_Main.active(), 1);
    EXPECT_EQ(with.Default2.bandHeader.font.family(), "Tahoma");
}

TEST(DataModule, SetEmpresaMakesTheCompanyCurrent) {
    testsupport::TestDatabase database;
    const testsupport::PgConnection host = database.connect("demo_gerente");
    TDataModule_Library dataModule;
    dataModule.Database1.adopt(host.handle());
    // Checked on host, which shares the session whose handle Database1 adopted.
    dataModule.SetEmpresa(2);
    EXPECT_EQ(host.scalar("select pkg_vorta.get_empresa()"), "2");
}

} // namespace
