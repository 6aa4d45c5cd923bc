#pragma once
#include "suite/db/Connection.h"

namespace suite::db {

// What start-up checks in a SQLite file before anyone works in it, so a
// problem is found at once rather than at the end of a save or thousands of
// saves later. Each throws DbError naming the file and what to do.

// The file and its folder (where the database keeps its working files) must
// be writable. Runs before the file is opened: a read-only folder keeps even
// a read-only connection from opening a file in write-ahead-log mode.
void checkFileWritable(const QString& path);

// Every page of the file must be sound. `connection` is open on the file;
// read-only is enough. A server database passes: its server looks after it.
void checkPagesSound(Connection& connection);

} // namespace suite::db
