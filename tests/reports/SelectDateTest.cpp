// The one-date report prompt frmSelectDate: what it hands back, where its
// picker starts, the client extras, and the new-admission report of the
// patient list that asks it for the day.
#include "core/FormRegistry.h"
#include "support/ProvideReport.h"
#include "core/CoreFixture.h"

#include "app/frmDietary.h"
#include "core/modGlobals.h"
#include "patients/frmList.h"
#include "reports/ReportsArea.h"
#include "reports/frmSelectDate.h"
#include "suite/report/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

using suite::db::Connection;

namespace {

const QString kSelectDate = dietary::forms::frmSelectDate.name;

class SelectDate : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        dietary::unregisterForm(kSelectDate);
    }
    void TearDown() override
    {
        registerReportsArea(); // as the program has it
        CoreFixture::TearDown();
    }

    // Shows the prompt through the main window's registry; `act` plays the
    // user on the shown prompt.
    dietary::SelectDateResult prompt(frmDietary& main, const dietary::SelectDateInput& input, std::function<void(frmSelectDate&)> act)
    {
        dialogs.modalHandlers << [act](QDialog* d) {
            auto* form = qobject_cast<frmSelectDate*>(d);
            EXPECT_NE(form, nullptr);
            if (!form)
                return int(QDialog::Rejected);
            form->show();
            act(*form);
            return form->result();
        };
        return dietary::showForm(dietary::forms::frmSelectDate, input);
    }
    static dietary::SelectDateInput titled(const QString& title) { return {.ReportTitle = title}; }
};

TEST_P(SelectDate, ViewReportHandsBackThePickedDayAndEveryOtherWayOutNothing)
{
    signIn();
    frmDietary main;
    registerReportsArea();
    const QDate picked(2027, 2, 5);
    struct Case {
        const char* way;
        std::function<void(frmSelectDate&)> leave;
        QString selected;
        int result;
    };
    const Case cases[] = {
        {"View Report", [](frmSelectDate& f) { f.cmdViewReport->click(); }, QStringLiteral("02/05/2027"), QDialog::Accepted},
        {"Cancel", [](frmSelectDate& f) { f.cmdCancel->click(); }, QString(), QDialog::Rejected},
        {"Esc", [](frmSelectDate& f) { QTest::keyClick(&f, Qt::Key_Escape); }, QString(), QDialog::Rejected},
        {"close box", [](frmSelectDate& f) { f.close(); }, QString(), QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        int result = -1;
        QString whileOpen = QStringLiteral("unset");
        const dietary::SelectDateResult reply = prompt(main, titled(QStringLiteral("List of New Admission")), [&](frmSelectDate& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("List of New Admission"));
            EXPECT_TRUE(f.dtpReportDate->calendarButton()->isVisibleTo(&f)); // a calendar to pick from
            whileOpen = f.SelectedDate;
            f.dtpReportDate->setDate(picked);
            c.leave(f);
            EXPECT_FALSE(f.isVisible());
            result = f.result();
        });
        EXPECT_EQ(whileOpen, QString());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(reply.SelectedDate, c.selected);
    }
    EXPECT_EQ(dialogs.modalNames, QStringList(std::size(cases), kSelectDate));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(SelectDate, PickerStartsAtTheServerDateReadAtEachShowing)
{
    signIn();
    frmDietary main;
    registerReportsArea();
    dietary::session().dtServerDate = QDateTime(QDate(2001, 1, 1), QTime(8, 0)); // stale
    for (const QDate& serverDay : {today, QDate(2027, 1, 2)}) {
        SCOPED_TRACE(serverDay.toString(Qt::ISODate).toStdString());
        dietary::Session::pinClock(QDateTime(serverDay, QTime(23, 50)));
        QDate shown;
        const dietary::SelectDateResult reply = prompt(main, titled(QStringLiteral("Daily")), [&](frmSelectDate& f) {
            shown = f.dtpReportDate->date();
            f.cmdViewReport->click();
        });
        EXPECT_EQ(shown, serverDay);
        EXPECT_EQ(dietary::session().dtServerDate.date(), serverDay);
        EXPECT_EQ(reply.SelectedDate, serverDay.toString(QStringLiteral("MM/dd/yyyy")));
    }
}

// A day typed that does not exist is refused and the prompt stays open; it is
// never read as another day.
TEST_P(SelectDate, ATypedDayThatDoesNotExistIsRefused)
{
    signIn();
    frmDietary main;
    registerReportsArea();
    bool openAfterRefusal = false;
    const dietary::SelectDateResult reply = prompt(main, titled(QStringLiteral("Breakfast Meal Census")), [&](frmSelectDate& f) {
        f.dtpReportDate->lineEdit()->clear();
        QTest::keyClicks(f.dtpReportDate->lineEdit(), QStringLiteral("02302021"));
        f.cmdViewReport->click();
        openAfterRefusal = f.isVisible() && f.SelectedDate.isEmpty();
        f.dtpReportDate->lineEdit()->clear();
        QTest::keyClicks(f.dtpReportDate->lineEdit(), QStringLiteral("02282021"));
        f.cmdViewReport->click();
    });
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("\"02/30/2021\" is not a date. Please type the date as mm/dd/yyyy."));
    EXPECT_EQ(reply.SelectedDate, QStringLiteral("02/28/2021"));
}

