// The diet area's stored procedures and saves, on every backend.
#include "DietFixture.h"
#include "support/ProvideReport.h"

#include "core/AppErrors.h"
#include "core/procedures/CoreProcedures.h"
#include "diet/procedures/DietProcedures.h"
#include "diet/DietQueries.h"
#include "suite/report/Report.h"

#include <QDir>
#include <QFileInfo>

using namespace diet_test;
namespace q = diet::queries;

// Runs the diet area's procedures, queries and saves against a real database, once per backend
// from testBackends(). A test adds its own admissions and requests through the fixture, calls one
// entry point, then reads the result back by plain SQL, by a second query or procedure, or from
// the audit lines. Tests that compare the whole inbox empty tbDietCommunication first, because
// that table is shared by all patients and other rows would shift the counts. Expected times are
// kNow, and expected audit users come from the session's audit data. Patient numbers are distinct
// within a test, so one case's rows cannot satisfy another's checks.
class DietProcedures : public DietFixture {};

TEST_P(DietProcedures, DietUpdateCreatesAMissingRowAndAddsAHistoryOrder)
{
    // The last argument leaves the admission without a tbpatient2 row, so the update below must
    // insert one; an UPDATE alone would touch nothing and fail the row count.
    addConfined(QStringLiteral("900001"), QStringLiteral("H900001"), QStringLiteral("NOROW"), false);
    // Apostrophes, LIKE wildcards and non-ASCII letters come back as typed;
    // a remark longer than its column is cut alike on both backends.
    const QString remark = QStringLiteral("O'Brien 100% low_salt, piña ") + QString(300, QLatin1Char('x'));
    // The remark is 28 typed characters plus 300 x's, 328 in all. The stored value must be its
    // first 255, that is the 28 typed ones and 227 x's, with no error about the length.
    station::sp_Diet_PatientDietUpdate(conn(), {.idNum = QStringLiteral("900001"),
                                                .dietId = QStringLiteral("LS"),
                                                .remark = remark,
                                                .employeeCode = QStringLiteral("DIET01")});
    const RecordSet row = conn().query(QStringLiteral("SELECT DietID, DietRemarks FROM PATIENT_DATA..tbpatient2 WHERE IDNum = ?"),
                                       {QStringLiteral("900001")});
    // Asserted, not just expected, because the reads after it need a row to read from.
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(QStringLiteral("DietID")), QStringLiteral("LS"));
    EXPECT_EQ(row.text(QStringLiteral("DietRemarks")), remark.left(255));

    // The same call must also have added one history order. The first column is read by position
    // and must hold the pinned time, not the database server's own clock.
    const RecordSet history = station::sp_Diet_LoadHistory(conn(), QStringLiteral("900001"));
    ASSERT_EQ(history.recordCount(), 1);
    EXPECT_EQ(history.value(0).toDateTime(), kNow);
    // Only the leading code and its blank are checked, so the wording after the code is free to
    // differ.
    EXPECT_TRUE(history.text(QStringLiteral("Diet")).startsWith(QStringLiteral("LS ")));
    // This list is looked up by hospital number, while the one above goes by admission number; the
    // new order has to be found both ways. The update was given no room, so a filled RoomID shows
    // that the room was looked up along the way.
    const RecordSet all = station::spDiet_PatientDietHistory(conn(), QStringLiteral("H900001"));
    ASSERT_EQ(all.recordCount(), 1);
    EXPECT_FALSE(all.text(QStringLiteral("RoomID")).isEmpty());
    EXPECT_EQ(all.text(QStringLiteral("IdNum")), QStringLiteral("900001"));
}

