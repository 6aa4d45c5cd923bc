#pragma once
// The suite's other components that start-up creates. Each init call tells
// honestly whether the connection it was given is usable; the forms that use
// a component give it its behaviour.
#include "suite/components/CodeSearch.h"
#include "suite/components/Drug.h"
#include "suite/components/ListDrugs.h"
#include "suite/components/PatientAdmission.h"
#include "suite/db/Connection.h"

#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace Ovalix {
// Key-press filter: letters typed into a box come out in upper case.
class KeyPress {
public:
    static int ToUpper(int keyAscii);
    // The typed character code in upper case.
    int AllUppers(int keyAscii) const { return ToUpper(keyAscii); }
    void Attach(QLineEdit* box);
    // For an event filter: a typed key whose text is not upper case is sent
    // on to `target` in upper case; returns true when it did so (the filter
    // then swallows the original key).
    static bool ForwardInUpperCase(QObject* target, const QKeyEvent* key);
};
} // namespace Ovalix

namespace Vemtrok {
// The laboratory result viewer: shows one examination's results in a modal
// window (through the dialogs seam) and, with AutoPrint, prints them first
// (through the print seam).
class Labresultviewer {
public:
    suite::db::ConnectionPtr SQLConnection;
    QString HospitalNumber;
    QString IDNumber;
    QString RoomNumber;
    QString PatientName;
    QString Age;
    QString Status;
    QString UserID;
    QString CSNumber;
    QString RequestNum;
    bool AutoPrint = false;

    void Show_Results();
    // The text printed and shown for the members as they stand.
    QString resultText() const;
};
} // namespace Vemtrok

namespace Pindrosa {
class clsPatientSearch {
public:
    bool InitConnection(const QString& connectionString, QString& serverName);
    bool InitConnection(const suite::db::ConnectionPtr& connection, const QString& serverName);
    suite::db::ConnectionPtr connection() const { return m_connection; }

    clsAdmission Admission;
    clsPatientClass patientclass;

private:
    suite::db::ConnectionPtr m_connection;
};
} // namespace Pindrosa

namespace Velmora {
class clsPatient {};
} // namespace Velmora

namespace Brevania {
class clsRequest {};
} // namespace Brevania

namespace suite::components {
// The open login connection that carries `connectionString`, if any: the
// components are handed the string and share the login's connection.
suite::db::ConnectionPtr findOpenConnection(const QString& connectionString);
void registerOpenConnection(const suite::db::ConnectionPtr& connection);
} // namespace suite::components