// One showing after another on the one shared prompt: the area of client
// Z4VQ, the card box of the enteral-feeding title, and what a showing leaves
// for the next.
TEST_P(SelectDate, AreaOfClientZ4VQAndCardOfTheEnteralFeedingTitle)
{
    signIn();
    frmDietary main;
    registerReportsArea();
    const QString enteral = QStringLiteral("Enteral Feeding Report");
    enum Button { View, ViewThenCancel, Cancel };
    struct Step {
        const char* what;
        QString client;
        std::optional<QString> title; // none: the caller sets no title
        int area;                     // item of cmbStationArea, -1 none
        bool clickCard;
        Button button;
        // expected
        bool areaShown, cardShown, refused, dated;
        QString stationArea;
        bool printCard;
    };
    const Step steps[] = {
        {"Z4VQ picks Annex", "Z4VQ", QStringLiteral("Breakfast"), 1, false, View, true, false, false, true, "A", false},
        {"Z4VQ without an area is refused", "Z4VQ", QStringLiteral("Lunch"), -1, false, ViewThenCancel, true, false, true, false, "", false},
        {"Z4VQ picks Main", "Z4VQ", QStringLiteral("Lunch"), 0, false, View, true, false, false, true, "M", false},
        {"another client is not asked", "KVX", QStringLiteral("Lunch"), -1, false, View, false, false, false, true, "M", false},
        {"the code is compared exactly", "z4vq", QStringLiteral("Lunch"), -1, false, View, false, false, false, true, "M", false},
        {"a cancelled area is not kept", "Z4VQ", QStringLiteral("Lunch"), 1, false, Cancel, true, false, false, false, "M", false},
        {"the card under its title", "", enteral, -1, true, View, false, true, false, true, "M", true},
        {"a title differing in one letter", "", QStringLiteral("Enteral feeding Report"), -1, false, View, false, false, false, true, "M", false},
        {"a click on the card stays after Cancel", "", enteral, -1, true, Cancel, false, true, false, false, "M", true},
        {"no title given keeps the last, box unticked", "", std::nullopt, -1, false, View, false, true, false, true, "M", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        dietary::session().strClientCode = s.client;
        dialogs.messages.clear();
        bool areaShown = false, cardShown = false, cardTickedAtLoad = true, openAfterView = false;
        QString caption;
        const dietary::SelectDateResult reply = prompt(main, s.title ? titled(*s.title) : dietary::SelectDateInput{}, [&](frmSelectDate& f) {
            caption = f.windowTitle();
            areaShown = f.cmbStationArea->isVisible();
            EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblStationArea"))->isVisible(), areaShown);
            cardShown = f.chkPrintCard->isVisible();
            cardTickedAtLoad = f.chkPrintCard->isChecked();
            f.cmbStationArea->setCurrentIndex(s.area);
            if (s.clickCard)
                f.chkPrintCard->click();
            if (s.button != Cancel) {
                f.cmdViewReport->click();
                openAfterView = f.isVisible();
            }
            if (s.button != View)
                f.cmdCancel->click();
        });
        EXPECT_EQ(caption, s.title.value_or(enteral));
        EXPECT_EQ(areaShown, s.areaShown);
        EXPECT_EQ(cardShown, s.cardShown);
        EXPECT_FALSE(cardTickedAtLoad);
        EXPECT_EQ(openAfterView, s.refused);
        if (s.refused) {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Please select Area!"));
            EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
            EXPECT_EQ(dialogs.messages[0].title, suite::ui::programTitle()); // no title of its own
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty());
        }
        EXPECT_EQ(reply.SelectedDate.isEmpty(), !s.dated);
        EXPECT_EQ(reply.StationArea, s.stationArea);
        EXPECT_EQ(reply.PrintCard, s.printCard);
    }
}

