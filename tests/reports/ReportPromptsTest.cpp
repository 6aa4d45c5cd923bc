// The prompts that print or hand back a period: the range prompt and its
// built-in reports, the station prompt, the diet prompt.
#include "reports/ReportsFixture.h"

#include "core/Session.h"
#include "core/TypedDate.h"
#include "lookups/clsDietSearcher.h"
#include "reports/FrmStationSelect.h"
#include "reports/frmReportByDiet.h"
#include "reports/frmReportRange.h"
#include "reports/frmReportYear.h"
#include "suite/db/DbError.h"
#include "suite/db/ProcedureRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ReportPrompts : public ReportsFixture {
protected:
    // Shows the range prompt for `whatReport` and views a period across a
    // year's end.
    dietary::ReportRangeResult range(const QString& whatReport)
    {
        dialogs.modalHandlers << [](QDialog* d) {
            auto* f = qobject_cast<frmReportRange*>(d);
            f->show();
            f->dtpReportDate[0]->setDate(QDate(2026, 12, 28));
            f->dtpReportDate[1]->setDate(QDate(2027, 1, 2));
            f->cmdViewReport->click();
            return d->result();
        };
        return dietary::showForm(dietary::forms::frmReportRange, {.Caption = QStringLiteral("Period"), .WhatReport = whatReport});
    }
};

} // namespace

TEST_P(ReportPrompts, RangePromptPrintsOnlyTheSixBuiltInReportsAndAlwaysSetsThePeriod)
{
    struct Case {
        const char* code;
        const char* file; // "" prints nothing
    };
    const Case cases[] = {{"1", "MonthlyIncome_Inpatient.rpt"}, {"4", "rptDietCenusSummary.rpt"}, {"6", "IncomeReport_Summary.rpt"},
                          {"7", ""}, {" 1", ""}, {"", ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        printed.clear();
        const dietary::ReportRangeResult reply = range(QString::fromLatin1(k.code));
        // The period is handed back as chosen, whatever the report.
        EXPECT_EQ(reply.BeginDate, QStringLiteral("12/28/2026"));
        EXPECT_EQ(reply.EndDate, QStringLiteral("01/02/2027"));
        ASSERT_EQ(printed.size(), *k.file ? 1 : 0);
        if (*k.file)
            EXPECT_EQ(printed[0].file.toStdString(), k.file);
    }
    // A range command right after a built-in report prints only its own.
    printed.clear();
    range(QStringLiteral("2"));
    dialogs.modalHandlers << [](QDialog* d) {
        qobject_cast<frmReportRange*>(d)->cmdViewReport->click();
        return d->result();
    };
    runCommand(QStringLiteral("mnuBilledPatient"));
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[1].file, QStringLiteral("DailyBilledPatient.rpt"));
}

// Typed days that do not exist, and a period that starts after it ends, are
// refused with a message; the prompt stays open until a real period is viewed.
TEST_P(ReportPrompts, RangePromptRefusesImpossibleDaysAndAReversedPeriod)
{
    struct Step {
        const char* from;
        const char* to;
        QString message; // "" closes and prints
    };
    const QString reversed = dietary::reversedRangeMessage();
    const Step steps[] = {
        {"02302021", "03012021", dietary::notADateMessage(QStringLiteral("02/30/2021"))},
        {"02282021", "13012021", dietary::notADateMessage(QStringLiteral("13/01/2021"))},
        {"12192026", "12172026", reversed},
        {"0228", "03012021", dietary::notADateMessage(QStringLiteral("02/28/"))},
        {"02282021", "03012021", QString()},
    };
    QStringList said;
    QList<bool> openAfter;
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* f = qobject_cast<frmReportRange*>(d);
        f->show();
        for (const Step& s : steps) {
            for (int i = 0; i < 2; ++i) {
                f->dtpReportDate[i]->lineEdit()->clear();
                f->dtpReportDate[i]->lineEdit()->setCursorPosition(0);
                QTest::keyClicks(f->dtpReportDate[i]->lineEdit(), QString::fromLatin1(i == 0 ? s.from : s.to));
            }
            const int before = int(dialogs.messages.size());
            f->cmdViewReport->click();
            said << (dialogs.messages.size() > before ? dialogs.lastText() : QString());
            openAfter << f->isVisible();
        }
        return d->result();
    };
    runCommand(QStringLiteral("mnuDietCount"));
    ASSERT_EQ(said.size(), int(std::size(steps)));
    for (int i = 0; i < said.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(said[i], steps[i].message);
        EXPECT_EQ(openAfter[i], !steps[i].message.isEmpty());
    }
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].values, (QStringList{QStringLiteral("02/28/2021"), QStringLiteral("03/01/2021")}));
}

