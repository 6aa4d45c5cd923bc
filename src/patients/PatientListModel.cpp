#include "patients/PatientListModel.h"
#include "suite/db/RecordSet.h"

#include <QDateTime>
#include <algorithm>
#include <numeric>

using suite::db::RecordSet;

PatientListModel::PatientListModel(QObject* parent) : QAbstractTableModel(parent) {}

void PatientListModel::setHeaders(const QStringList& headers)
{
    beginResetModel();
    m_headers = headers;
    endResetModel();
}

void PatientListModel::setIcons(const QIcon& plain, const QIcon& withInstruction)
{
    m_plain = plain;
    m_withInstruction = withInstruction;
}

void PatientListModel::setRows(PatientListRows rows, Layout layout)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_shown.resize(m_rows.rowCount());
    std::iota(m_shown.begin(), m_shown.end(), 0);
    m_layout = std::move(layout);
    endResetModel();
}

void PatientListModel::setRows(const QVector<QVariantList>& rows)
{
    PatientListRows values;
    for (const QVariantList& row : rows)
        values.append(row);
    setRows(std::move(values));
}

void PatientListModel::clear() { setRows(PatientListRows()); }

bool PatientListModel::locate(int row, int column, int& readRow, int& value) const
{
    if (row < 0 || row >= m_shown.size() || column < 0)
        return false;
    value = column;
    if (!m_layout.source.isEmpty())
        value = column < m_layout.source.size() ? m_layout.source[column] : -1;
    readRow = m_shown[row];
    return value >= 0 && value < m_rows.columnNames().size();
}

QString PatientListModel::text(int row, int column) const
{
    int r, v;
    return locate(row, column, r, v) ? m_rows.text(r, v) : QString();
}

QVariant PatientListModel::value(int row, int column) const
{
    int r, v;
    return locate(row, column, r, v) ? m_rows.value(r, v) : QVariant();
}

bool PatientListModel::hasInstruction(int row) const
{
    if (m_layout.instructionDate < 0 || m_layout.instructionDate >= m_rows.columnNames().size() || row < 0
        || row >= m_shown.size())
        return false;
    return m_rows.textLength(m_shown[row], m_layout.instructionDate) > 0;
}

QStringList PatientListModel::longestTexts(int column, int count) const
{
    QVector<std::pair<qsizetype, int>> lengths; // text length, row
    lengths.reserve(m_shown.size());
    int readRow, value;
    for (int r = 0; r < m_shown.size(); ++r)
        if (locate(r, column, readRow, value))
            lengths.append({m_rows.textLength(readRow, value), r});
    const qsizetype kept = qMin<qsizetype>(lengths.size(), count);
    std::partial_sort(lengths.begin(), lengths.begin() + kept, lengths.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList texts;
    for (qsizetype i = 0; i < kept; ++i)
        texts << text(lengths[i].second, column);
    texts.removeDuplicates(); // many patients share a religion
    return texts;
}

int PatientListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

int PatientListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_headers.size()); }

QVariant PatientListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case ValueRole:
        return value(index.row(), index.column());
    case Qt::DecorationRole:
        if (index.column() != 0 || (m_plain.isNull() && m_withInstruction.isNull()))
            return {};
        return hasInstruction(index.row()) ? m_withInstruction : m_plain;
    default:
        return {};
    }
}

QVariant PatientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

namespace {

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A run of at most 15 ASCII digits as its exact value; false for any other.
bool shortAsciiNumber(QStringView digits, qint64& out)
{
    if (digits.size() > 15)
        return false;
    out = 0;
    for (const QChar c : digits) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
        out = out * 10 + (c.unicode() - u'0');
    }
    return true;
}

// Text that reads wholly as a number.
bool textAsNumber(const QString& text, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out = 0;
        return false;
    }
    // The two common cases without the conversion's cost: digits alone (an
    // admission number) and a text that begins with a letter no number
    // begins with (a name; a number begins with a digit, a sign, a point,
    // "inf" or "nan").
    qint64 whole;
    if (shortAsciiNumber(t, whole)) {
        out = double(whole);
        return true;
    }
    {
        const char16_t c = t.front().unicode();
        const char16_t lower = c | 0x20;
        if (((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) && lower != u'i' && lower != u'n') {
            out = 0;
            return false;
        }
    }
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

// A value as a number when it is one or is text that reads wholly as one.
bool asNumber(const QVariant& v, double& out)
{
    if (isNumberType(v)) {
        out = v.toDouble();
        return true;
    }
    return v.typeId() == QMetaType::QString && textAsNumber(v.toString(), out);
}

// "MM/dd/yyyy" text (with a time) as a date.
bool textAsDateTime(const QString& text, QDateTime& out)
{
    const QString s = text.trimmed();
    if (s.size() < 10 || s.at(2) != QLatin1Char('/'))
        return false;
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        return false;
    QTime t(0, 0);
    if (s.size() > 10) {
        t = QTime::fromString(s.mid(11), QStringLiteral("h:mm:ss AP"));
        if (!t.isValid())
            t = QTime::fromString(s.mid(11), QStringLiteral("h:mmAP"));
        if (!t.isValid())
            t = QTime(0, 0);
    }
    out = QDateTime(d, t);
    return true;
}

// A value as a date when it is one or is "MM/dd/yyyy" text (with a time).
bool asDateTime(const QVariant& v, QDateTime& out)
{
    if (v.typeId() == QMetaType::QDateTime) {
        out = v.toDateTime();
        return out.isValid();
    }
    if (v.typeId() == QMetaType::QDate) {
        out = v.toDate().startOfDay();
        return out.isValid();
    }
    return v.typeId() == QMetaType::QString && textAsDateTime(v.toString(), out);
}

bool isBlank(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// ASCII case folded (upper case to lower), as the case-blind comparison
// folds it.
char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Text in alphabetical order, case ignored, with runs of digits compared as
// numbers ("ROOM 2" before "ROOM 10"). ASCII, by far the most of the list,
// is compared here character by character; the rest as Qt compares it.
int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            const QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            qint64 va, vb;
            const int c = shortAsciiNumber(da, va) && shortAsciiNumber(db, vb) ? (va < vb ? -1 : (vb < va ? 1 : 0))
                                                                             : sign(da.toDouble() - db.toDouble());
            if (c != 0)
                return c;
            i = ei;
            j = ej;
            continue;
        }
        const char16_t ca = a.at(i).unicode(), cb = b.at(j).unicode();
        const int c = ca < 0x80 && cb < 0x80
                          ? int(foldAscii(ca)) - int(foldAscii(cb))
                          : QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return sign(c);
        ++i;
        ++j;
    }
    return sign(double(a.size() - i) - double(b.size() - j));
}

