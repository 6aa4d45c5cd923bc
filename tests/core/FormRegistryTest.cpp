#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

// A name nobody registered is an installation fault the user is told of,
// not a command that silently does nothing; a registered one gets the
// caller's properties and hands back its own.
TEST(FormRegistry, RunsTheRegisteredFormAndReportsAnUnknownName)
{
    testing_support::ScriptedDialogs dialogs;
    dialogs.allowErrorBoxes = true;
    const QString name = QStringLiteral("frmRegistryProbe");
    dietary::registerForm(name, [](const QVariantMap& properties) {
        return QVariantMap{{QStringLiteral("Valid"), properties.value(QStringLiteral("IdNum")) == QStringLiteral("300512")}};
    });
    EXPECT_TRUE(dietary::showForm(name, {{QStringLiteral("IdNum"), QStringLiteral("300512")}}).value(QStringLiteral("Valid")).toBool());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    dietary::unregisterForm(name);
    EXPECT_TRUE(dietary::showForm(name).isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Application Error"));
    EXPECT_TRUE(dialogs.lastText().contains(name));
}

// Every form the main window and the core open by name is one that some area
// registers when the program starts.
TEST(FormRegistry, TheCoreFormsAreRegisteredAtStart)
{
    for (const QString& name : {dietary::forms::frmSelectDate.name, dietary::forms::frmReportViewer.name,
                                dietary::forms::frmMGHList, dietary::forms::frmTransaction_UserValidation})
        EXPECT_TRUE(dietary::isFormRegistered(name)) << name.toStdString();
}

} // namespace
