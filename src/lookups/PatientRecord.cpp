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
} // namespace

QString dateText(const QVariant& v)
{
    const QDateTime dt = asDateTime(v);
    return dt.isValid() ? dt.date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString timeText(const QVariant& v)
{
    const QDateTime dt = asDateTime(v);
    if (!dt.isValid())
        return {};
    const int h24 = dt.time().hour();
    const int h12 = h24 % 12 == 0 ? 12 : h24 % 12;
    return QStringLiteral("%1:%2%3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(dt.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(h24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString civilStatusText(const QVariant& v)
{
    const QString text = suite::db::RecordSet::displayText(v).trimmed();
    return text.isEmpty() ? QStringLiteral("1") : text;
}

void clsPatientRecord::loadRecord(const suite::db::RecordSet& rs, int row, const QList<FieldMap>& fields)
{
    QHash<QString, QString> record;
    for (const FieldMap& f : fields) {
        const QVariant v = rs.valueAt(row, f.column);
        switch (f.form) {
        case FieldForm::Text: record.insert(f.property, suite::db::RecordSet::displayText(v)); break;
        case FieldForm::Date: record.insert(f.property, dateText(v)); break;
        case FieldForm::Time: record.insert(f.property, timeText(v)); break;
        case FieldForm::CivilStatus: record.insert(f.property, civilStatusText(v)); break;
        }
    }
    m_record = std::move(record);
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