// The year and month prompt of the care-process reports: a month that does
// not exist is refused and the prompt stays; a typed year keeps the preset's
// month and day.
TEST_P(ReportPrompts, YearAndMonthPromptRefusesAMonthThatDoesNotExist)
{
    dietary::Session::pinClock(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    bool openAfterRefusal = false;
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* f = qobject_cast<frmReportYear*>(d);
        f->show();
        f->DTPicker1->lineEdit()->clear();
        QTest::keyClicks(f->DTPicker1->lineEdit(), QStringLiteral("132026"));
        f->cmdOk->click();
        openAfterRefusal = f->isVisible();
        f->DTPicker1->lineEdit()->clear();
        QTest::keyClicks(f->DTPicker1->lineEdit(), QStringLiteral("022026"));
        f->cmdOk->click();
        return d->result();
    };
    runCommand(QStringLiteral("mnuNCPMonthly"));
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.lastText(), dietary::notADateMessage(QStringLiteral("13/2026"), QStringLiteral("mm/yyyy")));
    dialogs.modalHandlers << [](QDialog* d) {
        auto* f = qobject_cast<frmReportYear*>(d);
        f->DTPicker1->lineEdit()->clear();
        QTest::keyClicks(f->DTPicker1->lineEdit(), QStringLiteral("2027"));
        f->cmdOk->click();
        return d->result();
    };
    runCommand(QStringLiteral("mnuJanJune"));
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].values.value(0), QStringLiteral("02/17/2026")); // February: the preset's day
    EXPECT_EQ(printed[1].values.value(0), QStringLiteral("12/17/2027"));
}

// Esc and the close box leave the prompt open: its caller would otherwise
// print with the period of an earlier showing.
TEST_P(ReportPrompts, RangePromptClosesOnlyThroughViewReport)
{
    bool openAfterEsc = false, openAfterCloseBox = false;
    QDate preset;
    dietary::session().dtServerDate = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* f = qobject_cast<frmReportRange*>(d);
        f->show();
        preset = f->dtpReportDate[0]->date();
        QTest::keyClick(f, Qt::Key_Escape);
        openAfterEsc = f->isVisible();
        f->close();
        openAfterCloseBox = f->isVisible();
        f->cmdViewReport->click();
        return d->result();
    };
    runCommand(QStringLiteral("mnuDietCount"));
    EXPECT_TRUE(openAfterEsc);
    EXPECT_TRUE(openAfterCloseBox);
    EXPECT_EQ(preset, today); // the server's date, asked afresh
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].values, (QStringList{today.toString("MM/dd/yyyy"), today.toString("MM/dd/yyyy")}));
}

// A station typed instead of picked prints for the station of that name; a
// name of no station is refused and nothing prints.
TEST_P(ReportPrompts, StationPromptResolvesATypedStationOrRefusesIt)
{
    const auto first = c().query("SELECT StationID, Station FROM BUILD_FILE..tbCoStation WHERE Status = 'A' ORDER BY ReportOrder");
    const QString id = first.textAt(1, "StationID"), name = first.textAt(1, "Station");
    struct Case {
        QString typed;
        QString printedStation; // "" refused
    };
    const Case cases[] = {{name.toLower() + "  ", id}, {QStringLiteral("NO SUCH WARD"), QString()}, {QString(), QString()}};
    dialogs.allowErrorBoxes = true; // the refusal carries the critical icon
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        printed.clear();
        dialogs.messages.clear();
        bool dietitianEnabled = true, stillOpen = false;
        dialogs.modalHandlers << [&](QDialog* d) {
            auto* f = qobject_cast<FrmStationSelect*>(d);
            f->show();
            dietitianEnabled = f->cboDietitian->isEnabled();
            f->cboStation->setCurrentIndex(0); // picked, then typed over
            f->cboStation->lineEdit()->selectAll();
            QTest::keyClicks(f->cboStation->lineEdit(), k.typed);
            if (k.typed.isEmpty())
                f->cboStation->setEditText(QString());
            f->cmdOK->click();
            stillOpen = f->isVisible();
            return d->result();
        };
        runCommand(QStringLiteral("mnuDietHistoryAllPatient"));
        EXPECT_FALSE(dietitianEnabled);
        if (k.printedStation.isEmpty()) {
            EXPECT_TRUE(printed.isEmpty());
            EXPECT_TRUE(stillOpen);
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please Enter Station ... "));
            EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Information"));
        } else {
            ASSERT_EQ(printed.size(), 1);
            EXPECT_EQ(printed[0].values.value(1), k.printedStation);
        }
    }
    // The meal distribution plays no part of the date.
    bool dateEnabled = true;
    dialogs.modalHandlers << [&](QDialog* d) {
        dateEnabled = qobject_cast<FrmStationSelect*>(d)->dtpReportDate->isEnabled();
        return int(QDialog::Rejected);
    };
    runCommand(QStringLiteral("mnuMealDistribution"));
    EXPECT_FALSE(dateEnabled);
}