// A remark at the column's limit is cut between whole characters: an emoji
// or a letter with its accent is kept whole or left out whole, alike on both
// backends; a NUL or escape code pasted in never reaches the column.
TEST_P(DietProcedures, ARemarkIsCutOnWholeCharactersAndStoredWithoutControlCodes)
{
    // This character takes two UTF-16 units in a QString but is one code point, which is what sets
    // the first two cases below apart from a plain left(255).
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    struct Case {
        QString typed;
        QString stored;
    };
    // The limit counts code points. 254 x's and the emoji make 255, so the emoji stays although
    // the QString is 256 units long; after 255 x's there is no room for it. An e with a combining
    // accent is two code points, so after 254 x's it would end at 256 and both go, leaving 254.
    // 255 omegas stay whole though they need 510 bytes in UTF-8. In the last case the NUL and the
    // escape go, while the tab and the printable "[1m" stay.
    const QList<Case> cases{
        {QString(254, QLatin1Char('x')) + emoji + QStringLiteral("zz"), QString(254, QLatin1Char('x')) + emoji},
        {QString(255, QLatin1Char('x')) + emoji, QString(255, QLatin1Char('x'))},
        {QString(254, QLatin1Char('x')) + QStringLiteral("e\u0301"), QString(254, QLatin1Char('x'))},
        {QString(255, QChar(0x03A9)) + QStringLiteral("Z"), QString(255, QChar(0x03A9))},
        {QStringLiteral("NO\u0000 SALT\u001b[1m\tAFTER 6PM"), QStringLiteral("NO SALT[1m\tAFTER 6PM")},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Taken before n is raised, so trace 0 belongs to patient 920001, trace 1 to 920002 and so
        // on.
        SCOPED_TRACE(n);
        const QString idNum = QStringLiteral("92000%1").arg(++n);
        addConfined(idNum, QStringLiteral("H") + idNum, QStringLiteral("CUT"), false);
        station::sp_Diet_PatientDietUpdate(conn(), {.idNum = idNum,
                                                    .dietId = QStringLiteral("LS"),
                                                    .remark = c.typed,
                                                    .employeeCode = QStringLiteral("DIET01")});
        // One update writes the remark to the patient's row and to the history; both must hold the
        // same cut, or the history would show another text than the current diet.
        for (const char* table : {"PATIENT_DATA..tbpatient2", "STATION..tbDietHistory"})
            EXPECT_EQ(conn().query(QStringLiteral("SELECT DietRemarks FROM %1 WHERE IDNum = ?").arg(QLatin1String(table)), {idNum})
                          .text(QStringLiteral("DietRemarks")),
                      c.stored)
                << table;
    }
}

TEST_P(DietProcedures, DietUpdateSaveWritesDietFlagsAndTheChangeTestsAuditText)
{
    // The audit wording depends on the change. With nothing stored before, or with nothing
    // changed, the line says "Entered" and names both diet and remark. Otherwise it says "Updated"
    // and names only what differs: REG to LS with both remarks empty gives the diet part alone, NO
    // ICE to empty gives the remark part alone, and when both differ the diet comes first. An
    // empty remark is written as "None".
    struct Case {
        const char* storedDiet;
        const char* storedRemark;
        const char* newDiet;
        const char* newRemark;
        const char* audit;
    };
    // Stored values as tbpatient2 holds them; the new diet is "(newDiet) NEW NAME".
    const QList<Case> cases{
        {"", "", "LS", "", "Entered:  Diet to (LS) NEW NAME and Remarks to None"},
        {"LS", "NO ICE", "LS", "NO ICE", "Entered:  Diet to (LS) NEW NAME and Remarks to NO ICE"},
        {"REG", "", "LS", "", "Updated:  Diet from (REG) OLD DESC to (LS) NEW NAME"},
        {"LS", "NO ICE", "LS", "", "Updated:  DietRemarks from NO ICE to None"},
        {"REG", "NO ICE", "LS", "it's 5%", "Updated:  Diet from (REG) OLD DESC to (LS) NEW NAME:  DietRemarks from NO ICE to it's 5%"}};
    int n = 0;
    for (const Case& c : cases) {
        const QString idNum = QStringLiteral("91000%1").arg(++n);
        addConfined(idNum, QStringLiteral("H") + idNum, QStringLiteral("CASE"), true, QString::fromLatin1(c.storedDiet),
                    QString::fromUtf8(c.storedRemark));
        q::DietUpdate update;
        update.idNum = idNum;
        update.hospNum = QStringLiteral("H") + idNum;
        // In order: new code, new name, new remark, old remark, old description. The old code is
        // not passed in, so the "(REG)" in the audit line has to come from what the database
        // holds.
        update.diet = {QString::fromLatin1(c.newDiet), QStringLiteral("NEW NAME"), QString::fromUtf8(c.newRemark),
                       QString::fromUtf8(c.storedRemark), QStringLiteral("OLD DESC")};
        update.isDietCounseling = true;
        // n was raised above, so the flag alternates false, true, false, and both values are seen
        // to survive the save and the read back.
        update.isDoneCounseling = n % 2 == 0;
        q::saveDietUpdate(conn(), update, dietary::session().audit());
        // Comparing with a one-entry list checks the count as well as the text: a second audit
        // line for the patient would fail here. The line ends in one blank, which belongs to the
        // stored text.
        EXPECT_EQ(auditTexts(idNum), QStringList{QString::fromUtf8(c.audit) + QLatin1Char(' ')}) << idNum.toStdString();
        const diet::StoredDiet stored = q::storedDiet(conn(), idNum);
        EXPECT_EQ(stored.dietId, QString::fromLatin1(c.newDiet));
        EXPECT_TRUE(stored.isDietCounseling);
        EXPECT_EQ(stored.isDoneCounseling, n % 2 == 0);
    }
}

