#pragma once
// The steps a code lookup takes when its record mode does not find the
// criterion: count the candidates, then let the user pick one.
#include "lookups/LookupCommand.h"

namespace lookups {
// Runs a count command and reads its RecCount (0 when it returns no row).
int candidateCount(const LookupCommand& countCommand);
// Shows the pick list in code mode; true with the picked code, false when
// the user cancelled. Database errors of its load propagate.
bool pickCode(const QString& caption, const QString& criteria, const LookupCommand& listCommand,
              bool fillSearchBox, QString& pickedCode);
} // namespace lookups