// What a value sorts by, worked out once per row instead of at every
// comparison: blank, a date (wall-clock time), a number, and its text.
struct SortKey {
    bool blank = true;
    bool isDate = false;
    bool isNumber = false;
    qint64 when = 0; // local milliseconds of a date
    double number = 0;
    QString text;

    static SortKey of(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QString)
            return ofText(v.toString());
        QDateTime at;
        double number = 0;
        const bool isNumber = asNumber(v, number);
        return from(isBlank(v), asDateTime(v, at) ? at : QDateTime(), isNumber, number, v.toString());
    }

    // The key of a text value: its text is read once, not at each test.
    static SortKey ofText(const QString& text)
    {
        QDateTime at;
        double number = 0;
        const bool isNumber = textAsNumber(text, number);
        return from(text.trimmed().isEmpty(), textAsDateTime(text, at) ? at : QDateTime(), isNumber, number, text);
    }

    // `at` is invalid for a value that is no date.
    static SortKey from(bool blank, const QDateTime& at, bool isNumber, double number, const QString& text)
    {
        SortKey k;
        if (blank)
            return k;
        k.blank = false;
        if (at.isValid()) {
            k.isDate = true;
            k.when = at.date().toJulianDay() * 86400000LL + at.time().msecsSinceStartOfDay();
        }
        k.isNumber = isNumber;
        k.number = number;
        k.text = text;
        return k;
    }

    static int compare(const SortKey& a, const SortKey& b)
    {
        // Empty values come first.
        if (a.blank || b.blank)
            return a.blank == b.blank ? 0 : (a.blank ? -1 : 1);
        if (a.isDate && b.isDate)
            return a.when < b.when ? -1 : (b.when < a.when ? 1 : 0);
        if (a.isNumber && b.isNumber)
            return sign(a.number - b.number);
        return naturalCompare(a.text, b.text);
    }
};

} // namespace

int PatientListModel::compareValues(const QVariant& a, const QVariant& b)
{
    return SortKey::compare(SortKey::of(a), SortKey::of(b));
}

void PatientListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_headers.size() || m_shown.size() < 2)
        return;
    const int n = int(m_shown.size());
    // A number or a date as read is its key as it is: neither a value nor a
    // text is made for it, unless the column mixes kinds and texts decide.
    QVector<SortKey> keys(n);
    QVector<int> typed; // rows whose key was taken from a number or a date as read
    bool allDates = true, allNumbers = true;
    QStringList admissions(n); // equal values keep a stable, sensible order
    for (int r = 0; r < n; ++r) {
        SortKey& k = keys[r];
        int readRow, v;
        if (locate(r, column, readRow, v)) {
            switch (m_rows.kind(readRow, v)) {
            case suite::db::ValueKind::Null:
                break;
            case suite::db::ValueKind::Integer:
            case suite::db::ValueKind::Real:
                k.blank = false;
                k.isNumber = true;
                k.number = m_rows.number(readRow, v);
                typed << r;
                break;
            case suite::db::ValueKind::DateTime:
                k.blank = false;
                k.isDate = true;
                k.when = m_rows.wallClockMsecs(readRow, v);
                typed << r;
                break;
            default:
                k = SortKey::ofText(m_rows.text(readRow, v));
                break;
            }
        }
        if (!k.blank) {
            allDates = allDates && k.isDate;
            allNumbers = allNumbers && k.isNumber;
        }
        admissions[r] = text(r, 1);
    }
    if (!allDates && !allNumbers)
        for (const int r : typed)
            keys[r].text = value(r, column).toString();
    auto less = [&](int a, int b) {
        const int c = SortKey::compare(keys[a], keys[b]);
        return c != 0 ? c < 0 : admissions[a] < admissions[b];
    };
    QVector<int> byValue(n);
    std::iota(byValue.begin(), byValue.end(), 0);
    if (order == Qt::AscendingOrder)
        std::stable_sort(byValue.begin(), byValue.end(), less);
    else
        std::stable_sort(byValue.begin(), byValue.end(), [&](int a, int b) { return less(b, a); });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<int> newRowOf(n);
    QVector<int> shown(n);
    for (int r = 0; r < n; ++r) {
        newRowOf[byValue[r]] = r;
        shown[r] = m_shown[byValue[r]];
    }
    m_shown = std::move(shown);
    // The selection and the current row follow their rows.
    QModelIndexList from, to;
    for (const QModelIndex& index : persistentIndexList()) {
        from << index;
        to << this->index(newRowOf[index.row()], index.column());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
