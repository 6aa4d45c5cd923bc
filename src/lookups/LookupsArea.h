#pragma once

// The lookup area: the lookup facade, its lookup classes and the pick list.
void registerLookupsArea();

