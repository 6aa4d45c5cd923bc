#pragma once
// The suite components the charge windows use, each created at start-up; a
// component that start-up could not connect uses the login connection.
#include "suite/components/SuiteComponents.h"

namespace charges {

Tarquil::clsCodeSearch& codeSearch();
Tarquil::clsCodeSearch& codeSearch2(); // the second instance (walk-in registration)
Sorvanel::clsDrug& drugComponent();
Quentari::clsListDrugs& drugList();

} // namespace charges
