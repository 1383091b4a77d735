/*
 * Keeps an in-memory, cached-update record set over one libpq result. Rows live in rows_ and point
 * into the shared result until they are edited. visible_ lists, in order, the rows that pass the
 * filter and are not deleted, and the cursor, bookmarks, locate and every listener position index
 * into it. Edits go to an edit buffer that post copies into the row, recording its status and the
 * order of its first change for pendingUpdates. commitUpdates or cancelUpdates then settle those
 * changes. Every change is reported to listeners through tell, which stays silent while controls
 * are disabled and sends one reset afterwards.
 */
#include "dataset.h"

#include "database_error.h"

#include <algorithm>
#include <set>

namespace db {

// One stored row. Its values are read, in order of preference, from values, then original, then
// its result row.
struct DatasetRow {
    Bookmark id = 0;
    // Row of the fetched result, -1 for rows inserted since.
    int resultRow = -1;
    // Current values, once the row was changed or inserted.
    std::unique_ptr<QVariantList> values;
    // Original values, once cached edits were committed over what was read.
    std::unique_ptr<QVariantList> original;
    // Inserted, Modified or Deleted until commitUpdates or cancelUpdates sets it back to
    // Unmodified.
    UpdateStatus status = UpdateStatus::Unmodified;
    // When the row was first changed, so updates are applied in the order they were made.
    quint64 changeOrder = 0;
};

namespace {

// Returns 0 on a match. Two nulls match, and a null never matches a value. Strings honour the case
// and partial-key options, so "Ana Maria" matches "ana" when both options are set. Only equality
// with 0 is used by callers.
int compareValues(const QVariant& a, const QVariant& b, FieldKind kind, LocateOptions options) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : 1;
    switch (kind) {
    case FieldKind::Number:
        return a.toDouble() == b.toDouble() ? 0 : 1;
    case FieldKind::DateTime:
        return a.toDateTime() == b.toDateTime() ? 0 : 1;
    case FieldKind::Blob:
        return a.toByteArray() == b.toByteArray() ? 0 : 1;
    case FieldKind::String:
        break;
    }
    const Qt::CaseSensitivity sensitivity = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString value = a.toString();
    const QString wanted = b.toString();
    if (options.partialKey)
        return value.startsWith(wanted, sensitivity) ? 0 : 1;
    return value.compare(wanted, sensitivity);
}

} // namespace

QVariant RecordView::value(int field) const {
    return dataset_.rowValue(row_, field);
}

QVariant RecordView::value(const QString& fieldName) const {
    return dataset_.rowValue(row_, dataset_.fieldByName(fieldName).index());
}

Dataset::Dataset() = default;

Dataset::~Dataset() {
    // Views may outlive the dataset they show (a window's child grid goes after the
    // window's own members): tell them first.
    const std::vector<DatasetListener*> listeners = listeners_;
    for (DatasetListener* listener : listeners)
        listener->datasetDestroyed();
}

void Dataset::setFieldDefs(std::vector<FieldDef> definitions) {
    if (isActive())
        throw UsageError("Os campos não podem mudar com o conjunto de dados aberto");
    fieldDefs_ = std::move(definitions);
}

// Names are indexed in lower case, so lookups ignore case. Columns id, nome, id become fields id,
// nome, id_1. If id_1 is already taken, the next suffix is tried, giving id_2.
void Dataset::defineFields(const std::vector<FieldDef>& definitions) {
    fields_.clear();
    fieldIndex_.clear();
    for (const FieldDef& definition : definitions) {
        // A repeated column name gets a suffix, so every field stays reachable by name.
        QString name = definition.name;
        for (int suffix = 1; fieldIndex_.contains(name.toLower()); ++suffix)
            name = definition.name + u'_' + QString::number(suffix);
        const int index = static_cast<int>(fields_.size());
        fields_.push_back(std::make_unique<Field>(*this, index, name, definition.kind));
        fieldIndex_.insert(name.toLower(), index);
    }
}

void Dataset::openRows() {
    defineFields(fieldDefs_);
}

