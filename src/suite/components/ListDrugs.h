#pragma once
#include "suite/db/Connection.h"

#include <QString>

class QLineEdit;

namespace Quentari {

// The suite's pick list of drugs and supplies of one stock location.
class clsListDrugs {
public:
    bool InitConnection(const QString& connectionString);
    bool DrugsORCSR = true;
    QString LocationID = QStringLiteral("20");
    suite::db::ConnectionPtr connection() const { return m_connection; }

    // Shows the items whose code or name begins with the text of `entry` and
    // returns the code of the item chosen, "" when none. A text that is an
    // item's code exactly is that item, without the list.
    QString ShowList(QLineEdit* entry, bool showAll);
    // The same for the items of `location`, which becomes LocationID.
    QString ShowList(QLineEdit* entry, bool showAll, const QString& location);
    void useConnection(const suite::db::ConnectionPtr& c) { m_connection = c; }

    // The items of the list for `text`: code, name, on hand; at most 200.
    QVector<QStringList> find(const QString& text) const;

private:
    suite::db::ConnectionPtr m_connection;
};

} // namespace Quentari
