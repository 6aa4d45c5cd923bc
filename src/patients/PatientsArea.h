#pragma once

// The patient area: the census list of patients and the windows around it.
void registerPatientsArea();

