#pragma once

#include "dataset_listener.h"
#include "field.h"
#include "pg_result.h"
#include "value.h"

#include <QHash>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace db {

enum class DatasetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::String;
};

// Identifies a row for as long as the dataset stays open, whatever filtering or editing
// happens meanwhile.
using Bookmark = quint64;

struct LocateOptions {
    bool caseInsensitive = false;
    // Text values match when the field starts with them.
    bool partialKey = false;
};

class Dataset;
struct DatasetRow;

// A row as a filter predicate sees it.
class RecordView {
public:
    RecordView(const Dataset& dataset, const DatasetRow& row) : dataset_(dataset), row_(row) {}
    QVariant value(int field) const;
    QVariant value(const QString& fieldName) const;

private:
    const Dataset& dataset_;
    const DatasetRow& row_;
};

// A row changed since the rows were read or last committed, as the update statements see it.
struct PendingUpdate {
    UpdateStatus status;
    QVariantList values;
    QVariantList oldValues;
};

// Rows with a current row, the editing states, and cached updates: every edit stays in
// memory until the owner applies it with its own statements and commits the cache, or
// cancels it and gets the rows back as read. Rows read from the server are converted only
// when a value is asked for, so opening and walking large results stays cheap.
//
// A Dataset built from field definitions alone is an in-memory table.
class Dataset {
public:
    using Event = std::function<void(Dataset&)>;
    using Filter = std::function<bool(const RecordView&)>;

    Dataset();
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // In-memory tables: the fields the table is opened with.
    void setFieldDefs(std::vector<FieldDef> definitions);

    void open();
    void close();
    bool isActive() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) const;
    // Lookup ignores letter case; throws UsageError naming the field when absent.
    Field& fieldByName(const QString& name) const;
    Field* findField(const QString& name) const;

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return visible_.empty(); }
    int recordCount() const { return static_cast<int>(visible_.size()); }
    // The current row's visible position, -1 when there is none.
    int recNo() const { return cursor_; }
    void moveTo(int position);

    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void remove();
    // Whether a field was assigned in the current edit or insert.
    bool isModified() const { return modified_; }

    bool updatesPending() const;
    UpdateStatus updateStatus() const;
    // Accepts the cached edits as the rows' new original values.
    void commitUpdates();
    // Drops every cached edit: rows come back as read, inserted rows go, deleted rows return.
    void cancelUpdates();

    // The rows read again (`fresh`, the same statement's columns): every row neither changed
    // since it was read nor being edited takes the values of the fresh row with the same key
    // (fields separated by ';'), as if it had just been read; rows changed here keep their
    // values and what they were read with. Positions, the current row, the filter and
    // bookmarks stay as they are; a fresh row without a match is left out. Returns how many
    // rows took other values.
    int takeStoredRows(const Dataset& fresh, const QString& keyFields);

    void setFilter(Filter filter);
    void clearFilter() { setFilter({}); }
    bool isFiltered() const { return static_cast<bool>(filter_); }
    // Fields separated by ';', one value per field.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabledControls_ > 0; }
    void addListener(DatasetListener* listener);
    void removeListener(DatasetListener* listener);

    // The value of a field on a visible row, for views.
    QVariant valueAt(int position, int field) const;
    // The value as read or last committed, before the cached edits of the row.
    QVariant oldValueAt(int position, int field) const;
    UpdateStatus updateStatusAt(int position) const;

    Event beforeOpen, afterOpen, beforeClose, afterScroll, afterInsert, beforePost, afterPost, beforeDelete,
        afterDelete, beforeCancel, afterCancel;

protected:
    // Opens the rows: an in-memory table starts empty with its field definitions; a query
    // runs its statement and calls setResult.
    virtual void openRows();
    // Told when the rows are closed.
    virtual void rowsClosed() {}
    void setResult(const SharedPgResult& result);
    std::vector<PendingUpdate> pendingUpdates() const;

private:
    friend class Field;
    friend class RecordView;

    void defineFields(const std::vector<FieldDef>& definitions);
    DatasetRow* currentRow() const;
    QVariant rowValue(const DatasetRow& row, int field) const;
    QVariant rowOldValue(const DatasetRow& row, int field) const;
    QVariantList rowValues(const DatasetRow& row) const;
    QVariant currentValue(int field) const;
    QVariant currentOldValue(int field) const;
    void setCurrentValue(int field, const QVariant& value);
    bool currentFieldModified(int field) const;
    bool passesFilter(const DatasetRow& row) const;
    void rebuildVisible();
    void checkActive() const;
    void checkBrowseMode();
    void startNewRow(bool atEnd);
    void scrolled();
    void fire(const Event& event) {
        if (event)
            event(*this);
    }

    template <typename Notify> void tell(Notify notify);

    std::vector<FieldDef> fieldDefs_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> fieldIndex_;
    SharedPgResult result_;
    std::vector<std::unique_ptr<DatasetRow>> rows_;
    std::vector<DatasetRow*> visible_;
    Filter filter_;
    DatasetState state_ = DatasetState::Inactive;
    int cursor_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    QVariantList editBuffer_;
    std::vector<bool> touched_;
    bool modified_ = false;
    quint64 nextRowId_ = 1;
    quint64 nextChange_ = 1;
    int disabledControls_ = 0;
    bool changedWhileDisabled_ = false;
    std::vector<DatasetListener*> listeners_;
};

} // namespace db
