/*
 * Gives tests the path of a named import workbook. A Python script generates the whole set once
 * per process into a temporary folder.
 */
#include "import_workbooks.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

QString importWorkbook(const char* name) {
    // The folder and the script run are function statics, created on the first call; the check
    // below repeats on each call.
    static const QTemporaryDir folder;
    static const bool written =
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(COTA_IMPORT_WORKBOOKS_SCRIPT), folder.path()}) == 0;
    EXPECT_TRUE(written) << "make_import_workbooks.py failed";
    return folder.path() + u'/' + QString::fromUtf8(name);
}

} // namespace testsupport