TEST_P(DietProcedures, OnePendingPredicateForTheInboxTheCountAndTheMealCards)
{
    // The inbox, the count and the report are not limited to one patient, so requests already in
    // the table would be counted too.
    conn().execute(QStringLiteral("DELETE FROM STATION..tbDietCommunication"));
    addConfined(QStringLiteral("920001"), QStringLiteral("H920001"), QStringLiteral("PEND"));
    // The first three values, NULL, empty and one blank, mean pending; Y and R mean processed. The
    // order matters, since the check below takes the first three entries as the expected inbox.
    const QVariantList statuses{kNull, QStringLiteral(""), QStringLiteral(" "), QStringLiteral("Y"), QStringLiteral("R")};
    QList<qint64> entries;
    for (const QVariant& status : statuses)
        entries << addRequest(QStringLiteral("920001"), QStringLiteral("H920001"), QStringLiteral("LSLF"), QStringLiteral("N"), status);
    // Makes sure the test data is what it claims: NULL never equals '', and the blank must not
    // have been stored or compared as an empty string. With a count of 2 the three pending forms
    // would no longer be distinct.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCommunication WHERE Status = ''")), 1);

    const RecordSet inbox = q::pendingRequests(conn());
    QList<qint64> listed;
    for (int i = 0; i < inbox.recordCount(); ++i)
        listed << inbox.valueAt(i, QStringLiteral("EntryID")).toLongLong();
    // Compares the order too: the inbox must list the pending requests in the order they were
    // entered.
    EXPECT_EQ(listed, entries.mid(0, 3));
    EXPECT_EQ(station::spDiet_CountPendingDiet(conn()).value(QStringLiteral("RecCount")).toInt(), 3);

    // The report is filled on the same connection with its parameters set before the data is read.
    // Its three rows show that its selection treats the three pending forms as the inbox does.
    auto report = suite::report::Report::open(
        testing_support::sourceReportsFolder() + QStringLiteral("/PendingMealCard.rpt"));
    report->setParameterValue(0, QStringLiteral("HOSPITAL"));
    report->setParameterValue(1, QStringLiteral("ADDRESS"));
    report->readData(&conn());
    EXPECT_EQ(report->layoutData().recordCount(), 3);
}

