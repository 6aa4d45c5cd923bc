#pragma once

// The diet-orders area: diet update and history, the several diets of a
// patient, the change-of-diet inbox, doctors' meals, discharge notices and
// clearance, with their stored procedures.
void registerDietArea();
