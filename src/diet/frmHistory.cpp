/*
 * Holds two dialogs that show diet orders in grids. frmHistory looks up the admission named by the
 * caller's input, fills the patient boxes and then binds the history of that admission; its two
 * print commands take their report values from those boxes, so they depend on the load having
 * found the patient. frmPrevDietHistory works from a hospital number alone and binds that
 * patient's orders directly. Both query during construction, so the window is already filled when
 * the modal run starts.
 */
#include "diet/frmHistory.h"
#include "diet/DietForm.h"
#include "diet/DietQueries.h"

#include "core/Program.h"
#include "core/Session.h"
#include "core/Shell.h"
#include "core/modGlobals.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace dietary;
using suite::db::RecordSet;
using suite::ui::twipsToPixels;

frmHistory::frmHistory(const DietHistoryInput& input, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("Patient's Diet History"));
    resize(twipsToPixels(13800), twipsToPixels(7600));

    auto box = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    txtAdmNum = box("txtAdmNum");
    txtHospNum = box("txtHospNum");
    txtPatientName = box("txtPatientName");
    txtRoomID = box("txtRoomID");
    txtAdmDate = box("txtAdmDate");
    txtDcrDate = box("txtDcrDate");
    txtDiagnosis = new QPlainTextEdit(this);
    txtDiagnosis->setObjectName(QStringLiteral("txtDiagnosis"));
    txtDiagnosis->setMaximumHeight(54);

    auto* lblHead = new QLabel(QStringLiteral("Patient's Diet History"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    QFont f = lblHead->font();
    f.setPointSize(14);
    f.setBold(true);
    lblHead->setFont(f);

    auto* fraPatient = new QGroupBox(QStringLiteral("Patient"), this);
    fraPatient->setObjectName(QStringLiteral("fraPatient"));
    auto* grid = new QGridLayout(fraPatient);
    const QList<QPair<QString, QWidget*>> fields{
        {QStringLiteral("Admission No.: "), txtAdmNum}, {QStringLiteral("Hospital No.:"), txtHospNum},
        {QStringLiteral("Patient Name:"), txtPatientName}, {QStringLiteral("Room  No.:"), txtRoomID},
        {QStringLiteral("Admission Date: "), txtAdmDate}, {QStringLiteral("Discharge Date:"), txtDcrDate}};
    // Six fields run down two columns of label and box pairs: i % 3 is the row and (i / 3) * 2 the
    // label's column. Admission Date, i = 4, lands in row 1 with its label in column 2 and its box
    // in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(new QLabel(fields[i].first, fraPatient), i % 3, (i / 3) * 2);
        grid->addWidget(fields[i].second, i % 3, (i / 3) * 2 + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Admitting Diagnosis"), fraPatient), 3, 0, Qt::AlignTop);
    // Spans columns 1 to 3, under both pairs, on the first row below the fields.
    grid->addWidget(txtDiagnosis, 3, 1, 1, 3);

    auto* fraHistory = new QGroupBox(QStringLiteral("Diet History"), this);
    fraHistory->setObjectName(QStringLiteral("fraHistory"));
    flexHistory = new QTableWidget(fraHistory);
    flexHistory->setObjectName(QStringLiteral("flexHistory"));
    flexHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexHistory->verticalHeader()->hide();
    (new QVBoxLayout(fraHistory))->addWidget(flexHistory);

    cmdViewPrevious = new QPushButton(QStringLiteral("&View diet history from previous admissions"), this);
    cmdViewPrevious->setObjectName(QStringLiteral("cmdViewPrevious"));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Auto-default is off so that Enter does not press one of these buttons.
    for (QPushButton* b : {cmdViewPrevious, cmdPrint, cmdClose})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdViewPrevious);
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHead);
    layout->addWidget(fraPatient);
    layout->addWidget(fraHistory, 1);
    layout->addLayout(buttons);

    connect(cmdPrint, &QPushButton::clicked, this, &frmHistory::cmdPrint_Click);
    connect(cmdViewPrevious, &QPushButton::clicked, this, &frmHistory::cmdViewPrevious_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // Last, because it writes to the boxes and the grid made above.
    Form_Load(input);
}

// Fills the window for input.IdNum. When no inpatient is found, the number from a listed input
// stays in txtAdmNum, the other boxes stay blank and the grid has no rows.
void frmHistory::Form_Load(const DietHistoryInput& input)
{
    if (input.Listed)
        txtAdmNum->setText(input.AdmNum);
    // The patient list's selected row decides which admission is shown.
    const QString selected = input.IdNum;
    diet::trapped(QStringLiteral("frmHistory.Form_Load"), 40, [&] {
        const auto patient = diet::findInpatient(selected);
        // Leaves the lambda, not Form_Load; the width loop below still runs and stops at once, as
        // the unbound grid has no columns.
        if (!patient)
            return;
        // Replaces the caller's number with the one from the record; the history query below reads
        // it back from this box, so it must be set first.
        txtAdmNum->setText(patient->idNum);
        txtHospNum->setText(patient->hospNum);
        txtPatientName->setText(patient->name);
        txtAdmDate->setText(patient->admDate);
        txtDcrDate->setText(patient->dcrDate);
        txtRoomID->setText(patient->roomId);
        // No admission record leaves the diagnosis blank, and the history is still loaded.
        if (const auto info = diet::queries::admissionInfo(currentConnection(), selected))
            txtDiagnosis->setPlainText(info->diagnosis);
        diet::bindGrid(flexHistory, diet::queries::dietHistory(currentConnection(), txtAdmNum->text()), true);
    });
    // The loop stops at the shorter of grid and list: with three columns bound only 300, 2500 and
    // 3000 are used, and columns past the fifth keep their width.
    const QList<int> widths{300, 2500, 3000, 4000, 4000};
    for (int i = 0; i < flexHistory->columnCount() && i < widths.size(); ++i)
        flexHistory->setColumnWidth(i, twipsToPixels(widths[i]));
}

void frmHistory::cmdPrint_Click()
{
    diet::trapped(QStringLiteral("frmHistory.cmdPrint_Click"), 10, [this] {
        const diet::WaitCursor hourglass;
        // The values are a plain list, so their order matters to the report; the first five are
        // what the window shows.
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("DietHistory.rpt")),
                                {txtAdmNum->text(), txtHospNum->text(), txtPatientName->text(), txtAdmDate->text(),
                                 txtDcrDate->text(), session().strHospitalName});
        modGlobals::Show_Report(false, QString());
    });
}