TEST_P(DietProcedures, AnInboxRowWithoutItsOwnHospitalNumberTakesItsAdmissionsPatient)
{
    conn().execute(QStringLiteral("DELETE FROM STATION..tbDietCommunication"));
    addConfined(QStringLiteral("970001"), QStringLiteral("H970001"), QStringLiteral("SELF"));
    addConfined(QStringLiteral("970002"), QStringLiteral("H970002"), QStringLiteral("ADMITTED"));
    addConfined(QStringLiteral("970003"), QStringLiteral("H970003"), QStringLiteral("STAY"));
    // H970004 gets a master record but no admission, so its name can reach the inbox only through
    // the request's own hospital number.
    conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                  "VALUES ('H970004', 'OWN', 'ANA', 'B')"));
    struct Case {
        const char* idNum;
        QVariant hospNum; // the request's own
        QVariant patient, listedHospNum;
    };
    // NULL and an empty string both count as no number and fall back to the admission, hence the
    // two rows for 970002. The last request matches neither an admission nor a patient and must
    // still be listed, so an inner join to either table would lose it.
    const QList<Case> cases{
        {"970001", QStringLiteral("H970001"), QStringLiteral("SELF, ANA B"), QStringLiteral("H970001")},
        {"970002", kNull, QStringLiteral("ADMITTED, ANA B"), QStringLiteral("H970002")},
        {"970002", QStringLiteral(""), QStringLiteral("ADMITTED, ANA B"), QStringLiteral("H970002")},
        // Its own number wins over the admission's.
        {"970003", QStringLiteral("H970004"), QStringLiteral("OWN, ANA B"), QStringLiteral("H970004")},
        // No admission and no number: no patient.
        {"979999", kNull, kNull, kNull},
    };
    // The five requests share one TransDate, so the time alone cannot order them; the loop below
    // relies on the inbox returning them as inserted.
    for (const Case& c : cases)
        conn().execute(QStringLiteral("INSERT INTO STATION..tbDietCommunication (IdNum, HospNum, TransDate, DietID, Request, Nurse, "
                                      "ExtraMeal) VALUES (?, ?, ?, 'LSLF', 'LSLF DIET', 'NURSE A', 'N')"),
                       {QString::fromLatin1(c.idNum), c.hospNum, kNow.addSecs(-3600)});

    const RecordSet inbox = q::pendingRequests(conn());
    ASSERT_EQ(inbox.recordCount(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(inbox.textAt(i, QStringLiteral("IdNum")), QString::fromLatin1(cases[i].idNum)) << i;
        // Null is checked apart from the text, because a NULL and an empty string both read as
        // empty text and the comparison below could not tell them apart.
        EXPECT_EQ(inbox.valueAt(i, QStringLiteral("Patient")).isNull(), cases[i].patient.isNull()) << i;
        EXPECT_EQ(inbox.textAt(i, QStringLiteral("Patient")), cases[i].patient.toString()) << i;
        EXPECT_EQ(inbox.valueAt(i, QStringLiteral("HospNum")).isNull(), cases[i].listedHospNum.isNull()) << i;
        EXPECT_EQ(inbox.textAt(i, QStringLiteral("HospNum")), cases[i].listedHospNum.toString()) << i;
    }
}

