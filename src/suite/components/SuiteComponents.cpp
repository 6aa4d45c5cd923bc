/*
 * Keeps a process-wide list of login connections, so that a component handed only a connection
 * string can share the open one, and turns typed text into upper case. A connection must be
 * registered before a lookup by string can find it, and the weak references in the list do not
 * keep it alive. Both InitConnection overloads hand the connection they settle on, or null, to the
 * in-patient and out-patient members, so all three change together.
 */
#include "suite/components/SuiteComponents.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <vector>

namespace suite::components {

namespace {
std::vector<std::weak_ptr<suite::db::Connection>>& openConnections()
{
    static std::vector<std::weak_ptr<suite::db::Connection>> list;
    return list;
}
} // namespace

void registerOpenConnection(const suite::db::ConnectionPtr& connection)
{
    if (!connection)
        return;
    // Each login (a log-off opens a new one) adds an entry: forget the closed.
    auto& list = openConnections();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& weak) { return weak.expired(); }), list.end());
    list.push_back(connection);
}

suite::db::ConnectionPtr findOpenConnection(const QString& connectionString)
{
    for (const auto& weak : openConnections()) {
        // Locked before the tests, so the connection cannot be destroyed between them and the
        // return.
        auto c = weak.lock();
        if (c && c->isOpen() && c->connectionString() == connectionString)
            return c;
    }
    return nullptr;
}

} // namespace suite::components

namespace Ovalix {
int KeyPress::ToUpper(int keyAscii)
{
    // ASCII letters only: 'a' (97) becomes 'A' (65), but an accented letter comes back unchanged.
    if (keyAscii >= 'a' && keyAscii <= 'z')
        return keyAscii - ('a' - 'A');
    return keyAscii;
}

bool KeyPress::ForwardInUpperCase(QObject* target, const QKeyEvent* key)
{
    const QString upper = key->text().toUpper();
    // Also ends the recursion: a filter on the target sees the event sent below too, and its text
    // is already upper case.
    if (upper == key->text())
        return false;
    QKeyEvent upperKey(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(), ushort(key->count()));
    QCoreApplication::sendEvent(target, &upperKey);
    return true;
}

void KeyPress::Attach(QLineEdit* box)
{
    // textEdited is not emitted by setText, so the handler does not trigger itself.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end; restoring it lets typing go on mid-word.
            const int cursor = box->cursorPosition();
            box->setText(upper);
            box->setCursorPosition(cursor);
        }
    });
}
} // namespace Ovalix

namespace Pindrosa {
bool clsPatientSearch::InitConnection(const QString& connectionString, QString&)
{
    m_connection = suite::components::findOpenConnection(connectionString);
    Admission.setConnection(m_connection);
    patientclass.clsOutPatient.setConnection(m_connection);
    return m_connection != nullptr;
}

bool clsPatientSearch::InitConnection(const suite::db::ConnectionPtr& connection, const QString&)
{
    m_connection = connection && connection->isOpen() ? connection : nullptr;
    Admission.setConnection(m_connection);
    patientclass.clsOutPatient.setConnection(m_connection);
    return m_connection != nullptr;
}
} // namespace Pindrosa
