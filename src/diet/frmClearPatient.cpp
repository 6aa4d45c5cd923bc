/*
 * Shows one patient's discharge notice and lets an employee clear it. The constructor builds the
 * fields and then calls Form_Load, which fills them from noticePatient and enables Save only for a
 * notice without a clear date. Save signs the employee in again, has clearPatient store the
 * clearance together with the text from SaveLogText, and closes the window with a message. Because
 * reject() does nothing, the window closes only through accept(), which Ignore and the end of a
 * save call.
 */
#include "diet/frmClearPatient.h"
#include "diet/DietForm.h"
#include "diet/DietQueries.h"

#include "core/Program.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/FixedPlace.h"
#include "suite/ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace dietary;
using suite::db::RecordSet;
using suite::ui::twipsToPixels;

frmClearPatient::frmClearPatient(const QString& idNum, QWidget* parent) : QDialog(parent), m_idNum(idNum)
{
    setObjectName(QStringLiteral("frmClearPatient"));
    setWindowTitle(QStringLiteral("  Clear Patient"));
    // CustomizeWindowHint turns off the default title-bar buttons, so the bar shows the title
    // without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsToPixels(12075), twipsToPixels(6495));
    suite::ui::keepInPlace(this);

    // The read-only boxes only display the notice; their object names let them be found by name.
    auto box = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    auto memo = [this](const char* name) {
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab moves on to the next field instead of typing a tab character into the remarks.
        edit->setTabChangesFocus(true);
        return edit;
    };
    txtSname = box("txtSname");
    txtFname = box("txtFname");
    txtMname = box("txtMname");
    txtHospNo = box("txtHospNo");
    txtAdmNo = box("txtAdmNo");
    txtAdmDate = box("txtAdmDate");
    txtRoomNo = box("txtRoomNo");
    txtDoctor = box("txtDoctor");
    txtNoticeDate = box("txtNoticeDate");
    txtOrderDate = box("txtOrderDate");
    txtDischargeNurse = box("txtDischargeNurse");
    txtRemarks = memo("txtRemarks");
    // These are the remarks of the notice itself; the clearing remarks below stay open for typing
    // until Form_Load finds the notice already cleared.
    txtRemarks->setReadOnly(true);
    txtClearedBy = box("txtClearedBy");
    txtClearDate = box("txtClearDate");
    txtClearRemarks = memo("txtClearRemarks");

    // The fields were created as children of the window; adding them to the group's grid makes the
    // group their parent, so it must happen once per field.
    auto frame = [this](const QString& caption, const QList<QPair<QString, QWidget*>>& rows) {
        auto* group = new QGroupBox(caption, this);
        auto* grid = new QGridLayout(group);
        int r = 0;
        for (const auto& [label, widget] : rows) {
            grid->addWidget(new QLabel(label, group), r, 0, Qt::AlignTop);
            // The row advances only here, after the label has been placed, so label and field
            // share one row.
            grid->addWidget(widget, r++, 1);
        }
        return group;
    };
    auto* heading = new QLabel(QStringLiteral("Clear Patient for Discharge"), this);
    QFont f = heading->font();
    f.setPointSize(14);
    f.setBold(true);
    heading->setFont(f);

    auto* left = new QVBoxLayout;
    left->addWidget(frame(QStringLiteral("Patient's Name"), {{QStringLiteral("Last Name "), txtSname},
                                                            {QStringLiteral("First Name  "), txtFname},
                                                            {QStringLiteral("Middle Name "), txtMname}}));
    left->addWidget(frame(QStringLiteral("Hospital Information"),
                          {{QStringLiteral("Hospital No."), txtHospNo}, {QStringLiteral("Admission No."), txtAdmNo},
                           {QStringLiteral("Admission Date"), txtAdmDate}, {QStringLiteral("Room No."), txtRoomNo},
                           {QStringLiteral("Attending Doc"), txtDoctor}}));
    auto* right = new QVBoxLayout;
    right->addWidget(frame(QStringLiteral("Notice Information"),
                           {{QStringLiteral("Notice Date/Time "), txtNoticeDate}, {QStringLiteral("Order Date/Time "), txtOrderDate},
                            {QStringLiteral("Discharge Nurse"), txtDischargeNurse}, {QStringLiteral("Remarks"), txtRemarks}}));
    right->addWidget(frame(QStringLiteral("Clearing Information"), {{QStringLiteral("Cleared by:"), txtClearedBy},
                                                                    {QStringLiteral("Cleared Date:"), txtClearDate},
                                                                    {QStringLiteral("Remarks"), txtClearRemarks}}));

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdIgnore = new QPushButton(QStringLiteral("&Ignore"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    // Without auto-default neither button reacts to Enter pressed in a text field, so a clearance
    // is not started by accident.
    for (QPushButton* b : {cmdSave, cmdIgnore})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdIgnore);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, &frmClearPatient::cmdSave_Click);
    // Ignore ends in accept, not reject, since reject() is empty here and would leave the window
    // open.
    connect(cmdIgnore, &QPushButton::clicked, this, &QDialog::accept);

    // Runs last because it writes into the fields and buttons created above.
    Form_Load();
}

