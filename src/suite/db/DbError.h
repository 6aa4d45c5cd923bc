#pragma once
#include <QString>
#include <stdexcept>

namespace suite::db {

// What a failed database command ran into. A lost connection is the one case
// where a save's outcome is unknown (its COMMIT may have landed); every other
// kind means the database refused or could not take the command.
enum class DbFailure {
    ConnectionLost, // the server went away, or the session was cut
    Busy,           // another workstation held a lock past the wait
    DiskFull,       // no room left for the database's files
    ReadOnly,       // the database (file, folder or server) takes no writes
    Constraint,     // the command broke one of the database's rules
    Other
};

// A failed database command. `description()` is the text shown to the user in
// the application error box: a plain sentence naming what failed, then the
// driver's own words; it never contains a password.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description, DbFailure failure = DbFailure::Other)
        : std::runtime_error(description.toStdString()), m_description(description), m_failure(failure) {}
    const QString& description() const { return m_description; }
    DbFailure failure() const { return m_failure; }
    bool connectionLost() const { return m_failure == DbFailure::ConnectionLost; }

private:
    QString m_description;
    DbFailure m_failure;
};

} // namespace suite::db
