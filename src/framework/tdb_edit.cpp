/*
 * Binds a line edit to one dataset field. As a dataset listener, it redisplays the field on every
 * row, state, reset or current-row notification. It marks the text as typed when the user edits,
 * and on focus out writes that text back through updateRecord before running the exit handler. The
 * typed_ flag keeps redisplays and untouched focus changes from writing the field.
 */
#include "tdb_edit.h"

#include "db/display_format.h"
#include "ui/error_guard.h"

#include <QFocusEvent>
#include <stdexcept>

TDBEdit::TDBEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Entering edit redisplays the field: keep what is being typed.
        if (dataset_ && dataset_->state() == db::DatasetState::Browse)
            ui::guarded([this] { dataset_->edit(); });
        // Entering edit can redisplay the stored value through stateChanged, which also clears
        // typed_. Restoring the typed text and then setting typed_ keeps the user's edit.
        if (text() != typed)
            setText(typed);
        typed_ = true;
    });
}

TDBEdit::~TDBEdit() {
    if (dataset_)
        dataset_->removeListener(this);
}

void TDBEdit::setDataField(db::Dataset* dataset, const QString& fieldName) {
    if (dataset_)
        dataset_->removeListener(this);
    dataset_ = dataset;
    fieldName_ = fieldName;
    if (dataset_)
        dataset_->addListener(this);
    showFieldValue();
}

void TDBEdit::showFieldValue() {
    typed_ = false;
    db::Field* field = dataset_ && dataset_->state() != db::DatasetState::Inactive
                           ? dataset_->findField(fieldName_)
                           : nullptr;
    setText(field ? db::displayText(field->value(), {}) : QString());
}

void TDBEdit::updateRecord() {
    // Text the user has not touched since the last redisplay writes nothing.
    if (!typed_ || !dataset_)
        return;
    db::Field& field = dataset_->fieldByName(fieldName_);
    const QString typed = text();
    QVariant value;
    // Blank or all-space text leaves value as a null QVariant, so clearing the edit writes null.
    if (!typed.trimmed().isEmpty()) {
        switch (field.kind()) {
        case db::FieldKind::Number: {
            bool ok = false;
            value = db::readNumber(typed, &ok);
            if (!ok)
                throw std::runtime_error(tr("'%1' não é um valor numérico válido").arg(typed).toStdString());
            break;
        }
        case db::FieldKind::DateTime: {
            const QDate date = QDate::fromString(typed.trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (!date.isValid())
                throw std::runtime_error(tr("'%1' não é uma data válida").arg(typed).toStdString());
            // A date is stored as midnight of that day.
            value = QDateTime(date, QTime(0, 0));
            break;
        }
        default:
            value = typed;
        }
    }
    if (dataset_->state() == db::DatasetState::Browse)
        dataset_->edit();
    field.setValue(value);
    typed_ = false;
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The exit handler belongs to moving between the window's controls; the window losing
    // activation (closing, another window, a popup) only writes the text.
    const bool leavingControl =
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    // A throw from updateRecord skips OnExit, so the exit handler only runs after a successful
    // write.
    ui::guarded([this, leavingControl] {
        updateRecord();
        if (leavingControl && OnExit)
            OnExit(this);
    });
}
