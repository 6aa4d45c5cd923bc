#pragma once
// The query behind the in-patient list procedures, for the benchmark that
// runs it directly through the database's own client.
#include <QString>
#include <QVariantList>

namespace dietary::procedures {

struct BoundQuery {
    QString sql; // with DATABASE..object names and "?" marks
    QVariantList params;
};

// station..spDietary_InPatient (station "") and spDietary_InPatient_By_Station:
// `boxes` are last name, hospital number and admission number.
BoundQuery inPatientListQuery(const QVariantList& boxes, const QString& stationId);

} // namespace dietary::procedures
