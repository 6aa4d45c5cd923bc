// The program as a process, with its dialogs answered: "cancel" cancels the
// sign-in, "close" signs in and closes the main window, anything else signs
// in as given by the environment and answers every message with its default.
// Its exit status is the program's.
#include "app/ProgramMain.h"
#include "app/frmDietary.h"
#include "db/DemoHospital.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dietary"));
    QApplication::setOrganizationName(QStringLiteral("dietary"));
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    testing_support::ScriptedDialogs dialogs;
    if (mode == QLatin1String("close")) {
        const auto account = dbsetup::demoAccounts().at(0);
        dialogs.modalHandlers << [account](QDialog* login) {
            login->findChild<QLineEdit*>(QStringLiteral("txtEmployeeCode"))->setText(account.employeeCode);
            login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(account.password);
            login->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            // Once the window is up, close it as the user would.
            QTimer::singleShot(300, [] {
                if (frmDietary* main = frmDietary::instance())
                    main->close();
            });
            return login->result();
        };
        // "Are you sure to close this program?" and whatever else asks: OK.
        for (int i = 0; i < 8; ++i)
            dialogs.messageAnswers << QMessageBox::Ok;
    }
    return dietary::runProgram();
}