// Builds the fields from the result's columns and adds one row per tuple. Each row refers to the
// result by its tuple number, and values are decoded only when they are read.
void Dataset::setResult(const SharedPgResult& result) {
    std::vector<FieldDef> definitions;
    const int columns = PQnfields(result.get());
    definitions.reserve(columns);
    for (int column = 0; column < columns; ++column)
        definitions.push_back({QString::fromUtf8(PQfname(result.get(), column)),
                               fieldKindOfType(PQftype(result.get(), column))});
    defineFields(definitions);
    result_ = result;
    // New rows take ids from nextRowId_, so bookmarks stay distinct across every row this dataset
    // makes.
    const int count = PQntuples(result.get());
    rows_.reserve(count);
    for (int row = 0; row < count; ++row) {
        auto entry = std::make_unique<DatasetRow>();
        entry->id = nextRowId_++;
        entry->resultRow = row;
        rows_.push_back(std::move(entry));
    }
}

void Dataset::open() {
    if (isActive())
        return;
    fire(beforeOpen);
    try {
        openRows();
    } catch (...) {
        rows_.clear();
        result_.reset();
        fields_.clear();
        fieldIndex_.clear();
        throw;
    }
    state_ = DatasetState::Browse;
    rebuildVisible();
    cursor_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    tell([](DatasetListener* listener) { listener->datasetReset(); });
    fire(afterOpen);
    // afterScroll fires only when there is a row to stand on.
    if (!visible_.empty())
        fire(afterScroll);
}

void Dataset::close() {
    if (!isActive())
        return;
    fire(beforeClose);
    state_ = DatasetState::Inactive;
    rows_.clear();
    visible_.clear();
    result_.reset();
    editBuffer_.clear();
    touched_.clear();
    modified_ = false;
    cursor_ = -1;
    bof_ = eof_ = true;
    rowsClosed();
    tell([](DatasetListener* listener) { listener->datasetReset(); });
}

Field& Dataset::field(int index) const {
    if (index < 0 || index >= fieldCount())
        throw UsageError("Campo " + std::to_string(index) + " inexistente");
    return *fields_[index];
}

Field* Dataset::findField(const QString& name) const {
    const auto found = fieldIndex_.constFind(name.toLower());
    return found == fieldIndex_.cend() ? nullptr : fields_[*found].get();
}

Field& Dataset::fieldByName(const QString& name) const {
    if (Field* found = findField(name))
        return *found;
    throw UsageError("Campo '" + name.toStdString() + "' não encontrado");
}

void Dataset::checkActive() const {
    if (!isActive())
        throw UsageError("Operação não permitida com o conjunto de dados fechado");
}

// Leaves edit or insert mode before any move. An insert, or an edit with changed fields, is
// posted. An untouched edit is cancelled.
void Dataset::checkBrowseMode() {
    checkActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
        if (modified_ || state_ == DatasetState::Insert)
            post();
        else
            cancel();
    }
}

void Dataset::scrolled() {
    tell([this](DatasetListener* listener) { listener->currentChanged(cursor_); });
    fire(afterScroll);
}

void Dataset::first() {
    checkBrowseMode();
    cursor_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    scrolled();
}

void Dataset::last() {
    checkBrowseMode();
    cursor_ = static_cast<int>(visible_.size()) - 1;
    eof_ = true;
    bof_ = visible_.empty();
    scrolled();
}

