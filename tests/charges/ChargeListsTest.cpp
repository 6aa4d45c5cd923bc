/*
 * Tests what is read back after charges are posted: reprints, earlier confinements, small lookup
 * procedures, the hospital bill with its CDF figures, and the reprint form. Most tests post a slip
 * through postChargeSlip or insert billing rows directly, then call one procedure and compare its
 * rows or amounts. The demo hospital already holds rows of its own, so the checks use lower
 * bounds, the slip's own number or a separate patient. The form tests load a form directly or
 * drive it through queued modal handlers.
 */
#include "ChargesFixture.h"

#include "core/ChargeComponents.h"
#include "charges/ChargePosting.h"
#include "charges/ChargesProcedures.h"
#include "charges/ChargesQueries.h"
#include "charges/frmPreviousConfinementCharges.h"
#include "charges/frmReprint.h"
#include "charges/modCDF.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "suite/db/DbError.h"
#include "support/ProvideReport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace charges;

class ChargeListsTest : public ChargesFixture {
protected:
    // Posts a slip of DI lines, one unit each, priced at ten times the line number: post(3)
    // charges DI001 at 10.00, DI002 at 20.00 and DI003 at 30.00. The amount and the price are
    // equal because the quantity is 1. The item code is built with a single digit after DI00, so
    // keep lines at 9 or below.
    QString post(int lines)
    {
        SlipHeader h;
        h.idNum = idNum;
        h.hospNum = hospNum;
        h.room = room;
        h.patientType = QStringLiteral("I");
        h.trayCode = QStringLiteral("1");
        QList<SlipLine> list;
        for (int i = 1; i <= lines; ++i)
            list.append({i, QStringLiteral("DI"), QStringLiteral("DI00%1").arg(i), Quantity::whole(1), Money::fromCents(i * 1000), {},
                         Money::fromCents(i * 1000)});
        return postChargeSlip(c(), drugComponent(), audit(), h, list);
    }
    // Counts the slip's rows in the report table, whichever user prepared them.
    int reportRows(const QString& slip)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM REPORTS..tbChargeSlip WHERE RefNum = ?"), {slip});
    }
};

TEST_P(ChargeListsTest, ReprintingASlipTwiceNeverDoublesItsLines)
{
    // Three prints of a three-line slip would leave 9 rows if each print added its own. The middle
    // one comes from another user, so the rows must be kept per slip and not per user.
    const QString slip = post(3);
    for (const QString& who : {employee, QStringLiteral("OTHER01"), employee})
        station::spDiet_ChargesbySlip(c(), slip, who);
    EXPECT_EQ(reportRows(slip), 3);
    const auto lines = station::spDiet_ChargesbyPatient(c(), idNum);
    // A lower bound, since the patient may have other charges than this slip.
    EXPECT_GE(lines.recordCount(), 3);
    EXPECT_EQ(lines.columnNames().mid(0, 7),
              (QStringList{QStringLiteral("RefNum"), QStringLiteral("TransDate"), QStringLiteral("ItemID"), QStringLiteral("Description"),
                           QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("UserID")}));
}

TEST_P(ChargeListsTest, TwoWorkstationsReprintingOneSlipAtOnceLeaveItPrintedOnce)
{
    if (GetParam() != suite::db::Backend::PostgreSQL)
        GTEST_SKIP() << "a SQLite file takes one writer at a time";
    const QString slip = post(3);
    auto other = suite::db::Connection::open(db->target());
    // Both connections are driven from this one thread, so without a timeout the second print
    // would wait for a commit that the thread could never reach. After 300 ms the wait turns into
    // a DbError instead.
    other->execute(QStringLiteral("SET lock_timeout = '300ms'"));
    // The first workstation's print is prepared but not yet committed; the
    // second must wait for it rather than add its own lines beside it.
    c().beginTransaction();
    prepareReprint(c(), slip, employee);
    bool waited = false;
    try {
        prepareReprint(*other, slip, QStringLiteral("OTHER01"));
    } catch (const suite::db::DbError&) {
        // The error stands for the wait: had the second print gone straight through, waited would
        // stay false.
        waited = true;
    }
    c().commit();
    EXPECT_TRUE(waited);
    EXPECT_EQ(reportRows(slip), 3);
    // With the lock released the second workstation prints on the same connection, and the slip
    // still has its 3 rows and not 6.
    prepareReprint(*other, slip, QStringLiteral("OTHER01"));
    EXPECT_EQ(reportRows(slip), 3);
}

