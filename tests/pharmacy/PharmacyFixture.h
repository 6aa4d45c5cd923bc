/*
 * Sets up one known patient in the demo hospital and the helpers that drive the request form for
 * the pharmacy tests. SetUp opens the database, signs in and creates the startup components, then
 * writes an admission and two stocked items straight to the tables by SQL. A test opens the form
 * with openForm, types through enter, and reads the grid back with row and current. Every helper
 * that touches data uses the fixture's one connection, so openDemo has to run first.
 */
#pragma once
// The pharmacy tests: the demo hospital on one backend, a signed-in
// dietitian, the suite components the request form uses, and an admission
// of our own with known items.
#include <gtest/gtest.h>

#include "core/Program.h"
#include "db/DemoHospital.h"
#include "pharmacy/frmPHEntry.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/Connection.h"
#include "support/DemoHospitalTest.h"
#include "support/ScriptedDialogs.h"
#include "support/StartupComponents.h"
#include "support/TestDatabase.h"
#include "support/SignIn.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

namespace pharmacy_test {

using suite::db::Backend;
using suite::db::Connection;
using suite::db::RecordSet;

// Fixed, so stored dates do not follow the machine's clock: the admission below falls on 8 March
// 2026 at 10:00.
inline const QDate kToday(2026, 3, 10);
inline const QDateTime kNow(kToday, QTime(10, 0));
inline const QString kAdm = QStringLiteral("990001");
inline const QString kHosp = QStringLiteral("H990001");

class PharmacyFixture : public testing_support::DemoHospitalTest {
protected:
    void SetUp() override
    {
        openDemo(kNow);
        signIn(QStringLiteral("DIET01"));
        auto c = db->connectionPtr();
        testing_support::createStartupComponents(c);

        addAdmission(kAdm, kHosp, QStringLiteral("DELA ROSA"), QStringLiteral("ANA"), QStringLiteral("D001"));
        addItem(QStringLiteral("12345"), QStringLiteral("PARACETAMOL 500MG TAB"), 12.5, 10);
        // Price 2 and stock 3 put the limit within easy reach: QID needs 4 and is refused, TID
        // needs 3 and passes. The quote, percent sign and underscore test that a name search takes
        // them literally.
        addItem(QStringLiteral("12346"), QStringLiteral("PARA'S 100% _SPECIAL"), 2, 3);
    }
    void addAdmission(const QString& idNum, const QString& hospNum, const QString& last, const QString& first,
                      const QString& doctor)
    {
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                      "VALUES (?, ?, ?, ?)"),
                       {hospNum, last, first, QStringLiteral("CRUZ")});
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, AttendingDrID) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {idNum, hospNum, kNow.addDays(-2), QStringLiteral("R-401"), doctor});
    }
    // The stock row goes to location 20, the one the session holds once the form is open. Zero
    // onHand still writes a row.
    void addItem(const QString& id, const QString& name, double price, double onHand, const QString& status = "A")
    {
        conn().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, SellingPrice, Status) "
                                      "VALUES (?, ?, ?, ?)"),
                       {id, name, price, status});
        conn().execute(QStringLiteral("INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand) VALUES (?, '20', ?)"),
                       {id, onHand});
    }
    int count(const QString& sql, const QVariantList& params = {})
    {
        return conn().query(sql, params).value(0).toInt();
    }
    int logbookRows(const QString& idNum = kAdm)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSELOGBOOK WHERE IDNUM = ?"), {idNum});
    }

    // The form opened for our admission, on its entry tab.
    frmPHEntry* openForm(const QString& idNum = kAdm)
    {
        frmPHEntry* form = frmPHEntry::open(idNum);
        // The form opens on its second tab, so entry tests must switch; a null form is passed on
        // for the caller to assert.
        if (form)
            form->SSTab1->setCurrentIndex(0);
        return form;
    }
    // Types into the editor over the current cell and presses Enter.
    static void enter(frmPHEntry* form, const QString& text)
    {
        // keyClicks adds to whatever the editor holds, so old text is cleared first. Real key
        // events are used because setText would bypass the editor's key handling.
        form->txtEntry->clear();
        QTest::keyClicks(form->txtEntry, text);
        QTest::keyClick(form->txtEntry, Qt::Key_Return);
    }
    static QStringList row(frmPHEntry* form, int r)
    {
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << form->cellText(r, c);
        return cells;
    }
    // The point holds (row, column), not (x, y): QPoint(0, 3) is the first row, fourth column.
    static QPoint current(frmPHEntry* form)
    {
        return {form->mshflexEntry->currentRow(), form->mshflexEntry->currentColumn()};
    }

    testing_support::ScriptedDialogs dialogs;
};

} // namespace pharmacy_test
