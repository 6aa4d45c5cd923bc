/*
 * Lists the charge lines of one admission or out-patient visit and prints again the slip that the
 * current line belongs to. open loads the form before showing it, and a failed load shows a
 * message in its place. Form_Load looks up the patient first, because the list is read with the
 * admission number that the look-up puts into txtIDNum. Print is enabled only while there is
 * something to print, and both loading steps take part in that.
 */
#include "charges/frmReprint.h"
#include "charges/ChargesQueries.h"

#include "core/AdmissionNumbers.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "core/modGlobals.h"
#include "lookups/clsDietSearcher.h"
#include "lookups/clsPatientLookups.h"
#include "suite/db/RecordSet.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace charges {

frmReprint::frmReprint(const dietary::PatientInput& input, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReprint"));
    setWindowTitle(QStringLiteral("Charge Slip"));
    // With these hints the title bar has a title but no close button, which leaves the Close
    // button below as the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_idNum = input.IdNum;

    auto* heading = new QLabel(QStringLiteral("Charge Slip Reprinting"), this);
    heading->setStyleSheet(QStringLiteral("font: bold 14pt;"));
    auto* patient = new QGroupBox(QStringLiteral("Search Patient"), this);
    auto* form = new QFormLayout(patient);
    // Adds one labelled field to the patient group; the rows appear in the order of the calls
    // below. Every field is read-only except txtRoomID, and ReprintChargeSlip does not read that
    // one.
    auto box = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(patient);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(QLatin1String(name) != QLatin1String("txtRoomID"));
        form->addRow(label, e);
        return e;
    };
    txtLastName = box("txtLastName", QStringLiteral("Last Name"));
    txtFirstName = box("txtFirstName", QStringLiteral("First Name"));
    txtMiddleName = box("txtMiddleName", QStringLiteral("Middle Name"));
    txtRoomID = box("txtRoomID", QStringLiteral("Room"));
    txtIDNum = box("txtIDNum", QStringLiteral("Admission No."));
    txtHospNum = box("txtHospNum", QStringLiteral("Hospital No."));

    auto* charges = new QGroupBox(QStringLiteral("Charges"), this);
    auto* chargesLayout = new QVBoxLayout(charges);
    lvwTable = new QTreeWidget(charges);
    lvwTable->setObjectName(QStringLiteral("lvwTable"));
    lvwTable->setRootIsDecorated(false);
    lvwTable->setHeaderLabels({QStringLiteral("REF. #"), QStringLiteral("DATE"), QStringLiteral("CODE"),
                               QStringLiteral("DESCRIPTION"), QStringLiteral("QTY"), QStringLiteral("AMOUNT"),
                               QStringLiteral("ENCODER")});
    const int widths[] = {1000, 2500, 1000, 3000, 1000, 1000, 1000};
    // One width for each of the seven headings above; a new column needs an entry in both lists
    // and a higher limit here.
    for (int c = 0; c < 7; ++c)
        lvwTable->setColumnWidth(c, suite::ui::twipsToPixels(widths[c]));
    chargesLayout->addWidget(lvwTable);

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdPrint, &QPushButton::clicked, this, &frmReprint::ReprintChargeSlip);
    connect(cmdClose, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Accepted); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(patient);
    layout->addWidget(charges, 1);
    layout->addLayout(buttons);
    resize(820, 560);
}

void frmReprint::open(const dietary::PatientInput& input)
{
    frmReprint form(input, dietary::shellWindow());
    try {
        form.Form_Load();
    } catch (const std::exception& e) {
        dietary::ShowApplicationError(QString::fromLocal8Bit(e.what()), QStringLiteral("frmReprint.Form_Load"), 1);
        return;
    }
    suite::ui::execModal(&form);
}

void frmReprint::Form_Load()
{
    // The list is loaded only for a patient who was found. Otherwise it stays empty and Print
    // stays disabled, as LoadPatientInfo left it.
    if (LoadPatientInfo())
        LoadChargeSlips();
    lvwTable->setFocus();
}

