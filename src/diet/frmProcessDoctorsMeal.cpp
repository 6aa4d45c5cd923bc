/*
 * Shows one pending doctor's meal with the physicians of its admission, and marks it verified or
 * cancelled. The admission and sequence number given to the constructor identify the meal;
 * Form_Load fills the boxes and sets m_loaded if that meal is among the pending ones. Verify and
 * Cancel then take the same path: check m_loaded, ask for an access code or a sign-in, call
 * markDoctorsMeal with V or C, and pass its answer to alreadyProcessed, since the meal may have
 * been handled elsewhere while the window stood open.
 */
#include "diet/frmProcessDoctorsMeal.h"
#include "diet/DietForm.h"
#include "diet/DietQueries.h"

#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace dietary;
using suite::db::RecordSet;
using suite::ui::twipsToPixels;

frmProcessDoctorsMeal::frmProcessDoctorsMeal(const QString& idNum, qint16 sequenceNum, QWidget* parent)
    : QDialog(parent), m_idNum(idNum), m_sequenceNum(sequenceNum)
{
    setObjectName(QStringLiteral("frmProcessDoctorsMeal"));
    setWindowTitle(QStringLiteral("Process Doctors Meal"));
    // Sizes are given in twips, 1440 to the inch, so 9915 is a little under 7 inches.
    resize(twipsToPixels(9915), twipsToPixels(5280));

    auto box = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    txtPatientName = box("txtPatientName");
    txtOperationDate = box("txtOperationDate");
    txtProcedure = box("txtProcedure");
    txtSnacks = box("txtSnacks");
    txtMeal = box("txtMeal");
    txtRequestingNurse = box("txtRequestingNurse");
    txtDepartment = box("txtDepartment");
    txtPhysician = box("txtPhysician");
    // Form_Load fills this box like the others, but it is hidden and has no row in the grid below.
    txtPhysician->hide();

    auto* details = new QGroupBox(QStringLiteral("Meal Request Details:"), this);
    auto* grid = new QGridLayout(details);
    int r = 0;
    for (const auto& [label, edit] : QList<QPair<QString, QLineEdit*>>{{QStringLiteral("Patient Name:"), txtPatientName},
                                                                       {QStringLiteral("Operation Date"), txtOperationDate},
                                                                       {QStringLiteral("Procdure"), txtProcedure},
                                                                       {QStringLiteral("Snacks"), txtSnacks},
                                                                       {QStringLiteral("Meal"), txtMeal},
                                                                       {QStringLiteral("Requesting Nurse"), txtRequestingNurse},
                                                                       {QStringLiteral("Department"), txtDepartment}}) {
        // Label and box share row r, so the increment belongs to the second call.
        grid->addWidget(new QLabel(label, details), r, 0);
        grid->addWidget(edit, r++, 1);
    }

    auto* physicians = new QGroupBox(QStringLiteral("Physicians: "), this);
    MSHFlexGrid1 = new QTableWidget(physicians);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->verticalHeader()->hide();
    (new QVBoxLayout(physicians))->addWidget(MSHFlexGrid1);

    cmdVerify = new QPushButton(QStringLiteral("Verify"), this);
    cmdVerify->setObjectName(QStringLiteral("cmdVerify"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Exit = new QPushButton(QStringLiteral("Exit"), this);
    Exit->setObjectName(QStringLiteral("Exit"));
    imgTip = new QPushButton(this);
    imgTip->setObjectName(QStringLiteral("imgTip"));
    imgTip->setFlat(true);
    imgTip->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    imgTip->setToolTip(QStringLiteral("Click for Tip."));
    lblTip = new QLabel(QStringLiteral("Confirm : Validify meal from requesting department.   Cancel : Request will not take place.               "),
                        this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Normal, true));
    lblTip->setStyleSheet(QStringLiteral("background: white;"));
    lblTip->setWordWrap(true);
    lblTip->hide();
    for (QPushButton* b : {cmdVerify, cmdCancel, Exit, imgTip})
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(details, 3);
    top->addWidget(physicians, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(imgTip);
    bottom->addWidget(lblTip, 1);
    bottom->addWidget(cmdVerify);
    bottom->addWidget(cmdCancel);
    bottom->addWidget(Exit);
    // Tab as they stand: the tip first, then the buttons.
    setTabOrder(imgTip, cmdVerify);
    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(cmdVerify, cmdCancel);
    setTabOrder(cmdCancel, Exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    connect(cmdVerify, &QPushButton::clicked, this, &frmProcessDoctorsMeal::cmdVerify_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmProcessDoctorsMeal::cmdCancel_Click);
    connect(Exit, &QPushButton::clicked, this, &QDialog::reject);
    // A click shows the tip; nothing in this class hides it again.
    connect(imgTip, &QPushButton::clicked, lblTip, &QLabel::show);

    // Runs once the boxes and the physicians' table exist, since it writes to them.
    Form_Load();
}

// Loads the meal and then the physicians. The two are independent: with no matching meal the boxes
// stay empty and m_loaded stays false, but the physicians are still listed.
void frmProcessDoctorsMeal::Form_Load()
{
    diet::trapped(QStringLiteral("frmProcessDoctorsMeal.Form_Load"), 10, [this] {
        const diet::WaitCursor hourglass;
        // The meal opened in the list, not merely the admission's first one.
        const RecordSet rs = diet::queries::pendingDoctorsMeals(*session().dbMainConnection, m_idNum);
        // Searches the admission's pending meals for the one whose RecCount equals the sequence
        // number. With pending meals numbered 1 and 3 and m_sequenceNum 3, row 0 is passed over
        // and row 1 fills the boxes.
        for (int i = 0; i < rs.recordCount(); ++i) {
            if (rs.valueAt(i, QStringLiteral("RecCount")).toInt() != m_sequenceNum)
                continue;
            auto text = [&](const char* column) { return rs.textAt(i, QString::fromLatin1(column)); };
            txtPhysician->setText(text("AttendingPhysician"));
            txtPatientName->setText(text("PatientName"));
            txtOperationDate->setText(RecordSet::displayText(rs.valueAt(i, QStringLiteral("OperationDateTime"))));
            txtProcedure->setText(text("ProcedureName"));
            txtSnacks->setText(text("Snacks"));
            txtMeal->setText(text("Meal"));
            txtRequestingNurse->setText(text("RequestingNurse"));
            txtDepartment->setText(text("Department"));
            // Set after the last box is filled, so an error while reading a column leaves it false
            // and the meal counts as not loaded.
            m_loaded = true;
            break;
        }
        const RecordSet doctors = diet::queries::mealPhysicians(*session().dbMainConnection, m_idNum);
        // clear() drops items and headers but keeps the row and column counts, which is why the
        // empty case sets both to 0.
        MSHFlexGrid1->clear();
        if (doctors.isEmpty()) {
            MSHFlexGrid1->setRowCount(0);
            MSHFlexGrid1->setColumnCount(0);
            return;
        }
        MSHFlexGrid1->setColumnCount(2);
        MSHFlexGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("List of Physicians")});
        // Column 0 is a blank sliver without items; the names go in column 1.
        MSHFlexGrid1->setColumnWidth(0, twipsToPixels(10));
        MSHFlexGrid1->setColumnWidth(1, twipsToPixels(4100));
        MSHFlexGrid1->setRowCount(doctors.recordCount());
        for (int i = 0; i < doctors.recordCount(); ++i)
            MSHFlexGrid1->setItem(i, 1, new QTableWidgetItem(doctors.textAt(i, QStringLiteral("Physician"))));
    });
}

// Tells the caller whether to stop. If the meal was marked it returns false and does nothing;
// otherwise it informs the user, closes the window as rejected and returns true. Calling it with
// false therefore forces the message.
bool frmProcessDoctorsMeal::alreadyProcessed(bool marked)
{
    if (marked)
        return false;
    suite::ui::message(QStringLiteral("This meal request has already been processed."), QMessageBox::Ok, QStringLiteral("MESSAGE"),
                       QMessageBox::Information, this);
    reject();
    return true;
}

// Marks the meal as verified and offers to print it. A refused access code or a failed database
// call leaves the window open for another try; a meal that is no longer pending closes it.
void frmProcessDoctorsMeal::cmdVerify_Click()
{
    // A meal no longer pending (or no meal at all) asks for no access code.
    if (!m_loaded && alreadyProcessed(false))
        return;
    if (!diet::accessCodeVerified()) {
        suite::ui::message(QStringLiteral("Transaction was not successfully save!"), QMessageBox::Ok, QStringLiteral("MESSAGE"),
                           QMessageBox::Critical, this);
        return;
    }
    // Two outcomes are kept apart: trapped returning false means the call failed, while marked
    // staying false after a completed call means no meal was marked, which is treated as already
    // processed.
    bool marked = false;
    if (!diet::trapped(QStringLiteral("frmProcessDoctorsMeal.cmdVerify_Click"), 30, [&] {
            marked = diet::queries::markDoctorsMeal(*session().dbMainConnection, m_idNum, m_sequenceNum, QStringLiteral("V"),
                                                    session().objCurrentUser->EmployeeName());
        }))
        return;
    if (alreadyProcessed(marked))
        return;
    if (suite::ui::message(QStringLiteral("Meal Successfully Verified, Would you like to print?"), QMessageBox::Yes | QMessageBox::No,
                           QStringLiteral("Print"), QMessageBox::Question, this)
        == QMessageBox::Yes) {
        // The meal is already marked at this point. The result of trapped is not looked at, so a
        // report that fails neither undoes the mark nor keeps the window from closing as accepted.
        diet::trapped(QStringLiteral("frmProcessDoctorsMeal.cmdVerify_Click"), 50, [this] {
            // The report takes its parameters by position: sequence number first, then admission.
            modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("DoctorsMealByPatient.RPT")),
                                    {int(m_sequenceNum), m_idNum});
            modGlobals::Show_Report(false, QStringLiteral("Doctors Meal"));
        });
    }
    accept();
}

