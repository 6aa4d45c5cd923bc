#pragma once

namespace dietary {

// The core's own dialogs that the areas open by name: the access-code dialog.
void registerAppForms();

} // namespace dietary
