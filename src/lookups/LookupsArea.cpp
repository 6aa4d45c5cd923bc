/*
 * Registers a program-reset handler that blanks the diet searcher's hospital, then initializes its
 * lookup classes again.
 */
#include "lookups/LookupsArea.h"
#include "core/Program.h"
#include "lookups/clsDietSearcher.h"

void registerLookupsArea()
{
    dietary::onProgramReset([] {
        dietary::objDietSearcher().Hospital(QString());
        dietary::objDietSearcher().Initialize_Classes(); // fresh lookups hold no connection
    });
}