// At the last row the cursor stays put and only eof is set. With 3 rows and the cursor at 2, next
// leaves it at 2 with eof true.
void Dataset::next() {
    checkBrowseMode();
    if (cursor_ + 1 < recordCount()) {
        ++cursor_;
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
    scrolled();
}

void Dataset::prior() {
    checkBrowseMode();
    if (cursor_ > 0) {
        --cursor_;
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
    scrolled();
}

// Throws for a position outside the visible rows, for example 3 when 3 rows are visible.
void Dataset::moveTo(int position) {
    checkBrowseMode();
    if (position < 0 || position >= recordCount())
        throw UsageError("Registro " + std::to_string(position) + " fora do conjunto de dados");
    cursor_ = position;
    bof_ = eof_ = false;
    scrolled();
}

DatasetRow* Dataset::currentRow() const {
    return cursor_ >= 0 && cursor_ < recordCount() ? visible_[cursor_] : nullptr;
}

// Pending values win over committed originals, which win over the server text. A null in the
// result gives an empty QVariant.
QVariant Dataset::rowValue(const DatasetRow& row, int field) const {
    if (row.values)
        return (*row.values)[field];
    if (row.original)
        return (*row.original)[field];
    if (PQgetisnull(result_.get(), row.resultRow, field))
        return {};
    return decodeServerText(fields_[field]->kind(), PQftype(result_.get(), field),
                            PQgetvalue(result_.get(), row.resultRow, field),
                            PQgetlength(result_.get(), row.resultRow, field));
}

// An inserted row has no result row, so until it is committed every old value is null.
QVariant Dataset::rowOldValue(const DatasetRow& row, int field) const {
    if (row.original)
        return (*row.original)[field];
    if (row.resultRow < 0 || PQgetisnull(result_.get(), row.resultRow, field))
        return {};
    return decodeServerText(fields_[field]->kind(), PQftype(result_.get(), field),
                            PQgetvalue(result_.get(), row.resultRow, field),
                            PQgetlength(result_.get(), row.resultRow, field));
}

QVariantList Dataset::rowValues(const DatasetRow& row) const {
    QVariantList values;
    values.reserve(fieldCount());
    for (int field = 0; field < fieldCount(); ++field)
        values.append(rowValue(row, field));
    return values;
}

// While editing or inserting, the current row's values come from the edit buffer rather than the
// stored row.
QVariant Dataset::currentValue(int field) const {
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return editBuffer_[field];
    const DatasetRow* row = currentRow();
    return row ? rowValue(*row, field) : QVariant();
}

QVariant Dataset::currentOldValue(int field) const {
    const DatasetRow* row = currentRow();
    return row ? rowOldValue(*row, field) : QVariant();
}

// touched_ records which fields were set, for currentFieldModified. modified_ decides whether post
// keeps the buffer.
void Dataset::setCurrentValue(int field, const QVariant& value) {
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw UsageError("O conjunto de dados não está em edição ou inclusão");
    editBuffer_[field] = value;
    touched_[field] = true;
    modified_ = true;
    tell([this](DatasetListener* listener) { listener->rowChanged(cursor_); });
}

bool Dataset::currentFieldModified(int field) const {
    return (state_ == DatasetState::Edit || state_ == DatasetState::Insert) && touched_[field];
}

// The new row starts with every field null. insert places it before the current row, in both rows_
// and the visible list. append, or an empty cursor, puts it at the end. Listeners hear
// about-to-be-inserted before visible_ grows and inserted after it.
void Dataset::startNewRow(bool atEnd) {
    checkBrowseMode();
    auto row = std::make_unique<DatasetRow>();
    row->id = nextRowId_++;
    row->values = std::make_unique<QVariantList>();
    for (int field = 0; field < fieldCount(); ++field)
        row->values->append(QVariant());
    row->status = UpdateStatus::Inserted;
    DatasetRow* raw = row.get();
    int position = recordCount();
    if (atEnd || cursor_ < 0) {
        rows_.push_back(std::move(row));
    } else {
        position = cursor_;
        const auto before =
            std::find_if(rows_.begin(), rows_.end(),
                         [current = visible_[cursor_]](const auto& r) { return r.get() == current; });
        rows_.insert(before, std::move(row));
    }
    tell([position](DatasetListener* listener) { listener->rowAboutToBeInserted(position); });
    visible_.insert(visible_.begin() + position, raw);
    cursor_ = position;
    bof_ = eof_ = false;
    editBuffer_ = *raw->values;
    touched_.assign(fieldCount(), false);
    modified_ = false;
    state_ = DatasetState::Insert;
    tell([position](DatasetListener* listener) { listener->rowInserted(position); });
    tell([position](DatasetListener* listener) { listener->currentChanged(position); });
    tell([](DatasetListener* listener) { listener->stateChanged(); });
    fire(afterInsert);
}

void Dataset::append() {
    startNewRow(true);
}

void Dataset::insert() {
    startNewRow(false);
}

void Dataset::edit() {
    checkActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return;
    // Editing an empty dataset starts an insert instead.
    if (visible_.empty()) {
        insert();
        return;
    }
    editBuffer_ = rowValues(*currentRow());
    touched_.assign(fieldCount(), false);
    modified_ = false;
    state_ = DatasetState::Edit;
    tell([](DatasetListener* listener) { listener->stateChanged(); });
}

void Dataset::post() {
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    fire(beforePost);
    DatasetRow* row = currentRow();
    // An untouched edit keeps the row as it was. An inserted row stays Inserted, and an unchanged
    // row becomes Modified. changeOrder keeps the time of the first change only.
    if (state_ == DatasetState::Insert || modified_) {
        row->values = std::make_unique<QVariantList>(editBuffer_);
        if (row->status == UpdateStatus::Unmodified)
            row->status = UpdateStatus::Modified;
        if (row->changeOrder == 0)
            row->changeOrder = nextChange_++;
    }
    state_ = DatasetState::Browse;
    editBuffer_.clear();
    touched_.clear();
    modified_ = false;
    const int position = cursor_;
    // A posted row that no longer passes the filter leaves the visible list but stays in rows_
    // with its pending change. With 3 rows, removing position 2 moves the cursor to 1.
    if (!passesFilter(*row)) {
        tell([position](DatasetListener* listener) { listener->rowAboutToBeRemoved(position); });
        visible_.erase(visible_.begin() + position);
        cursor_ = std::min(position, recordCount() - 1);
        eof_ = visible_.empty();
        tell([position](DatasetListener* listener) { listener->rowRemoved(position); });
    } else {
        tell([position](DatasetListener* listener) { listener->rowChanged(position); });
    }
    tell([](DatasetListener* listener) { listener->stateChanged(); });
    fire(afterPost);
}

void Dataset::cancel() {
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    fire(beforeCancel);
    const bool inserting = state_ == DatasetState::Insert;
    state_ = DatasetState::Browse;
    editBuffer_.clear();
    touched_.clear();
    modified_ = false;
    const int position = cursor_;
    // Cancelling an insert discards the new row entirely. Cancelling an edit only drops the
    // buffer, because the stored row was never touched.
    if (inserting) {
        DatasetRow* row = visible_[position];
        tell([position](DatasetListener* listener) { listener->rowAboutToBeRemoved(position); });
        visible_.erase(visible_.begin() + position);
        std::erase_if(rows_, [row](const auto& r) { return r.get() == row; });
        cursor_ = std::min(position, recordCount() - 1);
        eof_ = visible_.empty();
        bof_ = visible_.empty() || cursor_ == 0;
        tell([position](DatasetListener* listener) { listener->rowRemoved(position); });
        tell([this](DatasetListener* listener) { listener->currentChanged(cursor_); });
    } else {
        tell([position](DatasetListener* listener) { listener->rowChanged(position); });
    }
    tell([](DatasetListener* listener) { listener->stateChanged(); });
    fire(afterCancel);
}

void Dataset::remove() {
    checkActive();
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (visible_.empty())
        throw UsageError("Não é possível excluir de um conjunto de dados vazio");
    // An edit in progress is cancelled, not posted, before the delete.
    if (state_ == DatasetState::Edit)
        cancel();
    fire(beforeDelete);
    const int position = cursor_;
    DatasetRow* row = visible_[position];
    tell([position](DatasetListener* listener) { listener->rowAboutToBeRemoved(position); });
    visible_.erase(visible_.begin() + position);
    // A row that was never committed simply disappears. A stored row stays in rows_ as Deleted,
    // keeping any earlier changeOrder, so pendingUpdates can report it.
    if (row->status == UpdateStatus::Inserted) {
        std::erase_if(rows_, [row](const auto& r) { return r.get() == row; });
    } else {
        row->status = UpdateStatus::Deleted;
        row->changeOrder = row->changeOrder ? row->changeOrder : nextChange_++;
    }
    cursor_ = std::min(position, recordCount() - 1);
    // Deleting the last visible row sets eof. With 3 rows, deleting position 2 leaves the cursor
    // at 1 with eof true.
    eof_ = visible_.empty() || position >= recordCount();
    bof_ = visible_.empty();
    tell([position](DatasetListener* listener) { listener->rowRemoved(position); });
    fire(afterDelete);
    scrolled();
}

bool Dataset::updatesPending() const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const auto& row) { return row->status != UpdateStatus::Unmodified; });
}

