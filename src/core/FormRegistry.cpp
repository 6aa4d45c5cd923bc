#include "core/FormRegistry.h"
#include "core/AppErrors.h"
#include "core/CommandRights.h"

#include <QHash>

namespace dietary {

namespace {
QHash<QString, FormHandler>& registry()
{
    static QHash<QString, FormHandler> forms;
    return forms;
}
} // namespace

void registerForm(const QString& name, FormHandler handler) { registry().insert(name, std::move(handler)); }
void unregisterForm(const QString& name) { registry().remove(name); }
bool isFormRegistered(const QString& name) { return registry().contains(name); }
FormHandler registeredForm(const QString& name) { return registry().value(name); }
QStringList registeredForms() { return registry().keys(); }

QVariantMap showForm(const QString& name, const QVariantMap& properties)
{
    const auto it = registry().constFind(name);
    if (it == registry().constEnd()) {
        ShowApplicationError(QStringLiteral("The window or command \"%1\" is not part of this installation.").arg(name),
                             QStringLiteral("FormRegistry.showForm"), 0);
        return {};
    }
    // The right is checked here, so every route to the form is checked.
    if (!mayRunCommand(name))
        return {};
    const FormHandler handler = it.value(); // the handler may re-register itself
    return handler(properties);
}

} // namespace dietary
