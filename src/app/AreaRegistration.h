#pragma once

namespace dietary {

// Registers every area's forms and stored procedures, once. The program
// calls it before anything else; so does every test program.
void registerAreas();

} // namespace dietary
