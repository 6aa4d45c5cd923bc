// The employee meal screen: a picked account moves the focus on, as Enter
// does in entry forms; its OPD number has its picture button.
#include "ChargesFixture.h"

#include "charges/frmEmployeesCharging.h"
#include "suite/components/CodePickList.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace charges;

class EmployeesCharging : public ChargesFixture {};

TEST_P(EmployeesCharging, APickWithTextMovesTheFocusOnPastTheGrid)
{
    frmEmployeesCharging screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_NE(screen.findChild<QPushButton*>(QStringLiteral("cmdHospNum")), nullptr) << "the OPD number's picture button";
    const auto* dateEmployed = screen.findChild<QLabel*>(QStringLiteral("lblDateEmployed"));
    ASSERT_NE(dateEmployed, nullptr);
    EXPECT_FALSE(dateEmployed->isVisible());

    screen.txtAcctNum->setFocus();
    screen.txtAcctNum->setText(QStringLiteral("H"));
    dialogs.modalHandlers << [](QDialog* d) {
        auto* pick = dynamic_cast<suite::components::CodePickList*>(d);
        if (!pick)
            return int(QDialog::Rejected);
        pick->choose(0);
        return pick->result();
    };
    screen.cmdAcctNum_Click();
    EXPECT_TRUE(screen.txtAcctNum->text().startsWith(QStringLiteral("H0")));
    // The grid takes the focus, and the Tab after the pick moves it on.
    EXPECT_EQ(QApplication::focusWidget(), screen.cmdSave);
}

INSTANTIATE_TEST_SUITE_P(SQLite, EmployeesCharging, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);