UpdateStatus Dataset::updateStatus() const {
    const DatasetRow* row = currentRow();
    return row ? row->status : UpdateStatus::Unmodified;
}

QVariant Dataset::oldValueAt(int position, int field) const {
    return rowOldValue(*visible_.at(position), field);
}

UpdateStatus Dataset::updateStatusAt(int position) const {
    return visible_.at(position)->status;
}

// Lists every changed row, deleted ones included, sorted by changeOrder. Each entry holds the
// row's status, its current values and its old values.
std::vector<PendingUpdate> Dataset::pendingUpdates() const {
    std::vector<const DatasetRow*> changed;
    for (const auto& row : rows_) {
        if (row->status != UpdateStatus::Unmodified)
            changed.push_back(row.get());
    }
    std::sort(changed.begin(), changed.end(),
              [](const DatasetRow* a, const DatasetRow* b) { return a->changeOrder < b->changeOrder; });
    std::vector<PendingUpdate> updates;
    updates.reserve(changed.size());
    for (const DatasetRow* row : changed) {
        QVariantList oldValues;
        for (int field = 0; field < fieldCount(); ++field)
            oldValues.append(rowOldValue(*row, field));
        updates.push_back({row->status, rowValues(*row), std::move(oldValues)});
    }
    return updates;
}

