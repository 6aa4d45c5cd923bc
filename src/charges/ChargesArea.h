#pragma once

// The charges area: the charge gates, the charge-entry window and its slip,
// posted charges with cancelling, reprinting, earlier confinements, the
// employee charging screen and the hospital-bill (CDF) summary.
void registerChargesArea();
