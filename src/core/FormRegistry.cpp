#include "core/FormRegistry.h"
#include "core/AppErrors.h"
#include "core/CommandRights.h"

#include <QHash>

namespace dietary {

namespace {

QHash<QString, RegisteredForm>& registry()
{
    static QHash<QString, RegisteredForm> forms;
    return forms;
}

// The registered form under `name` when it may run now: known, and the
// employee holds its right. A copy, as the form may re-register itself.
std::optional<RegisteredForm> formToRun(const QString& name)
{
    const auto it = registry().constFind(name);
    if (it == registry().constEnd()) {
        ShowApplicationError(QStringLiteral("The window or command \"%1\" is not part of this installation.").arg(name),
                             QStringLiteral("FormRegistry.showForm"), 0);
        return std::nullopt;
    }
    // The right is checked here, so every route to the form is checked.
    if (!mayRunCommand(name))
        return std::nullopt;
    return it.value();
}

} // namespace

void registerForm(const QString& name, RegisteredForm form) { registry().insert(name, std::move(form)); }
void unregisterForm(const QString& name) { registry().remove(name); }
bool isFormRegistered(const QString& name) { return registry().contains(name); }
QStringList registeredForms() { return registry().keys(); }

std::optional<RegisteredForm> registeredForm(const QString& name)
{
    const auto it = registry().constFind(name);
    if (it == registry().constEnd())
        return std::nullopt;
    return it.value();
}

void runForm(const QString& name, std::type_index inputType, const void* input, std::type_index resultType, void* result)
{
    const auto known = registry().constFind(name);
    if (known != registry().constEnd() && (known->input != inputType || known->result != resultType)) {
        ShowApplicationError(QStringLiteral("The window or command \"%1\" was opened with the input of another.").arg(name),
                             QStringLiteral("FormRegistry.showForm"), 0);
        return;
    }
    if (const auto form = formToRun(name))
        form->run(input, result);
}

void showFormByName(const QString& name)
{
    if (const auto form = formToRun(name))
        form->runWithEmptyInput();
}

} // namespace dietary