void Dataset::commitUpdates() {
    checkActive();
    // Deleted rows are dropped. Each other changed row moves its values into original, so its
    // current and old values both read the committed data from then on.
    std::erase_if(rows_, [](const auto& row) { return row->status == UpdateStatus::Deleted; });
    for (const auto& row : rows_) {
        if (row->status == UpdateStatus::Unmodified)
            continue;
        row->original = std::move(row->values);
        row->status = UpdateStatus::Unmodified;
        row->changeOrder = 0;
    }
}

// Drops inserted rows and clears pending values, so rows read their originals or the result again.
// Rows marked Deleted become visible again through rebuildVisible. The cursor returns to the same
// row if it is still visible, otherwise to the first row.
void Dataset::cancelUpdates() {
    checkActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        cancel();
    const Bookmark current = bookmark();
    std::erase_if(rows_, [](const auto& row) { return row->status == UpdateStatus::Inserted; });
    for (const auto& row : rows_) {
        if (row->status == UpdateStatus::Unmodified)
            continue;
        row->values.reset();
        row->status = UpdateStatus::Unmodified;
        row->changeOrder = 0;
    }
    rebuildVisible();
    const auto found = std::find_if(visible_.begin(), visible_.end(),
                                    [current](const DatasetRow* row) { return row->id == current; });
    cursor_ =
        found != visible_.end() ? static_cast<int>(found - visible_.begin()) : (visible_.empty() ? -1 : 0);
    bof_ = cursor_ <= 0;
    eof_ = visible_.empty();
    tell([](DatasetListener* listener) { listener->datasetReset(); });
    scrolled();
}

// Copies newer stored values from fresh into matching unchanged rows and returns how many rows
// changed. Keys are the field names separated by ';'. Every field of this dataset must exist by
// name in fresh, or UsageError is thrown before any row changes.
int Dataset::takeStoredRows(const Dataset& fresh, const QString& keyFields) {
    checkActive();
    fresh.checkActive();
    std::vector<int> keys;
    std::vector<int> freshKeys;
    for (const QString& name : keyFields.split(u';')) {
        keys.push_back(fieldByName(name).index());
        freshKeys.push_back(fresh.fieldByName(name).index());
    }
    std::vector<int> freshField(fields_.size());
    for (const auto& field : fields_)
        freshField[field->index()] = fresh.fieldByName(field->name()).index();
    // Joins the key values with a 0x1F separator, so the pairs (1, "A10") and (11, "A0") give
    // different keys.
    const auto keyOf = [](const Dataset& rows, const DatasetRow& row, const std::vector<int>& fields) {
        QStringList key;
        for (const int field : fields)
            key.append(rows.rowValue(row, field).toString());
        return key.join(u'\x1f');
    };
    QHash<QString, const DatasetRow*> byKey;
    for (const auto& row : fresh.rows_)
        byKey.insert(keyOf(fresh, *row, freshKeys), row.get());

    const DatasetRow* edited =
        state_ == DatasetState::Edit || state_ == DatasetState::Insert ? currentRow() : nullptr;
    std::set<const DatasetRow*> changed;
    for (const auto& row : rows_) {
        // Rows with pending changes, and the row being edited, keep what the user typed.
        if (row->status != UpdateStatus::Unmodified || row.get() == edited)
            continue;
        const auto match = byKey.constFind(keyOf(*this, *row, keys));
        if (match == byKey.constEnd())
            continue;
        QVariantList stored;
        stored.reserve(fieldCount());
        bool differs = false;
        for (int field = 0; field < fieldCount(); ++field) {
            stored.append(fresh.rowValue(**match, freshField[field]));
            differs = differs || stored.back() != rowValue(*row, field);
        }
        if (!differs)
            continue;
        // New values go into original, not values, so the row stays Unmodified and is not reported
        // as a pending update.
        row->original = std::make_unique<QVariantList>(std::move(stored));
        changed.insert(row.get());
    }
    // Only visible rows are reported to listeners; filtered rows change silently.
    for (int position = 0; position < recordCount(); ++position) {
        if (changed.contains(visible_[position]))
            tell([position](DatasetListener* listener) { listener->rowChanged(position); });
    }
    return static_cast<int>(changed.size());
}