// The patient list's number of new admissions, on a main window that went
// through start-up.
class SelectDateFromPatientList : public SelectDate {
protected:
    void SetUp() override
    {
        SelectDate::SetUp();
        registerReportsArea(); // as the program has it
        qputenv("DIETARY_DATABASE", db->target().toUtf8());
        // The report file lives beside the program.
        ASSERT_TRUE(testing_support::provideReport(QStringLiteral("rptadmit.rpt")));
    }
};

TEST_P(SelectDateFromPatientList, NewAdmissionListPrintsForThePickedDayAndNotWhenCancelled)
{
    const auto account = dbsetup::demoAccounts().at(0);
    frmDietary window;
    dialogs.modalHandlers << answerLogin(account.employeeCode, account.password);
    ASSERT_TRUE(window.Form_Load());
    ASSERT_TRUE(dietary::isFormRegistered(kSelectDate));
    frmList* list = window.patientList();
    ASSERT_NE(list, nullptr);
    const auto hospital = c().query(QStringLiteral("SELECT Company, Address1 FROM PATIENT_DATA..tbHospitalInfo"));
    dialogs.modalNames.clear();
    dialogs.messages.clear();

    const QDate day = today.addDays(-3);
    QString promptCaption, viewerCaption;
    QVariantList parameters;
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* f = static_cast<frmSelectDate*>(d);
        promptCaption = f->windowTitle();
        f->dtpReportDate->setDate(day);
        f->cmdViewReport->click();
        return f->result();
    };
    dialogs.modalHandlers << [&](QDialog* viewer) {
        viewerCaption = viewer->windowTitle();
        if (modGlobals::objReport)
            for (int i = 0; i < modGlobals::objReport->parameterCount(); ++i)
                parameters << modGlobals::objReport->parameterValue(i);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(list->lblTotalAdmission, Qt::LeftButton);
    EXPECT_EQ(dialogs.modalNames, (QStringList{kSelectDate, QStringLiteral("frmReportViewer")}));
    EXPECT_EQ(promptCaption, QStringLiteral("List of New Admission"));
    EXPECT_EQ(viewerCaption, QStringLiteral("List of New Admission"));
    ASSERT_EQ(parameters.size(), 3);
    EXPECT_EQ(parameters[0].toString(), hospital.text(QStringLiteral("Company")));
    EXPECT_EQ(parameters[1].toString(), hospital.text(QStringLiteral("Address1")));
    EXPECT_EQ(parameters[2].toDate(), day);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastText().toStdString();

    // Cancelled: the prompt only.
    dialogs.modalHandlers << [](QDialog* d) {
        static_cast<frmSelectDate*>(d)->cmdCancel->click();
        return d->result();
    };
    QTest::mouseClick(list->lblTotalAdmission, Qt::LeftButton);
    EXPECT_EQ(dialogs.modalNames, (QStringList{kSelectDate, QStringLiteral("frmReportViewer"), kSelectDate}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// What is under test is the window, not the backend: SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, SelectDate, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);
// What is under test is the window, not the backend: SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, SelectDateFromPatientList, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);

} // namespace
