#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

const dietary::FormKey<dietary::PatientInput, dietary::ValidResult> kProbe{QStringLiteral("frmRegistryProbe")};

// A name nobody registered is an installation fault the user is told of,
// not a command that silently does nothing; a registered one gets the
// caller's input and hands back its own result.
TEST(FormRegistry, RunsTheRegisteredFormAndReportsAnUnknownName)
{
    testing_support::ScriptedDialogs dialogs;
    dialogs.allowErrorBoxes = true;
    dietary::registerForm(kProbe, [](const dietary::PatientInput& input) {
        return dietary::ValidResult{input.IdNum == QStringLiteral("300512")};
    });
    EXPECT_TRUE(dietary::showForm(kProbe, {.IdNum = QStringLiteral("300512")}).Valid);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    dietary::unregisterForm(kProbe.name);
    EXPECT_FALSE(dietary::showForm(kProbe, {.IdNum = QStringLiteral("300512")}).Valid);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Application Error"));
    EXPECT_TRUE(dialogs.lastText().contains(kProbe.name));
}

// A name registered with other input or result types runs nothing and says
// so; opened by name (menus, report commands) it runs with an empty input.
TEST(FormRegistry, AFormOpensOnlyWithItsOwnTypesOrByNameWithAnEmptyInput)
{
    testing_support::ScriptedDialogs dialogs;
    dialogs.allowErrorBoxes = true;
    QStringList ran;
    dietary::registerForm(kProbe, [&](const dietary::PatientInput& input) {
        ran << input.IdNum;
        return dietary::ValidResult{true};
    });
    const dietary::FormKey<dietary::NoInput, dietary::ValidResult> otherInput{kProbe.name};
    const dietary::FormKey<dietary::PatientInput, dietary::NoResult> otherResult{kProbe.name};
    EXPECT_FALSE(dietary::showForm(otherInput).Valid);
    dietary::showForm(otherResult, {.IdNum = QStringLiteral("300512")});
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.lastText().contains(kProbe.name));

    dietary::showFormByName(kProbe.name);
    EXPECT_EQ(ran, QStringList{QString()});
    dietary::unregisterForm(kProbe.name);
}

// Every form the main window and the core open by name is one that some area
// registers when the program starts.
TEST(FormRegistry, TheCoreFormsAreRegisteredAtStart)
{
    for (const QString& name : {dietary::forms::frmSelectDate.name, dietary::forms::frmReportViewer.name,
                                dietary::forms::frmMGHList.name, dietary::forms::frmTransaction_UserValidation.name})
        EXPECT_TRUE(dietary::isFormRegistered(name)) << name.toStdString();
}

} // namespace