// The diet prompt: a code typed over a looked-up diet clears its name and
// remark; an empty code is refused; each Ok prints the trimmed code.
TEST_P(ReportPrompts, DietPromptKeepsNameAndCodeTogether)
{
    const auto diet = c().query("SELECT DietID, Diet, Remark FROM BUILD_FILE..tbcoDiet WHERE Status = 'A' ORDER BY DietID");
    const QString code = diet.textAt(0, "DietID");
    dietary::session().dtServerDate = QDateTime(today, QTime(8, 0)); // as start-up leaves it
    dietary::objDietSearcher().Initialize_Classes();
    dietary::objDietSearcher().InitConnection(db->connectionPtr());
    QString nameAfterLookup, nameAfterTyping, remarkAfterTyping;
    bool searchFocused = false;
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* f = qobject_cast<frmReportByDiet*>(d);
        f->show();
        f->activateWindow();
        f->cmdOk->click(); // nothing typed
        searchFocused = f->cmdSearch->hasFocus() || QApplication::focusWidget() == f->cmdSearch || f->focusWidget() == f->cmdSearch;
        f->txtDietID->setText(code);
        f->cmdSearch->click();
        nameAfterLookup = f->txtDietName->text();
        f->cmdOk->click();
        QTest::keyClicks(f->txtDietID, QStringLiteral("X"));
        nameAfterTyping = f->txtDietName->text();
        remarkAfterTyping = f->txtDietRemarks->text();
        f->txtDietID->setText(QStringLiteral("  O'BRIEN DIET "));
        f->cmdOk->click();
        f->cmdCancel->click();
        return d->result();
    };
    runCommand(QStringLiteral("mnuRepDietReport"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please select diet type before proceed.."));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Message"));
    EXPECT_TRUE(searchFocused);
    EXPECT_EQ(nameAfterLookup, diet.textAt(0, "Diet"));
    EXPECT_TRUE(nameAfterTyping.isEmpty());
    EXPECT_TRUE(remarkAfterTyping.isEmpty());
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].values.value(2), code);
    EXPECT_EQ(printed[1].values.value(2), QStringLiteral("O'BRIEN DIET"));
}

// A database failure in the diet lookup shows the error box and leaves the
// prompt as it was, open for the next try.
TEST_P(ReportPrompts, DietPromptLookupFailureShowsTheErrorBoxAndStaysOpen)
{
    dialogs.allowErrorBoxes = true;
    dietary::objDietSearcher().Initialize_Classes();
    dietary::objDietSearcher().InitConnection(db->connectionPtr());
    // The database fails while the diet is looked up the first time.
    bool failing = false;
    suite::db::StatementCheck check([&](const QString&) {
        if (failing)
            throw suite::db::DbError(QStringLiteral("the server went away"));
    });
    QString nameAfterFailure, nameAfterRetry;
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* f = qobject_cast<frmReportByDiet*>(d);
        f->txtDietID->setText(QStringLiteral("REG"));
        failing = true;
        f->cmdSearch->click();
        failing = false;
        nameAfterFailure = f->txtDietName->text();
        f->cmdSearch->click();
        nameAfterRetry = f->txtDietName->text();
        f->cmdCancel->click();
        return d->result();
    };
    EXPECT_NO_THROW(runCommand(QStringLiteral("mnuRepDietReport")));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Application Error"));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("frmReportByDiet.cmdSearch_Click")));
    EXPECT_TRUE(nameAfterFailure.isEmpty());
    EXPECT_FALSE(nameAfterRetry.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportPrompts, ::testing::Values(testing_support::Backend::SQLite), testing_support::backendName);
