#pragma once

#include "connection.h"
#include "dataset.h"
#include "statement_parameters.h"
#include "value.h"

#include <QMap>
#include <QStringList>

namespace db {

class Connection;
class UpdateSql;

// A statement parameter, bound by name with the type the caller chooses.
class Param {
public:
    void setFloat(double value) { value_ = ParamValue::ofFloat(value); }
    void setFloats(const std::vector<double>& values) { value_ = ParamValue::ofFloats(values); }
    void setInteger(qint64 value) { value_ = ParamValue::ofInteger(value); }
    void setDate(const QDate& value) { value_ = ParamValue::ofDate(value); }
    void setDateTime(const QDateTime& value) { value_ = ParamValue::ofDateTime(value); }
    void setText(const QString& value) { value_ = ParamValue::ofText(value); }
    void setNull() { value_ = ParamValue::null(); }
    void setValue(const ParamValue& value) { value_ = value; }
    const ParamValue& value() const { return value_; }

private:
    ParamValue value_;
};

// A statement on the shared connection: its text kept as lines, its ":NAME" parameters
// bound by name, its rows held as a Dataset with cached updates. Temporary queries live on
// the stack, so every path out of a routine frees them.
class Query : public Dataset {
public:
    explicit Query(Connection& connection);
    ~Query() override;

    Connection& connection() const { return connection_; }

    const QStringList& sql() const { return lines_; }
    // Replaces the text; a text with line breaks becomes several lines.
    void setSql(const QString& text);
    void setSql(const QStringList& lines) { lines_ = lines; }
    void addLine(const QString& line) { lines_.append(line); }
    void clearSql() { lines_.clear(); }
    QString text() const { return lines_.join(u'\n'); }

    // The parameter of that name (ignoring letter case); throws UsageError when the
    // statement has none of that name. Values stay bound while the text changes.
    Param& param(const QString& name);
    QStringList paramNames();

    // Runs a statement that returns no rows (or whose rows are not wanted).
    void execSql();
    int rowsAffected() const { return rowsAffected_; }
    // The server's tag of the last statement run by execSql ("UPDATE 1", "CALL"), empty for
    // a statement of comments only.
    const QString& commandTag() const { return commandTag_; }

    // The update object whose statements write the cached edits.
    void setUpdateObject(UpdateSql* updateObject) { updateObject_ = updateObject; }
    UpdateSql* updateObject() const { return updateObject_; }
    // Writes every cached edit through the update object, in the order the edits were
    // made; the cache stays until commitUpdates or cancelUpdates, so a failure leaves it
    // whole for the caller's rollback.
    void applyUpdates();

protected:
    void openRows() override;
    void rowsClosed() override;

private:
    const ParsedStatement& parsed();
    std::vector<ParamValue> boundValues();

    Connection& connection_;
    QStringList lines_;
    QString parsedText_;
    ParsedStatement parsed_;
    bool parsedValid_ = false;
    QMap<QString, Param> params_;
    int rowsAffected_ = 0;
    QString commandTag_;
    UpdateSql* updateObject_ = nullptr;
};

} // namespace db