bool Dataset::passesFilter(const DatasetRow& row) const {
    return row.status != UpdateStatus::Deleted && (!filter_ || filter_(RecordView(*this, row)));
}

void Dataset::rebuildVisible() {
    visible_.clear();
    visible_.reserve(rows_.size());
    for (const auto& row : rows_) {
        if (passesFilter(*row))
            visible_.push_back(row.get());
    }
}

// While inactive the filter is only stored. Otherwise edits are settled, the visible list rebuilt
// and the cursor set to the first row.
void Dataset::setFilter(Filter filter) {
    filter_ = std::move(filter);
    if (!isActive())
        return;
    checkBrowseMode();
    rebuildVisible();
    cursor_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    tell([](DatasetListener* listener) { listener->datasetReset(); });
    scrolled();
}

// Takes field names separated by ';' with one value per name, and throws when the counts differ.
// The visible rows are searched from the top, and the cursor moves to the first match. When
// nothing matches, the cursor stays where it was and false is returned.
bool Dataset::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options) {
    checkBrowseMode();
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw UsageError("Locate precisa de um valor por campo");
    std::vector<const Field*> keyFields;
    for (const QString& name : names)
        keyFields.push_back(&fieldByName(name.trimmed()));
    for (int position = 0; position < recordCount(); ++position) {
        const DatasetRow& row = *visible_[position];
        bool matches = true;
        for (size_t key = 0; key < keyFields.size() && matches; ++key)
            matches = compareValues(rowValue(row, keyFields[key]->index()), values[static_cast<int>(key)],
                                    keyFields[key]->kind(), options) == 0;
        if (matches) {
            cursor_ = position;
            bof_ = eof_ = false;
            scrolled();
            return true;
        }
    }
    return false;
}

// A row's id, or 0 when there is no current row.
Bookmark Dataset::bookmark() const {
    const DatasetRow* row = currentRow();
    return row ? row->id : 0;
}

// Checks visible rows only, so a filtered-out or deleted row's bookmark is not valid.
bool Dataset::bookmarkValid(Bookmark bookmark) const {
    return std::any_of(visible_.begin(), visible_.end(),
                       [bookmark](const DatasetRow* row) { return row->id == bookmark; });
}

void Dataset::gotoBookmark(Bookmark bookmark) {
    checkBrowseMode();
    const auto found = std::find_if(visible_.begin(), visible_.end(),
                                    [bookmark](const DatasetRow* row) { return row->id == bookmark; });
    if (found == visible_.end())
        throw UsageError("Registro não encontrado");
    cursor_ = static_cast<int>(found - visible_.begin());
    bof_ = eof_ = false;
    scrolled();
}

// Disabling nests: with two disable calls, listeners hear nothing until the second enable. Extra
// enable calls are ignored.
void Dataset::disableControls() {
    ++disabledControls_;
}

void Dataset::enableControls() {
    if (disabledControls_ == 0)
        return;
    // Any changes while disabled are sent as one datasetReset, since the individual notifications
    // were dropped.
    if (--disabledControls_ == 0 && changedWhileDisabled_) {
        changedWhileDisabled_ = false;
        tell([](DatasetListener* listener) { listener->datasetReset(); });
    }
}

void Dataset::addListener(DatasetListener* listener) {
    listeners_.push_back(listener);
}

void Dataset::removeListener(DatasetListener* listener) {
    std::erase(listeners_, listener);
}

template <typename Notify> void Dataset::tell(Notify notify) {
    if (disabledControls_ > 0) {
        changedWhileDisabled_ = true;
        return;
    }
    for (DatasetListener* listener : listeners_)
        notify(listener);
}

// The edited row reads from the edit buffer. at() throws std::out_of_range for a position outside
// the visible rows.
QVariant Dataset::valueAt(int position, int field) const {
    if ((state_ == DatasetState::Edit || state_ == DatasetState::Insert) && position == cursor_)
        return editBuffer_[field];
    return rowValue(*visible_.at(position), field);
}

} // namespace db
