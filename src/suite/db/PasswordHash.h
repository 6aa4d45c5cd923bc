#pragma once
#include <QString>

namespace suite::db {

// Salted argon2id hashes (libsodium's encoded form, which carries its own
// salt and cost). Passwords are never stored or compared in the clear.
enum class HashCost { Interactive, Minimal /* test fixtures only */ };

QString hashPassword(const QString& password, HashCost cost = HashCost::Interactive);
bool verifyPassword(const QString& encodedHash, const QString& password);

} // namespace suite::db
