#pragma once
#include <QString>
#include <stdexcept>

namespace suite::db {

// A failed database command. `description()` is the text shown to the user in
// the application error box; it never contains a password.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

} // namespace suite::db
