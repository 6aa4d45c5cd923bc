#include "lookups/PatientRecord.h"

#include <QDateTime>

namespace lookups {

namespace {
QDateTime asDateTime(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// Two digits of a number under 100 into `at`.
void twoDigits(QChar* at, int n)
{
    at[0] = QLatin1Char(char('0' + n / 10));
    at[1] = QLatin1Char(char('0' + n % 10));
}
} // namespace

// Both texts are written digit by digit: a lookup loads several dates each
// time, and a formatted date goes through the locale and calendar.
QString dateText(const QVariant& v)
{
    const QDateTime dt = asDateTime(v);
    if (!dt.isValid())
        return QString();
    int year, month, day;
    dt.date().getDate(&year, &month, &day);
    if (year < 1000 || year > 9999)
        return dt.date().toString(QStringLiteral("MM/dd/yyyy"));
    QString text(10, QLatin1Char('/'));
    twoDigits(text.data(), month);
    twoDigits(text.data() + 3, day);
    twoDigits(text.data() + 6, year / 100);
    twoDigits(text.data() + 8, year % 100);
    return text;
}

QString timeText(const QVariant& v)
{
    const QDateTime dt = asDateTime(v);
    if (!dt.isValid())
        return {};
    const int h24 = dt.time().hour();
    const int h12 = h24 % 12 == 0 ? 12 : h24 % 12;
    QString text = QStringLiteral("00:00AM");
    twoDigits(text.data(), h12);
    twoDigits(text.data() + 3, dt.time().minute());
    if (h24 >= 12)
        text[5] = QLatin1Char('P');
    return text;
}

QString civilStatusText(const QVariant& v)
{
    const QString text = suite::db::RecordSet::displayText(v).trimmed();
    return text.isEmpty() ? QStringLiteral("1") : text;
}

QString clsPatientRecord::field(const QString& property) const
{
    const qsizetype i = m_fieldPlaces.value(property, -1);
    return i < 0 ? QString() : m_values.at(i);
}

void clsPatientRecord::loadRecord(const suite::db::RecordSet& rs, int row, const QList<FieldMap>& fields)
{
    // Each field's column is looked up by name once for a procedure's column
    // list, and each property's place once for a list of fields: a lookup
    // loads rows of the same lists over and over. The lists kept here hold
    // their data, so the same data means the same lists.
    const bool indexed = rs.columnNames().constData() == m_indexedColumns.constData()
                         && fields.constData() == m_indexedFields.constData()
                         && rs.columnNames().size() == m_indexedColumns.size() && fields.size() == m_indexedFields.size();
    QVector<int> columns;
    QHash<QString, qsizetype> places;
    if (!indexed) {
        columns.reserve(fields.size());
        places.reserve(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int column = rs.indexOf(fields[i].column);
            if (column < 0)
                rs.value(fields[i].column); // says which column is missing
            columns << column;
            places.insert(fields[i].property, i);
        }
    }
    const QVector<int>& fieldColumns = indexed ? m_fieldColumns : columns;
    QVector<QString> values;
    values.reserve(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QVariant v = rs.valueAt(row, fieldColumns[i]);
        switch (fields[i].form) {
        case FieldForm::Text: values << suite::db::RecordSet::displayText(v); break;
        case FieldForm::Date: values << dateText(v); break;
        case FieldForm::Time: values << timeText(v); break;
        case FieldForm::CivilStatus: values << civilStatusText(v); break;
        }
    }
    // Nothing below throws: a row that cannot be read leaves the record and
    // its places as they were.
    m_values = std::move(values);
    if (!indexed) {
        m_fieldColumns = std::move(columns);
        m_fieldPlaces = std::move(places);
        m_indexedColumns = rs.columnNames();
        m_indexedFields = fields;
    }
}

QList<FieldMap> personFields()
{
    return {{QStringLiteral("HospitalNumber"), QStringLiteral("HospNum")},
            {QStringLiteral("LastName"), QStringLiteral("LastName")},
            {QStringLiteral("FirstName"), QStringLiteral("FirstName")},
            {QStringLiteral("MiddleName"), QStringLiteral("MiddleName")}};
}

QList<FieldMap> demographicFields()
{
    return {{QStringLiteral("Sex"), QStringLiteral("Sex")},
            {QStringLiteral("BirthDate"), QStringLiteral("BirthDate")},
            {QStringLiteral("Age"), QStringLiteral("Age")},
            {QStringLiteral("HouseStreet"), QStringLiteral("HouseStreet")},
            {QStringLiteral("Barangay"), QStringLiteral("Barangay")},
            {QStringLiteral("Town"), QStringLiteral("Town")},
            {QStringLiteral("Province"), QStringLiteral("Province")},
            {QStringLiteral("CivilStatus"), QStringLiteral("CivilStatus"), FieldForm::CivilStatus}};
}

QList<FieldMap> nationalityFields()
{
    return {{QStringLiteral("NationalityID"), QStringLiteral("NationalityID")},
            {QStringLiteral("Nationality"), QStringLiteral("Nationality")},
            {QStringLiteral("ReligionID"), QStringLiteral("ReligionID")},
            {QStringLiteral("Religion"), QStringLiteral("Religion")}};
}

QList<FieldMap> admissionFields()
{
    return {{QStringLiteral("IDNumber"), QStringLiteral("IdNum")},
            {QStringLiteral("AccountNum"), QStringLiteral("AccountNum")},
            {QStringLiteral("Company"), QStringLiteral("Company")},
            {QStringLiteral("AdmDate"), QStringLiteral("AdmDate"), FieldForm::Date},
            {QStringLiteral("AdmTime"), QStringLiteral("AdmDate"), FieldForm::Time},
            {QStringLiteral("DcrDate"), QStringLiteral("DcrDate"), FieldForm::Date},
            {QStringLiteral("DcrTime"), QStringLiteral("DcrDate"), FieldForm::Time},
            {QStringLiteral("BillingDate"), QStringLiteral("BillingDate"), FieldForm::Date},
            {QStringLiteral("Height"), QStringLiteral("Height")},
            {QStringLiteral("Weight"), QStringLiteral("Weight")}};
}

} // namespace lookups