void frmClearPatient::Form_Load()
{
    // Save needs a notice to clear.
    cmdSave->setEnabled(false);
    diet::trapped(QStringLiteral("frmClearPatient.Form_Load"), 10, [this] {
        const RecordSet rs = diet::queries::noticePatient(currentConnection(), m_idNum);
        // Without a notice the fields stay blank and Save stays disabled.
        if (rs.isEmpty())
            return;
        auto date = [&](const char* column) { return RecordSet::displayText(rs.value(QString::fromLatin1(column))); };
        txtSname->setText(rs.text(QStringLiteral("LastName")));
        txtFname->setText(rs.text(QStringLiteral("FirstName")));
        txtMname->setText(rs.text(QStringLiteral("MiddleName")));
        txtHospNo->setText(rs.text(QStringLiteral("HospNum")));
        txtAdmNo->setText(rs.text(QStringLiteral("IdNum")));
        txtAdmDate->setText(date("AdmDate"));
        txtRoomNo->setText(rs.text(QStringLiteral("RoomID")));
        txtDoctor->setText(rs.text(QStringLiteral("Doctor")));
        txtNoticeDate->setText(date("NoticeDate"));
        txtOrderDate->setText(date("OrderedDate"));
        txtDischargeNurse->setText(rs.text(QStringLiteral("DischargeNurse")));
        txtRemarks->setPlainText(rs.text(QStringLiteral("REMARKS")));
        // UserID is blank while nobody has cleared the notice; the box then shows the current user
        // as "(code) name", the one expected to do it.
        const QString clearedBy = rs.text(QStringLiteral("UserID"));
        txtClearedBy->setText(clearedBy.isEmpty() ? QStringLiteral("(") + session().objCurrentUser->EmployeeCode() + QStringLiteral(") ")
                                                        + session().objCurrentUser->EmployeeName()
                                                  : clearedBy);
        // The clear date alone decides the mode: Null means the notice can still be cleared, while
        // a date turns the window into a plain view with locked remarks and a Close button.
        if (rs.isNull(QStringLiteral("ClearDate"))) {
            txtClearDate->setText(QStringLiteral("For clearing"));
            cmdSave->setEnabled(true);
        } else {
            txtClearDate->setText(date("ClearDate"));
            txtClearRemarks->setPlainText(rs.text(QStringLiteral("ClearRemarks")));
            txtClearRemarks->setReadOnly(true);
            cmdIgnore->setText(QStringLiteral("&Close"));
        }
    });
}

QString frmClearPatient::SaveLogText() const
{
    // Reads the fields as they stand, so it must be called while the typed remarks are still in
    // the box.
    return diet::clearedPatientText(txtSname->text(), txtFname->text(), txtMname->text(), txtClearRemarks->toPlainText());
}

void frmClearPatient::cmdSave_Click()
{
    // The sign-in comes first because a successful one replaces the current user, and
    // session().audit() below must name the employee who really clears the patient. A cancelled
    // sign-in leaves the window as it was.
    if (!diet::reLogin(this))
        return;
    // Two results are kept apart: done tells whether the work ran through without a trapped error,
    // cleared whether a notice was still open.
    bool cleared = false;
    const bool done = diet::trapped(QStringLiteral("frmClearPatient.cmdSave_Click"), 30, [&] {
        const diet::WaitCursor hourglass;
        // The admission number comes from the loaded notice, trimmed; Save is enabled only after a
        // notice has filled that box.
        cleared = diet::queries::clearPatient(currentConnection(), txtAdmNo->text().trimmed(), txtHospNo->text(),
                                              session().audit(), txtClearRemarks->toPlainText(), SaveLogText());
    });
    // After an error the window stays open with the typed remarks, so the save can be tried again.
    if (!done)
        return;
    // The notice was open when the window loaded but not at the save, for instance because another
    // workstation cleared it meanwhile. Nothing was written, and the window closes since there is
    // nothing left to clear.
    if (!cleared) {
        suite::ui::message(QStringLiteral("The patient has already been cleared for discharge."), QMessageBox::Ok, QString(),
                           QMessageBox::Information, this);
        accept();
        return;
    }
    suite::ui::message(QStringLiteral("Patient has been cleared for discharge."), QMessageBox::Ok, QString(),
                       QMessageBox::Information, this);
    accept();
}

// QDialog sends Escape and close requests through reject(); the empty body ignores them, so the
// user has to choose a button.
void frmClearPatient::reject() {}

void frmClearPatient::showModal(const PatientInput& input)
{
    // The window lives on the stack and is gone once the modal run ends, so nothing carries over
    // to the next patient.
    frmClearPatient window(input.IdNum, shellWindow());
    suite::ui::execModal(&window);
}