TEST_P(ChargeListsTest, EarlierConfinementsAreFoundByTheVisitsOwnHospitalNumber)
{
    post(2);
    const auto rs = station::spDiet_PreviousConfinementCharges(c(), hospNum);
    EXPECT_GE(rs.recordCount(), 2);
    EXPECT_EQ(rs.columnNames().first(), QStringLiteral("ID Number"));
    // An empty hospital number must match nobody rather than list everyone's charges.
    EXPECT_TRUE(station::spDiet_PreviousConfinementCharges(c(), QString()).isEmpty());

    const auto visit = c().query(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tboutpatient ORDER BY IdNum LIMIT 1"));
    // The form is given only the visit number and the name. The hospital number has to come from
    // its own lookup in Form_Load, while the name is shown as passed, apostrophe included.
    frmPreviousConfinementCharges form({.AdmNum = visit.text(QStringLiteral("IdNum")), .PatientName = QStringLiteral("O'NEIL, ROSA")});
    form.Form_Load();
    EXPECT_EQ(form.txtHospNum->text(), visit.text(QStringLiteral("HospNum")));
    EXPECT_EQ(form.txtPatientName->text(), QStringLiteral("O'NEIL, ROSA"));
}

TEST_P(ChargeListsTest, SmallProceduresAnswerOnBothBackends)
{
    // Asked before and after the insert, so the single row found later can only be the one added
    // here.
    EXPECT_TRUE(laboratory::Lab_CheckClearance(c(), idNum, QStringLiteral("DT")).isEmpty());
    c().execute(QStringLiteral("INSERT INTO STATION..tbDepartmentClearance (IdNum, DeptCode, ClearDate) VALUES (?, 'DT', ?)"),
                {idNum, QDateTime(today, QTime(8, 0))});
    EXPECT_EQ(laboratory::Lab_CheckClearance(c(), idNum, QStringLiteral("DT")).recordCount(), 1);
    EXPECT_EQ(station::sp_Diet_CheckIfHMO(c(), idNum).text(QStringLiteral("Class")), QStringLiteral("P"));

    // A stocked item posted today is found with its time.
    const station::StockedItemOf pharmacyItem{.idNum = idNum, .itemId = QStringLiteral("PH0001"), .locationId = QStringLiteral("20")};
    EXPECT_TRUE(station::Nurse_CheckExam_Posted(c(), pharmacyItem).isEmpty());
    SlipHeader h;
    h.idNum = idNum;
    h.hospNum = hospNum;
    h.room = room;
    h.patientType = QStringLiteral("I");
    postChargeSlip(c(), drugComponent(), audit(), h,
                   {{1, QStringLiteral("PH"), QStringLiteral("PH0001"), Quantity::whole(1), Money::fromCents(78000), QStringLiteral("20"),
                     Money::fromCents(78000)}});
    const auto posted = station::Nurse_CheckExam_Posted(c(), pharmacyItem);
    ASSERT_EQ(posted.recordCount(), 1);
    // A literal time can only match if the posting time comes from the fixture and not from the
    // wall clock.
    EXPECT_EQ(posted.text(QStringLiteral("ProcessDate")), QStringLiteral("09:15 AM"));

    const auto list = station::sp_Diet_LoadPostedCharges(c(), {.hospNum = hospNum, .idNum = idNum, .department = QStringLiteral("DT")});
    // Columns 5 and 9 are read by position below, so at least ten must exist. The charge just
    // posted is expected as the last row.
    ASSERT_GE(list.fieldCount(), 10);
    const int last = list.recordCount() - 1;
    EXPECT_EQ(list.textAt(last, QStringLiteral("Dept.")), QStringLiteral("PH"));
    EXPECT_EQ(list.valueAt(last, 5).toString(), QStringLiteral("780.00"));
    EXPECT_EQ(list.valueAt(last, 9).toString(), QStringLiteral("20"));

    c().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFUtilized (hospnum, Amount) VALUES (?, 100.10)"), {hospNum});
    c().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFUtilized (hospnum, Amount) VALUES (?, 0.20)"), {hospNum});
    // The two rows add up to 100.30, or 10030 cents. The query adds what the demo already holds
    // for this patient; its limit of 1000 keeps the two new rows from being counted twice.
    EXPECT_EQ(billing::sp_Pars_Get_UtilizedCDF(c(), hospNum).text(QStringLiteral("Amount")),
              Money::fromCents(10030 + Money::fromVariant(c().query(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING..tbParsCDFUtilized "
                                                                                      "WHERE hospnum = ? AND Amount > 1000"), {hospNum})
                                                              .valueAt(0, 0)).cents())
                  .toString());
}

