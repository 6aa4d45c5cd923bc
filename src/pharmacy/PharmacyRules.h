#pragma once
// The rules of the pharmacy request form that need no window: the gate, the
// reading of quantities and amounts, which entry rows are complete.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pharmacy {

// Columns of the entry grid.
enum EntryColumn { colNumber = 0, colCode, colDescription, colDosage, colQuantity, colAmount, colRemarks, colHidden };
inline constexpr int kEntryColumns = 8;
// The code of an item outside the drug component.
inline const QString kFreeItemCode = QStringLiteral("00");
// The pharmacy's stock location: this form's on-hand tests always use it.
inline const QString kPharmacyLocation = QStringLiteral("20");

// A quantity: a number or a fraction a/b, above zero; nothing otherwise
// ("0", ".", "/", "1/0", "1//2", "").
std::optional<double> parseQuantity(const QString& text);
// The amount typed on a "00" row: a plain number, zero or more.
std::optional<double> parseAmount(const QString& text);
// A number as the grid writes it: at most two decimals, no trailing zeros.
QString plainNumber(double value);

// The request time as the logbook procedure takes it: "MM/DD/YYYY HH:MM:SS AM/PM".
QString requestTimeText(const QDateTime& at);
std::optional<QDateTime> parseRequestTime(const QString& text);

// One entry row as the grid holds it, columns 0 to 7.
using EntryCells = QStringList;
// Code, dosage, quantity and amount filled, and the item accepted by the code
// step (hidden flag "0") or a "00" row.
bool isCompleteRow(const EntryCells& cells);
// Anything other than blanks in columns 1 to 7.
bool isQualifiedRow(const EntryCells& cells);
bool isFreeItemRow(const EntryCells& cells);
// True when another row than `currentRow` already requests `code`.
bool isCodeOnOtherRow(const QList<EntryCells>& rows, int currentRow, const QString& code);

// The gate of the "Pharmacy Request" command on an admission.
struct GateNotice {
    enum class Icon { Information, Exclamation };
    QString text;
    Icon icon = Icon::Information;
    QString title; // "" = the program's title
};
struct GateVerdict {
    QList<GateNotice> notices; // shown in order
    bool open = false;         // the form may open
};
// Sets strPatientClass, positions the patient search on the admission and
// applies the clearance, patients'-medicine, closed-account and pharmacy
// cash-basis rules. Throws DbError on a database failure.
GateVerdict runGate(const QString& idNum);

} // namespace pharmacy