TEST_P(DietProcedures, AcceptAllMarksAndAuditsOnlyRequestsWithoutAnExtraMeal)
{
    conn().execute(QStringLiteral("DELETE FROM STATION..tbDietCommunication"));
    addConfined(QStringLiteral("930001"), QStringLiteral("H930001"), QStringLiteral("PLAIN"));
    addConfined(QStringLiteral("930002"), QStringLiteral("H930002"), QStringLiteral("EXTRA"));
    const qint64 plain = addRequest(QStringLiteral("930001"), QStringLiteral("H930001"), QStringLiteral("LSLF"), QStringLiteral("N"));
    addRequest(QStringLiteral("930002"), QStringLiteral("H930002"), QStringLiteral("LSLF"), QStringLiteral("Y"));

    // Returns the rows it marked, so the caller knows which requests were taken. The one with an
    // extra meal must be missing from them, keep its pending status and get no audit line.
    const RecordSet marked = q::acceptAllRequests(conn(), dietary::session().audit());
    ASSERT_EQ(marked.recordCount(), 1);
    EXPECT_EQ(marked.valueAt(0, QStringLiteral("EntryID")).toLongLong(), plain);
    EXPECT_EQ(auditTexts(QStringLiteral("930001")),
              QStringList{QStringLiteral("Accepted(All) Changed of Diet, Patient:  PLAIN, ANA B with Diet: LOW SALT, LOW FAT DIET ")});
    EXPECT_EQ(auditLines(QStringLiteral("930002")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCommunication WHERE Status = 'Y' AND ProcessedBy = 'DIET01'")), 1);
    // The request left over is the one with the extra meal, still waiting to be accepted on its
    // own.
    EXPECT_EQ(q::pendingRequests(conn()).recordCount(), 1);
}

TEST_P(DietProcedures, OneRequestAcceptedOnceWithItsExtraMealSeenAcrossTheAdmission)
{
    addConfined(QStringLiteral("940001"), QStringLiteral("H940001"), QStringLiteral("TWO"));
    addRequest(QStringLiteral("940001"), QStringLiteral("H940001"), QStringLiteral("LSLF"), QStringLiteral("N"));
    addRequest(QStringLiteral("940001"), QStringLiteral("H940001"), QStringLiteral("REG"), QStringLiteral("Y"));
    // One result stands for both pending rows of the admission: the request text comes from the
    // first row, while the extra meal flag is true although only the second row has it.
    const auto request = q::loadRequest(conn(), QStringLiteral("940001"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->request, QStringLiteral("LSLF DIET"));
    EXPECT_TRUE(request->extraMeal);
    EXPECT_EQ(q::requestedDiets(conn(), QStringLiteral("940001")).recordCount(), 2);

    // Returns the number of requests marked, here both of the admission's, with two audit lines to
    // match.
    EXPECT_EQ(q::acceptRequest(conn(), QStringLiteral("940001"), QStringLiteral("H940001"), QStringLiteral("TWO, ANA B"),
                               {QStringLiteral("LOW SALT"), QStringLiteral("REGULAR")}, dietary::session().audit()),
              2);
    EXPECT_EQ(auditLines(QStringLiteral("940001")), 2);
    // Processed meanwhile elsewhere: nothing is marked and nothing audited.
    EXPECT_EQ(q::acceptRequest(conn(), QStringLiteral("940001"), QStringLiteral("H940001"), QStringLiteral("TWO, ANA B"),
                               {QStringLiteral("LOW SALT")}, dietary::session().audit()),
              0);
    // A revoke follows the same rule as the accept: with nothing pending it changes no row and
    // returns 0, so an accepted request cannot be turned back.
    EXPECT_EQ(q::revokeRequest(conn(), QStringLiteral("940001"), dietary::session().audit().employee), 0);
    EXPECT_EQ(auditLines(QStringLiteral("940001")), 2);
    EXPECT_FALSE(q::loadRequest(conn(), QStringLiteral("940001")));
}

TEST_P(DietProcedures, MealsAndNoticesChangeOnlyWhilePending)
{
    addConfined(QStringLiteral("950001"), QStringLiteral("H950001"), QStringLiteral("MEAL"));
    // One meal has a blank status and the other NULL; both must count as pending.
    conn().execute(QStringLiteral("INSERT INTO STATION..tbDoctorMeal (IDNum, SequenceNum, Status, AttendingPhysician) "
                                  "VALUES ('950001', 1, ' ', 'DR. A'), ('950001', 2, NULL, 'DR. B')"));
    EXPECT_EQ(q::pendingDoctorsMeals(conn(), QStringLiteral("950001")).recordCount(), 2);
    EXPECT_TRUE(q::markDoctorsMeal(conn(), QStringLiteral("950001"), 2, QStringLiteral("V"), QStringLiteral("DIET, ONE")));
    // The meal is V by now, so this call must report false and leave the status alone. Without the
    // pending condition in the update, the later workstation would overwrite the earlier one.
    EXPECT_FALSE(q::markDoctorsMeal(conn(), QStringLiteral("950001"), 2, QStringLiteral("C"), QStringLiteral("OTHER")));
    EXPECT_EQ(conn().query(QStringLiteral("SELECT Status FROM STATION..tbDoctorMeal WHERE IDNum = '950001' AND SequenceNum = 2"))
                  .text(QStringLiteral("Status")),
              QStringLiteral("V"));
    // Marking a meal takes it out of the pending ones but not out of the physicians' list, which
    // still has both.
    EXPECT_EQ(q::mealPhysicians(conn(), QStringLiteral("950001")).recordCount(), 2);

    conn().execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IdNum, HospNum, NoticeDate, DischargeNurse) "
                                  "VALUES ('950001', 'H950001', ?, 'NURSE B')"),
                   {kNow.addSecs(-600)});
    // Kept as a starting value because the data may hold other open notices; the check below looks
    // for a drop of exactly one.
    const int open = station::spDiet_LoadDischargeNoticeCount(conn()).value(QStringLiteral("RecCount")).toInt();
    // 433 characters, well past the 255 at which a diet remark is cut, and expected back whole.
    const QString remarks = QStringLiteral("Patient's tray 100%_done — señor ") + QString(400, QLatin1Char('r'));
    ASSERT_TRUE(q::clearPatient(conn(), QStringLiteral("950001"), QStringLiteral("H950001"), {QStringLiteral("DIET01"), {}}, remarks,
                                QStringLiteral("CLEARED")));
    const RecordSet notice = q::noticePatient(conn(), QStringLiteral("950001"));
    EXPECT_EQ(notice.text(QStringLiteral("ClearRemarks")), remarks);
    EXPECT_EQ(notice.text(QStringLiteral("UserID")), QStringLiteral("DIET01"));
    EXPECT_EQ(notice.value(QStringLiteral("ClearDate")).toDateTime(), kNow);
    // Clearing writes to two places: the notice itself and one clearance row for department DT.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDepartmentClearance WHERE IdNum = '950001' AND DeptCode = 'DT'")), 1);
    EXPECT_EQ(station::spDiet_LoadDischargeNoticeCount(conn()).value(QStringLiteral("RecCount")).toInt(), open - 1);
    // Cleared meanwhile at another workstation: not overwritten, not audited twice.
    EXPECT_FALSE(q::clearPatient(conn(), QStringLiteral("950001"), QStringLiteral("H950001"), {QStringLiteral("DIET02"), {}},
                                 QStringLiteral("AGAIN"), QStringLiteral("CLEARED")));
    EXPECT_EQ(q::noticePatient(conn(), QStringLiteral("950001")).text(QStringLiteral("UserID")), QStringLiteral("DIET01"));
    EXPECT_EQ(auditLines(QStringLiteral("950001")), 1);
}