// Mirrors cmdVerify_Click with a fresh sign-in in place of the access code, the mark C, and no
// printing. A failed sign-in returns before anything is written.
void frmProcessDoctorsMeal::cmdCancel_Click()
{
    if (!m_loaded && alreadyProcessed(false))
        return;
    if (!diet::reLogin(this)) {
        suite::ui::message(QStringLiteral("Invalid Password!"), QMessageBox::Ok, QString(), QMessageBox::Critical, this);
        return;
    }
    bool marked = false;
    // EmployeeName is read inside the lambda, after the sign-in, so the mark carries whoever is
    // the session's current user at that moment.
    if (!diet::trapped(QStringLiteral("frmProcessDoctorsMeal.cmdCancel_Click"), 20, [&] {
            marked = diet::queries::markDoctorsMeal(currentConnection(), m_idNum, m_sequenceNum, QStringLiteral("C"),
                                                    session().objCurrentUser->EmployeeName());
        }))
        return;
    if (alreadyProcessed(marked))
        return;
    suite::ui::message(QStringLiteral("Meal Successfully Canceled"), QMessageBox::Ok, QString(), QMessageBox::Information, this);
    // accept is reached only after a successful mark, so the dialog's result tells a cancelled
    // meal from a window that was merely closed.
    accept();
}
