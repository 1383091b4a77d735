/*
 * Tells whether a dataset's current row holds edits by comparing each field according to the
 * dataset's state.
 */
#include "record_changes.h"

#include "dataset.h"

namespace db {

bool currentRowChanged(const Dataset* dataset) {
    if (!dataset || !dataset->isActive() || dataset->recNo() < 0)
        return false;
    for (int index = 0; index < dataset->fieldCount(); ++index) {
        const Field& field = dataset->field(index);
        // Binary fields are judged only by whether they were assigned, whatever the state, and
        // never by their contents.
        if (field.kind() == FieldKind::Blob) {
            if (field.isModified())
                return true;
            continue;
        }
        switch (dataset->state()) {
        case DatasetState::Edit:
            // Compared as text, so two values whose text forms are equal count as unchanged.
            if (valueText(field.value()) != valueText(field.oldValue()))
                return true;
            break;
        case DatasetState::Insert:
            if (!field.isNull())
                return true;
            break;
        case DatasetState::Inactive:
        case DatasetState::Browse:
            break;
        }
    }
    return false;
}

} // namespace db