TEST_P(DietProcedures, TheNoticeListShowsUndischargedPatientsAndAgreesWithTheCount)
{
    // Adds no rows and works on the notices the database already holds; the list keeps cleared
    // notices as well, so the open ones are counted here by their empty ClearDate.
    const RecordSet notices = q::dischargeNotices(conn());
    int open = 0;
    for (int i = 0; i < notices.recordCount(); ++i) {
        if (notices.valueAt(i, QStringLiteral("ClearDate")).isNull())
            ++open;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = ? AND DcrDate IS NOT NULL"),
                        {notices.textAt(i, QStringLiteral("IdNum"))}),
                  0);
    }
    // With an empty list the loop would check nothing and the counts would agree at 0, so at least
    // one notice is required.
    EXPECT_GT(notices.recordCount(), 0);
    EXPECT_EQ(station::spDiet_LoadDischargeNoticeCount(conn()).value(QStringLiteral("RecCount")).toInt(), open);
}

TEST_P(DietProcedures, TwoWorkstationsTakeDifferentControlNumbersAndKeepTheWardsRequests)
{
    addConfined(QStringLiteral("960001"), QStringLiteral("H960001"), QStringLiteral("SEVERAL"));
    addRequest(QStringLiteral("960001"), QStringLiteral("H960001"), QStringLiteral("LSLF"), QStringLiteral("N"));
    conn().execute(QStringLiteral("UPDATE STATION..tbdietnum SET ChargeSlip = 41"));
    // A second connection to the same database plays the other workstation. The saves run one
    // after the other, so 42 shows that the first save's new counter value was committed and
    // visible outside its connection.
    auto other = Connection::open(db->target());
    const QString first = q::saveSeveralDiets(conn(), QStringLiteral("960001"), QStringLiteral("H960001"), QStringLiteral("R1"),
                                              {{QStringLiteral("LS"), QStringLiteral("NO SALT")}}, dietary::session().audit());
    const QString second = q::saveSeveralDiets(*other, QStringLiteral("960001"), QStringLiteral("H960001"), QStringLiteral("R1"),
                                               {{QStringLiteral("REG"), QString()}}, dietary::session().audit());
    // The counter holds the next number to hand out: the save takes 41 as it stands and leaves 42
    // for the following one.
    EXPECT_EQ(first, QStringLiteral("41"));
    EXPECT_EQ(second, QStringLiteral("42"));
    // The second save must add to the first one's diets, not replace them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbPatientDiets WHERE IdNum = '960001'")), 2);
    // The ward's request is accepted, not deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCommunication WHERE IdNum = '960001' AND Status = 'Y'")), 1);
}