TEST_P(ChargeListsTest, HospitalBillAndCdfSummary)
{
    // A patient of its own, so the demo's billing rows stay out of it.
    const QString adm = QStringLiteral("990001"), hosp = QStringLiteral("H990001");
    // Adds one billing row for the separate patient. The four texts decide whether the row counts
    // as a charge, as a credit or not at all.
    auto bill = [&](const char* code, const char* item, const char* drcr, const char* lgrp, double amount) {
        c().execute(QStringLiteral("INSERT INTO BILLING..tbBillingTransaction (IdNum, HospNum, RevenueID, ItemID, Amount, DrCr, LGRP) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {adm, hosp, QString::fromLatin1(code), QString::fromLatin1(item), amount, QString::fromLatin1(drcr),
                     QString::fromLatin1(lgrp)});
    };
    bill(" rm ", "RM1", "", "", 1500);   // a charge, in any case or padding
    bill("MD", "MD1", "", "", 500);      // a charge
    bill("PY", "PY1", "", "", -300);     // a credit
    bill("SS", "SS2", "", "", -100);     // a social-service credit
    bill("SS", "SS9", "", "", -999);     // counts nowhere
    bill("QQ", "X", "P", "", 50);        // other code, DrCr P: a charge
    bill("QQ", "X", "", "D", -25);       // other code, LGRP D: a credit
    bill("QQ", "SS1", "P", "", -10);     // other code, SS item: a credit
    bill("CP", "CP1", "", "", -200);     // CDF used: a credit and the opening utilized amount
    EXPECT_FALSE(modCDF::Check_CDF(adm, hosp)) << "no CDF transaction";
    // A reference to the module's own figures, so each later Check_CDF call shows through it
    // without fetching them again.
    const CdfAmounts& a = modCDF::lastAmounts();
    // Charges are 1500 + 500 + 50 = 2050 and credits 300 + 100 + 25 + 10 + 200 = 635. The SS9 row
    // of -999 is in neither sum. The figures are filled in although Check_CDF answered false.
    EXPECT_EQ(a.HospBill.toString(), QStringLiteral("1415.00")); // 2050 - |-635|
    EXPECT_EQ(a.PaidCDF.toString(), QStringLiteral("-200.00"));

    c().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (hospnum, Amount) VALUES (?, 0.10)"), {hosp});
    c().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (hospnum, Amount) VALUES (?, 0.20)"), {hosp});
    c().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFUtilized (hospnum, IdNum, Amount) VALUES (?, ?, 300)"), {hosp, adm});
    EXPECT_TRUE(modCDF::Check_CDF(adm, hosp));
    // The opening amount of -200 from the CP row and the 300 used give -500, not +100.
    EXPECT_EQ(a.PaidCDF.toString(), QStringLiteral("-500.00")); // moved away from zero
    // The CDF total of 0.30 less -500.00 gives 500.30, and the bill of 1415.00 less that balance
    // leaves 914.70.
    EXPECT_EQ(a.CDFBalance.toString(), QStringLiteral("500.30"));
    EXPECT_EQ(a.NetHospBill.toString(), QStringLiteral("914.70"));

    // A balance of exactly zero: 0.10 + 0.20 used up by 0.30.
    c().execute(QStringLiteral("DELETE FROM BILLING..tbBillingTransaction WHERE IdNum = ?"), {adm});
    c().execute(QStringLiteral("DELETE FROM BILLING..tbParsCDFUtilized WHERE hospnum = ?"), {hosp});
    c().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFUtilized (hospnum, IdNum, Amount) VALUES (?, ?, 0.30)"), {hosp, adm});
    EXPECT_FALSE(modCDF::Check_CDF(adm, hosp));
    // In binary floating point 0.1 + 0.2 - 0.3 is not quite zero, and Check_CDF would then report
    // a balance that is not there. Exact amounts make it zero and the answer false.
    EXPECT_TRUE(a.CDFBalance.isZero());
    EXPECT_EQ(a.PaidCDF.toString(), QStringLiteral("0.30"));

    // A failed read leaves no figures of the last patient behind.
    bill("RM", "RM1", "", "", 1500);
    // The earlier billing rows were deleted, so the row just added is the one that loses its
    // amount. Total and paid both stood at 0.30 before this call, which is what makes the zero
    // checks below meaningful.
    c().execute(QStringLiteral("UPDATE BILLING..tbBillingTransaction SET Amount = NULL WHERE IdNum = ?"), {adm});
    EXPECT_THROW(modCDF::Check_CDF(adm, hosp), suite::db::DbError);
    EXPECT_TRUE(a.TotalCDF.isZero());
    EXPECT_TRUE(a.PaidCDF.isZero());
}

