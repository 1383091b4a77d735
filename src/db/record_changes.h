#pragma once

namespace db {

class Dataset;

// Whether the current row of a dataset being edited or inserted holds changes: in edit,
// a field whose new and old values differ as text; in insert, a field that is not null;
// a binary field when it was assigned, in any state. False for a closed dataset or one
// without a current row.
bool currentRowChanged(const Dataset* dataset);

} // namespace db
