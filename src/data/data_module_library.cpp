/*
 * Builds the library's shared data module: object names, two grid style sheets and the grid's
 * translations. Default and Default2 start from the same sheet and differ only in Default2's band
 * header. The constructor ends by calling DataModuleCreate, so translations load as soon as the
 * module exists.
 */
#include "data_module_library.h"

#include "db/after_connect.h"
#include "db/query.h"

#include <QCoreApplication>
#include <QDir>

namespace {

ui::CellStyle cell(QColor background, QColor text, const QFont& font) {
    return {background, text, font};
}

// "Windows Standard": Verdana 8 everywhere, Tahoma 10 on band headers.
ui::GridStyleSheet windowsStandard() {
    const QFont verdana(QStringLiteral("Verdana"), 8);
    const QColor white(Qt::white), black(Qt::black), navy(10, 36, 106), panel(212, 208, 200);
    ui::GridStyleSheet sheet;
    sheet.caption = QStringLiteral("Windows Standard");
    sheet.content = cell(white, black, verdana);
    sheet.contentEven = cell(QColor(241, 240, 237), black, verdana);
    sheet.contentOdd = cell(white, black, verdana);
    sheet.inactive = cell(navy, white, verdana);
    sheet.selection = cell(navy, white, verdana);
    sheet.footer = cell(panel, black, verdana);
    sheet.group = cell(QColor(Qt::gray), panel, verdana);
    sheet.groupByBox = cell(QColor(58, 110, 165), white, verdana);
    sheet.header = cell(QColor(222, 222, 188), QColor(), verdana);
    sheet.indicator = cell(panel, black, verdana);
    sheet.preview = cell(white, navy, verdana);
    return sheet;
}

} // namespace

TDataModule_Library::TDataModule_Library(const QString& gridTranslationFolder, QObject* parent)
    : QObject(parent),
      gridTranslationFolder_(gridTranslationFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                             : gridTranslationFolder) {
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main.setObjectName(QStringLiteral("siLangDispatcher_Main"));
    Default = windowsStandard();
    Default2 = windowsStandard();
    Default2.bandHeader = cell(QColor(212, 208, 200), Qt::black, QFont(QStringLiteral("Tahoma"), 10));
    DataModuleCreate();
}

void TDataModule_Library::DataModuleCreate() {
    // The file's second language (index 1), clamped to the languages it holds.
    if (cxLocalizer.load(QDir(gridTranslationFolder_).filePath(QStringLiteral("traducaodevexpress.ini")), 1))
        cxLocalizer.install();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    // A temporary query on Database1 is handed to db::setCurrentCompany and lives only for this
    // call.
    db::Query query(Database1);
    db::setCurrentCompany(query, codigo_empresa);
}
