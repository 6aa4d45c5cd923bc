#pragma once
#include <QString>

namespace suite::db {

// Salted argon2id hashes (libsodium's encoded form, which carries its own
// salt and cost). Passwords are never stored or compared in the clear.
enum class HashCost { Interactive, Minimal /* test fixtures only */ };

QString hashPassword(const QString& password, HashCost cost = HashCost::Interactive);
bool verifyPassword(const QString& encodedHash, const QString& password);

// For a check that found no hash to compare with (an unknown employee code,
// no access code stored): runs the same check against `standIn`, a hash of
// the same table and so of the same cost, and answers false. A refusal then
// takes as long whether or not the code exists. Without a stand-in, a hash
// of the default cost made once serves.
bool refuseEvenly(const QString& standIn, const QString& password);

// How many hash checks this process has run (for the tests of the above).
int passwordChecks();

} // namespace suite::db
