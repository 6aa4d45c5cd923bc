#pragma once
// Binds the columns of a stored record to a form's controls by objectName,
// so a plan is saved and loaded column by column in one place.
#include "suite/db/RecordSet.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class QWidget;

namespace nutrition {

enum class FieldKind {
    Text,     // trimmed box text
    Number,   // trimmed box text that must be a number (see entryRefusal)
    SignedNumber, // the same, a leading minus allowed
    FreeText, // trimmed, apostrophes turned into backticks
    Tick,     // check box or option: 1 / 0
    Code,     // the code of an option group (given by the form), untrimmed
    Employee, // the signed-in employee's code; not loaded
    Shown,    // saved as shown; refilled by the header, so not loaded
};

struct ColumnBinding {
    const char* column;
    const char* control; // objectName; unused for Code and Employee
    FieldKind kind;
};

// Text of a line box or a several-line box ("" for anything else).
QString boxText(const QWidget* box);
void setBoxText(QWidget* box, const QString& text);

// The first number box whose text may not be stored, with the message that
// refuses it; none when every one may.
struct RefusedEntry {
    QWidget* box = nullptr;
    QString message;
};
RefusedEntry refusedNumberEntry(QWidget* form, const QVector<ColumnBinding>& bindings);

// The values to store, in the bindings' order. `code` gives an option
// group's code by its column.
QVector<QPair<QString, QVariant>> collectRecord(QWidget* form, const QVector<ColumnBinding>& bindings,
                                                const std::function<QString(const QString&)>& code);

// Fills the controls from a stored row. `selectCode` selects the option of a
// group's column whose code the row holds.
void applyRecord(QWidget* form, const QVector<ColumnBinding>& bindings, const suite::db::RecordSet& row,
                 const std::function<void(const QString& column, const QString& code)>& selectCode);

} // namespace nutrition
