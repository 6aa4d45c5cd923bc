/*
 * Moves values between a form's controls and a database record, guided by a list of bindings that
 * pairs a column with a control's object name and a kind. A form checks its numbers with
 * refusedNumberEntry, gathers the columns with collectRecord for saving, and fills itself from a
 * stored row with applyRecord. Option codes go through callbacks, because the form knows which
 * option stands for which code.
 */
#include "nutrition/RecordBinding.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "nutrition/CarePlanRules.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace nutrition {

// A null box or another kind of widget reads as empty text, since qobject_cast yields null for
// both.
QString boxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(box))
        return text->toPlainText();
    return {};
}

void setBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
}

namespace {
// Searches the form's children at all depths by objectName and gives null when none matches, so
// renaming a control means changing its binding too.
QWidget* control(QWidget* form, const ColumnBinding& b)
{
    return form->findChild<QWidget*>(QString::fromLatin1(b.control));
}
} // namespace

// Stops at the first refused box in binding order and returns it with the message, so the caller
// can lead the user there. An empty result means that no number was refused.
RefusedEntry refusedNumberEntry(QWidget* form, const QVector<ColumnBinding>& bindings)
{
    for (const ColumnBinding& b : bindings) {
        if (b.kind != FieldKind::Number && b.kind != FieldKind::SignedNumber)
            continue;
        QWidget* box = control(form, b);
        const QString refusal = entryRefusal(b.kind == FieldKind::Number ? EntryKind::Number : EntryKind::SignedNumber, boxText(box));
        if (!refusal.isEmpty())
            return {box, refusal};
    }
    return {};
}

QVector<QPair<QString, QVariant>> collectRecord(QWidget* form, const QVector<ColumnBinding>& bindings,
                                                const std::function<QString(const QString&)>& code)
{
    QVector<QPair<QString, QVariant>> values;
    for (const ColumnBinding& b : bindings) {
        const QString column = QString::fromLatin1(b.column);
        QVariant value;
        switch (b.kind) {
        case FieldKind::Text:
        case FieldKind::Number:
        case FieldKind::SignedNumber:
        case FieldKind::Shown:
            value = boxText(control(form, b)).trimmed();
            break;
        case FieldKind::FreeText:
            value = modGlobals::ReplaceQuotes(boxText(control(form, b)).trimmed());
            break;
        case FieldKind::Tick: {
            const auto* button = qobject_cast<QAbstractButton*>(control(form, b));
            // A tick is stored as 1 or 0; a control that is missing or not a button counts as 0.
            value = button && button->isChecked() ? 1 : 0;
            break;
        }
        case FieldKind::Code:
            value = code(column);
            break;
        case FieldKind::Employee:
            // With no user in the session the employee code is stored as empty text.
            value = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeCode() : QString();
            break;
        }
        values.append({column, value});
    }
    return values;
}

void applyRecord(QWidget* form, const QVector<ColumnBinding>& bindings, const suite::db::RecordSet& row,
                 const std::function<void(const QString& column, const QString& code)>& selectCode)
{
    for (const ColumnBinding& b : bindings) {
        const QString column = QString::fromLatin1(b.column);
        // A column absent from the row leaves its control as it was.
        if (!row.hasField(column))
            continue;
        switch (b.kind) {
        case FieldKind::Text:
        case FieldKind::Number:
        case FieldKind::SignedNumber:
        case FieldKind::FreeText:
            setBoxText(control(form, b), suite::db::RecordSet::displayText(row.value(column)));
            break;
        case FieldKind::Tick:
            // Ticks are only set here, not cleared, so the boxes should be unticked before a
            // record is applied.
            if (row.flag(column))
                if (auto* button = qobject_cast<QAbstractButton*>(control(form, b)))
                    button->setChecked(true);
            break;
        case FieldKind::Code:
            selectCode(column, row.text(column));
            break;
        // These two kinds are written by collectRecord but not read back: the employee comes from
        // the session at each save, and a Shown box keeps what the form put there.
        case FieldKind::Employee:
        case FieldKind::Shown:
            break;
        }
    }
}

} // namespace nutrition