// Reports by hospital number, not by admission. The number is trimmed, and it is blank if
// Form_Load found no patient.
void frmHistory::cmdViewPrevious_Click()
{
    diet::trapped(QStringLiteral("frmHistory.cmdViewPrevious_Click"), 10, [this] {
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("AdmissionDietHistory.rpt")),
                                {txtHospNum->text().trimmed()});
        modGlobals::Show_Report(false, QStringLiteral("Diet History"));
    });
}

void frmHistory::showModal(const DietHistoryInput& input)
{
    frmHistory window(input, shellWindow());
    suite::ui::execModal(&window);
}

frmPrevDietHistory::frmPrevDietHistory(const QString& hospNum, QWidget* parent) : QDialog(parent), m_hospNum(hospNum)
{
    setObjectName(QStringLiteral("frmPrevDietHistory"));
    setWindowTitle(QStringLiteral("Diet History"));
    resize(twipsToPixels(9300), twipsToPixels(6000));
    grdTable = new QTableWidget(this);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->verticalHeader()->hide();
    auto* frame = new QGroupBox(this);
    grdTable2 = new QTableWidget(frame);
    grdTable2->setObjectName(QStringLiteral("grdTable2"));
    (new QVBoxLayout(frame))->addWidget(grdTable2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdTable, 2);
    layout->addWidget(frame, 1);

    const QStringList headers{QString(), QStringLiteral("ID Number"), QStringLiteral("DietID"), QStringLiteral("Diet"),
                              QStringLiteral("Remarks"), QStringLiteral("Diet Remarks"), QStringLiteral("RoomID"),
                              QStringLiteral("TransDate")};
    // Set before the query, so the headings show even when the patient has no orders or the query
    // fails.
    grdTable->setColumnCount(int(headers.size()));
    grdTable->setHorizontalHeaderLabels(headers);
    diet::trapped(QStringLiteral("frmPrevDietHistory.Form_Load"), 10, [this] {
        const RecordSet rs = diet::queries::patientDietHistory(currentConnection(), m_hospNum);
        if (!rs.isEmpty())
            diet::bindGrid(grdTable, rs, true);
    });
    // Repeated after binding, so these captions stand whatever bindGrid put in the header.
    grdTable->setHorizontalHeaderLabels(headers);
    const QList<int> widths{0, 1250, 1100, 1000, 1100, 1500, 1100, 1100};
    for (int i = 0; i < widths.size() && i < grdTable->columnCount(); ++i) {
        grdTable->setColumnWidth(i, twipsToPixels(widths[i]));
        // A width of 0 hides the column outright, which here applies to column 0; the others are
        // shown.
        grdTable->setColumnHidden(i, widths[i] == 0);
    }
}

void frmPrevDietHistory::showModal(const PatientInput& input)
{
    // HospNum is the one field of the input used here.
    frmPrevDietHistory window(input.HospNum, shellWindow());
    suite::ui::execModal(&window);
}