// Fills the patient fields and returns false when the number is not found. Print is switched off
// before anything else, so an early return or an exception leaves it off.
bool frmReprint::LoadPatientInfo()
{
    cmdPrint->setEnabled(false);
    const QString id = m_idNum.trimmed();
    // The form of the number decides the source: in-patient numbers go through the patient
    // searcher, and anything else is looked up as a registered visit.
    if (dietary::isInPatientNumber(id)) {
        auto& searcher = dietary::objDietSearcher();
        if (!searcher.PatientListing(id, stInpatient, false))
            return false;
        // The searcher does not belong to this form, so what is needed from its result is copied
        // into the text boxes at once.
        const auto& p = searcher.Inpatient();
        txtIDNum->setText(p.IDNumber());
        txtHospNum->setText(p.HospitalNumber());
        txtLastName->setText(p.LastName());
        txtFirstName->setText(p.FirstName());
        txtMiddleName->setText(p.MiddleName());
        txtRoomID->setText(p.RoomID());
    } else {
        const auto rs = registeredVisit(dietary::currentConnection(), id);
        if (rs.isEmpty())
            return false;
        txtIDNum->setText(rs.text(QStringLiteral("IdNum")));
        txtHospNum->setText(rs.text(QStringLiteral("HospNum")));
        txtLastName->setText(rs.text(QStringLiteral("LastName")));
        txtFirstName->setText(rs.text(QStringLiteral("FirstName")));
        txtMiddleName->setText(rs.text(QStringLiteral("MiddleName")));
        // The room is not read from the visit; every out-patient gets this fixed text.
        txtRoomID->setText(QStringLiteral("OPD"));
    }
    // Only provisional: LoadChargeSlips sets the button again by the number of lines it finds.
    cmdPrint->setEnabled(true);
    return true;
}

void frmReprint::LoadChargeSlips()
{
    lvwTable->clear();
    // Asks with the number as the look-up returned it, not with m_idNum as it was passed in.
    const auto rs = slipLinesOfAdmission(dietary::currentConnection(), txtIDNum->text());
    // Null and zero are both shown as an empty cell, so 0.00 leaves the cell blank while a
    // cancelled line's -150.00 is still shown.
    auto numberOrEmpty = [](const QVariant& v) {
        return v.isNull() || v.toDouble() == 0 ? QString() : suite::db::RecordSet::displayText(v);
    };
    for (int r = 0; r < rs.recordCount(); ++r) {
        // Creating the item with the tree as its parent appends it to the list and hands it over
        // to the tree, so nothing here deletes it.
        auto* item = new QTreeWidgetItem(lvwTable);
        item->setText(0, rs.textAt(r, QStringLiteral("RefNum")));
        item->setText(1, suite::db::RecordSet::displayText(rs.valueAt(r, QStringLiteral("TransDate"))));
        item->setText(2, rs.textAt(r, QStringLiteral("ItemID")));
        item->setText(3, rs.textAt(r, QStringLiteral("Description")));
        item->setText(4, numberOrEmpty(rs.valueAt(r, QStringLiteral("Quantity"))));
        item->setText(5, numberOrEmpty(rs.valueAt(r, QStringLiteral("Amount"))));
        item->setText(6, rs.textAt(r, QStringLiteral("UserID")));
    }
    // A patient without charge lines has nothing to reprint, so the button goes off again.
    cmdPrint->setEnabled(lvwTable->topLevelItemCount() > 0);
}

void frmReprint::ReprintChargeSlip()
{
    // Without a current line there is no slip number, and the click does nothing.
    const QTreeWidgetItem* item = lvwTable->currentItem();
    if (!item)
        return;
    // Only the slip number is taken from the line. If three lines share one RefNum, selecting any
    // of them asks for the same slip.
    const QString slip = item->text(0);
    try {
        // Comes before the report is loaded; if it throws, the report is neither loaded nor shown
        // and the user gets the message below.
        prepareReprint(dietary::currentConnection(), slip, dietary::session().objCurrentUser->EmployeeCode());
        // The four values are handed over without names, so their order matters: slip, admission
        // number, hospital name, hospital address.
        modGlobals::Load_Report(QStringLiteral("REPORTS"), modGlobals::reportPath(QStringLiteral("Chargeslip.RPT")),
                                {slip, txtIDNum->text(), dietary::session().strHospitalName, dietary::session().strHospitalAddress});
        modGlobals::Show_Report(false, QStringLiteral("Charge Slip"));
    } catch (const std::exception& e) {
        dietary::ShowApplicationError(QString::fromLocal8Bit(e.what()), QStringLiteral("frmReprint.ReprintChargeSlip"), 1);
    }
}

} // namespace charges
