#pragma once

#include <QString>

namespace testsupport {

// The path of one of the import tests' workbooks. They are written once per test process, into
// a temporary folder, by make_import_workbooks.py run with Debian's Python.
QString importWorkbook(const char* name);

} // namespace testsupport
