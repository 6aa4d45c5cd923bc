#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// The forms and commands that one area opens in another, by name. An area
// registers each form it owns (the app calls every area's register…Area()
// once); a caller hands over the properties it sets (`IdNum`, `Listed`,
// `GetForm`, …) and reads back what the form leaves for it (`Valid`, …).
// The areas never include each other's forms, so this is where they meet.
namespace dietary {

using FormHandler = std::function<QVariantMap(const QVariantMap& properties)>;

void registerForm(const QString& name, FormHandler handler);
void unregisterForm(const QString& name);
bool isFormRegistered(const QString& name);
// The handler registered under `name`, or an empty one: lets a stand-in put
// back what it replaced.
FormHandler registeredForm(const QString& name);
QStringList registeredForms();

// Runs the form registered under `name`. A name nobody registered is a
// programming or installation fault: it is shown in the error box, and the
// caller gets an empty map back. A form or command governed by a right opens
// only for an employee who holds it (else "You have no right to …").
QVariantMap showForm(const QString& name, const QVariantMap& properties = {});

} // namespace dietary
