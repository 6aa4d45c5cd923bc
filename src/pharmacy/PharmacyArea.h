#pragma once

// The pharmacy area: requests of drugs and supplies for a confined patient.
void registerPharmacyArea();
