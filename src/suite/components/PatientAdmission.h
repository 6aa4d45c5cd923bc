#pragma once
#include "suite/db/Connection.h"

#include <QString>
#include <QVariant>

namespace Pindrosa {

// The current admission of the patient search: openadmission positions it,
// Refresh reads it again. Before any positioning it holds nothing (Null
// billing date and pharmacy flag, empty texts).
class clsAdmission {
public:
    struct Doctor {
        QString CODE;
    };
    struct Person {
        QString LastName, FirstName, MiddleName;
    };
    struct AccountInfo {
        QString AccountNumber, Company;
    };

    void setConnection(suite::db::ConnectionPtr connection) { m_connection = std::move(connection); }
    // True when the in-patient admission exists; it becomes the current one.
    bool openadmission(const QString& idNum);
    void Refresh();
    QString IDNum() const { return m_idNum; }

    QVariant BillingDate; // Null while the account is open
    QVariant OkeyPH;      // pharmacy charges allowed: 1; 0 or Null: cash basis
    Doctor AttendingDoctor1;
    Person Patient;
    QString HospNum, Age, Room;
    AccountInfo Account;

private:
    void clear();
    suite::db::ConnectionPtr m_connection;
    QString m_idNum;
};

// The current out-patient visit ("B" numbers), the same way.
class clsOutPatientVisit {
public:
    void setConnection(suite::db::ConnectionPtr connection) { m_connection = std::move(connection); }
    bool openadmission(const QString& idNum);
    void Refresh();

    QVariant BillingDate;

private:
    suite::db::ConnectionPtr m_connection;
    QString m_idNum;
    bool m_found = false;
};

struct clsPatientClass {
    clsOutPatientVisit clsOutPatient;
};

} // namespace Pindrosa