INSTANTIATE_TEST_SUITE_P(Backends, ChargeListsTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

// Derived only to reuse post and reportRows under a suite name of its own. GoogleTest does not run
// the parent's tests again here, and the suite can be given its own choice of backends.
class ReprintFormTest : public ChargeListsTest {};

TEST_P(ReprintFormTest, ListsTheAdmissionsLinesAndReprintsTheSelectedSlip)
{
    ASSERT_TRUE(testing_support::provideReport(QStringLiteral("Chargeslip.RPT")));
    const QString slip = post(2);
    QStringList viewers;
    bool ran = false;
    // Runs while the reprint form is open. Each further handler is queued just before the click
    // that should open a viewer.
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* form = dynamic_cast<frmReprint*>(d);
        // EXPECT followed by a return, because the ASSERT macros return nothing and can't be used
        // in a lambda that returns int.
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_EQ(form->txtIDNum->text(), idNum);
        EXPECT_TRUE(form->cmdPrint->isEnabled());
        QTreeWidgetItem* mine = nullptr;
        for (int i = 0; i < form->lvwTable->topLevelItemCount(); ++i)
            if (form->lvwTable->topLevelItem(i)->text(0) == slip)
                mine = form->lvwTable->topLevelItem(i);
        EXPECT_NE(mine, nullptr);
        form->cmdPrint->click(); // nothing selected: nothing happens
        form->lvwTable->setCurrentItem(mine);
        dialogs.modalHandlers << [&](QDialog* viewer) { viewers << viewer->objectName(); return int(QDialog::Accepted); };
        form->cmdPrint->click();
        dialogs.modalHandlers << [&](QDialog* viewer) { viewers << viewer->objectName(); return int(QDialog::Accepted); };
        form->cmdPrint->click();
        ran = true;
        return int(QDialog::Accepted);
    };
    dietary::showForm(dietary::forms::frmReprint, {.IdNum = idNum});
    // Without this flag a form that never opened would skip every check inside the handler
    // unnoticed.
    EXPECT_TRUE(ran);
    EXPECT_EQ(viewers.size(), 2) << dialogs.lastText().toStdString();
    // Two prints of a two-line slip leave 2 rows, not 4.
    EXPECT_EQ(reportRows(slip), 2);

    // A visit number is looked up as an out-patient visit.
    const QString visit = c().query(QStringLiteral("SELECT MIN(IdNum) FROM PATIENT_DATA..tboutpatient WHERE DcrDate IS NULL")).valueAt(0, 0).toString();
    frmReprint form({.IdNum = visit});
    form.Form_Load();
    EXPECT_EQ(form.txtRoomID->text(), QStringLiteral("OPD"));
    EXPECT_EQ(form.txtIDNum->text(), visit);
    EXPECT_FALSE(form.cmdPrint->isEnabled()) << "a visit without lines has nothing to print";
}

INSTANTIATE_TEST_SUITE_P(SQLite, ReprintFormTest, ::testing::Values(testing_support::Backend::SQLite), testing_support::backendName);