TEST_P(DietProcedures, SeveralDietsAreStoredInTheirOrderWithTheirRemarksAndOneControlNumber)
{
    addConfined(QStringLiteral("960002"), QStringLiteral("H960002"), QStringLiteral("SEVERAL"));
    conn().execute(QStringLiteral("UPDATE STATION..tbdietnum SET ChargeSlip = 7"));
    // REG is listed twice with different remarks, so a save that merged equal codes, or a read
    // sorted by code, would fail the comparison below. LS has no remark and must read back as
    // empty text.
    const QString control = q::saveSeveralDiets(conn(), QStringLiteral("960002"), QStringLiteral("H960002"), QStringLiteral("R2"),
                                                {{QStringLiteral("REG"), QStringLiteral("NO PORK")},
                                                 {QStringLiteral("LS"), QString()},
                                                 {QStringLiteral("REG"), QStringLiteral("it's \"soft\"")}},
                                                dietary::session().audit());
    EXPECT_EQ(control, QStringLiteral("7"));
    const RecordSet diets = station::spDiet_LoadPatientDiet(conn(), QStringLiteral("960002"));
    ASSERT_EQ(diets.recordCount(), 3);
    const QStringList ids{QStringLiteral("REG"), QStringLiteral("LS"), QStringLiteral("REG")};
    const QStringList remarks{QStringLiteral("NO PORK"), QString(), QStringLiteral("it's \"soft\"")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(diets.textAt(i, QStringLiteral("DietID")), ids[i]);
        EXPECT_EQ(diets.textAt(i, QStringLiteral("REMARKS")), remarks[i]);
    }
    // The three diets share the one number that was returned, so they can be recognised as one
    // order.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbPatientDiets WHERE IdNum = '960002' AND ControlNum = '7' "
                                   "AND HospNum = 'H960002' AND RoomID = 'R2' AND TransDate IS NOT NULL")),
              3);
}

// A counter that holds no number hands out none and stays empty; with no
// counter row at all there is no control number either.
TEST_P(DietProcedures, AnEmptyControlNumberCounterGivesNoNumberAndStaysEmpty)
{
    addConfined(QStringLiteral("960003"), QStringLiteral("H960003"), QStringLiteral("SEVERAL"));
    conn().execute(QStringLiteral("UPDATE STATION..tbdietnum SET ChargeSlip = NULL"));
    const QString control = q::saveSeveralDiets(conn(), QStringLiteral("960003"), QStringLiteral("H960003"), QStringLiteral("R3"),
                                                {{QStringLiteral("REG"), QString()}}, dietary::session().audit());
    // QString treats null and empty as equal, so either passes. The number must not become 0 or 1,
    // and the NULL counter must not be started by the save.
    EXPECT_EQ(control, QString());
    EXPECT_TRUE(conn().query(QStringLiteral("SELECT ChargeSlip FROM STATION..tbdietnum")).valueAt(0, 0).isNull());
    // The diet is still saved without a control number; the column may hold NULL or an empty
    // string.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbPatientDiets WHERE IdNum = '960003' AND "
                                   "(ControlNum IS NULL OR ControlNum = '')")),
              1);
    // Done last, since the UPDATE above needs the counter row. The save then gets an empty list of
    // diets, so only the returned number is checked.
    conn().execute(QStringLiteral("DELETE FROM STATION..tbdietnum"));
    EXPECT_EQ(q::saveSeveralDiets(conn(), QStringLiteral("960003"), QStringLiteral("H960003"), QStringLiteral("R3"), {}, dietary::session().audit()), QString());
}

// Gives each backend its own run of the tests above, with the backend's name in the test name, so
// a failure on one alone is easy to spot.
INSTANTIATE_TEST_SUITE_P(Backends, DietProcedures, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
