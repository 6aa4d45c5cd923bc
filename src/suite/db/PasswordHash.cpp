/*
 * Makes and checks password hashes through libsodium, which is initialised on first use. Both
 * directions encode the password as UTF-8, and must go on doing so alike, or stored hashes would
 * stop matching. Refusals for unknown users go through the ordinary check, so they do the same
 * work.
 */
#include "suite/db/PasswordHash.h"

#include <atomic>

#include <sodium.h>
#include <stdexcept>

namespace suite::db {

namespace {
void ensureSodium()
{
    // A function-local static is set up once, even with several threads arriving together; later
    // calls only read the outcome.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString hashPassword(const QString& password, HashCost cost)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const auto ops = cost == HashCost::Minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem = cost == HashCost::Minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(out, utf8.constData(), utf8.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

namespace {
std::atomic<int> g_checks{0};
} // namespace

int passwordChecks() { return g_checks.load(); }

bool refuseEvenly(const QString& standIn, const QString& password)
{
    static const QString fallback = hashPassword(QStringLiteral("no such employee"));
    verifyPassword(standIn.isEmpty() ? fallback : standIn, password);
    return false;
}

bool verifyPassword(const QString& encodedHash, const QString& password)
{
    ensureSodium();
    if (encodedHash.isEmpty())
        return false;
    // Counted after the empty-hash exit, so the counter covers only calls that reach the hash
    // comparison.
    ++g_checks;
    const QByteArray hash = encodedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), utf8.size()) == 0;
}

} // namespace suite::db
