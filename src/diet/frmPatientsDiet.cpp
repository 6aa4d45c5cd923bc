/*
 * Shows one admission's particulars with up to ten diet rows, and appends the diets picked in
 * them. The constructor builds the widgets and then runs Form_Load, which fills the boxes and
 * enables Save once it has found a patient who is not discharged. DietLookup, started by a search
 * button or by Enter in a code box, fills a row's visible boxes and its hidden id. That id marks a
 * pick not yet saved: rows loaded from storage leave it empty, Save sends the rows that carry one
 * and clears the ids after success.
 */
#include "diet/frmPatientsDiet.h"
#include "diet/DietForm.h"
#include "diet/DietQueries.h"

#include "core/Program.h"
#include "core/Session.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace dietary;

namespace {
constexpr int kRemarkLength = 255; // tbPatientDiets.Remarks
}

frmPatientsDiet::frmPatientsDiet(const PatientInput& input, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPatientsDiet"));
    setWindowTitle(QStringLiteral("Patients Diet"));

    // A box starts as a child of the dialog; the group box whose layout takes it in becomes its
    // parent later. The flag separates what the user types (codes and remarks) from what the code
    // alone fills in.
    auto box = [this](const QString& name, bool readOnly) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(readOnly);
        return edit;
    };
    txtAdmNum = box(QStringLiteral("txtAdmNum"), true);
    txtHospnum = box(QStringLiteral("txtHospnum"), true);
    txtRoom = box(QStringLiteral("txtRoom"), true);
    txtAge = box(QStringLiteral("txtAge"), true);
    txtPatient = box(QStringLiteral("txtPatient"), true);
    txtNationality = box(QStringLiteral("txtNationality"), true);
    txtReligion = box(QStringLiteral("txtReligion"), true);
    txtDoctor = box(QStringLiteral("txtDoctor"), true);

    auto* heading = new QLabel(QStringLiteral("Patient's Diet  "), this);
    QFont f = heading->font();
    f.setPointSize(14);
    f.setBold(true);
    heading->setFont(f);

    auto* Frame1 = new QGroupBox(QStringLiteral("Patient Information"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* info = new QGridLayout(Frame1);
    const QList<QPair<QString, QLineEdit*>> fields{
        {QStringLiteral("Admission No:"), txtAdmNum}, {QStringLiteral("Hosp No:"), txtHospnum},
        {QStringLiteral("Room No:"), txtRoom},        {QStringLiteral("Age:"), txtAge},
        {QStringLiteral("Patient Name:"), txtPatient}, {QStringLiteral("Nationality:"), txtNationality},
        {QStringLiteral("Religion:"), txtReligion},   {QStringLiteral("Attending Dr.:"), txtDoctor}};
    // Four fields to a column, label and box side by side. Nationality, at i = 5, gets row 1, with
    // its label in column 2 and its box in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        info->addWidget(new QLabel(fields[i].first, Frame1), i % 4, (i / 4) * 2);
        info->addWidget(fields[i].second, i % 4, (i / 4) * 2 + 1);
    }

    auto* Frame2 = new QGroupBox(QStringLiteral("Patient Diet"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* rows = new QGridLayout(Frame2);
    rows->addWidget(new QLabel(QStringLiteral("Diet Description"), Frame2), 0, 3);
    rows->addWidget(new QLabel(QStringLiteral("Remarks"), Frame2), 0, 4);
    for (int i = 0; i < kRows; ++i) {
        txtDietCode[i] = box(QStringLiteral("txtDietCode_%1").arg(i), false);
        cmdDietSearch[i] = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), Frame2);
        cmdDietSearch[i]->setObjectName(QStringLiteral("cmdDietSearch_%1").arg(i));
        cmdDietSearch[i]->setAutoDefault(false);
        txtDietDesc[i] = box(QStringLiteral("txtDietDesc_%1").arg(i), true);
        txtRemarks[i] = box(QStringLiteral("txtRemarks_%1").arg(i), false);
        // The limit holds for setText too, so a longer remark set by code would be cut at 255
        // characters.
        txtRemarks[i]->setMaxLength(kRemarkLength);
        // Joins no layout and stays hidden. The duplicate check and Save read this id, not the
        // text in the code box.
        txtDietId[i] = box(QStringLiteral("txtDietId_%1").arg(i), true);
        txtDietId[i]->hide();
        rows->addWidget(new QLabel(QStringLiteral("Diet ID %1").arg(i + 1), Frame2), i + 1, 0);
        rows->addWidget(txtDietCode[i], i + 1, 1);
        rows->addWidget(cmdDietSearch[i], i + 1, 2);
        rows->addWidget(txtDietDesc[i], i + 1, 3);
        rows->addWidget(txtRemarks[i], i + 1, 4);
        txtDietCode[i]->installEventFilter(this);
        connect(cmdDietSearch[i], &QPushButton::clicked, this, [this, i] { DietLookup(i); });
        // Typed letters become capitals.
        connect(txtDietCode[i], &QLineEdit::textEdited, this, [edit = txtDietCode[i]](const QString& text) {
            // setText puts the cursor at the end, so its place is kept and restored: an x typed
            // after the A of ABC gives AXBC with the cursor still at 2. textEdited fires for
            // typing but not for setText, so the handler does not set itself off again.
            const int at = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(at);
        });
    }

    Command1[0] = new QPushButton(QStringLiteral("&Save"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1_0"));
    Command1[1] = new QPushButton(QStringLiteral("&Exit"), this);
    Command1[1]->setObjectName(QStringLiteral("Command1_1"));
    for (QPushButton* b : Command1)
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);

    connect(Command1[0], &QPushButton::clicked, this, &frmPatientsDiet::Save);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::accept);

    // Must come last: it writes to the boxes and to Command1, which have to exist by then.
    Form_Load(input.IdNum);
}

// Fills the window for one admission. If the patient is not found or is discharged, the boxes stay
// empty and Save stays disabled: both early returns leave the lambda before the line that enables
// it.
void frmPatientsDiet::Form_Load(const QString& idNum)
{
    // Save needs a patient: without one it would settle requests of no one.
    Command1[0]->setEnabled(false);
    diet::trapped(QStringLiteral("frmPatientsDiet.Form_Load"), 10, [&] {
        const auto patient = diet::findInpatient(idNum);
        if (!patient)
            return;
        if (!patient->dcrDate.isEmpty()) {
            suite::ui::message(QStringLiteral("Cannot update diet because the patient is already discharged."), QMessageBox::Ok,
                               QString(), QMessageBox::Warning, this);
            return;
        }
        txtAdmNum->setText(patient->idNum);
        txtHospnum->setText(patient->hospNum);
        txtRoom->setText(patient->roomId);
        txtPatient->setText(patient->name);
        txtDoctor->setText(patient->doctor);
        txtAge->setText(patient->age);
        txtNationality->setText(patient->nationality);
        txtReligion->setText(patient->religion);
        Command1[0]->setEnabled(true);
        const auto stored = diet::queries::patientDiets(currentConnection(), patient->idNum);
        // 3 stored diets fill rows 0 to 2; of 12, the first ten are shown. txtDietId stays empty
        // here, or Save would append these diets a second time.
        for (int i = 0; i < std::min<int>(stored.size(), kRows); ++i) {
            txtDietCode[i]->setText(stored[i].dietId);
            txtDietDesc[i]->setText(stored[i].diet);
            txtRemarks[i]->setText(stored[i].remarks);
        }
    });
}

// Finds a diet from the text in row k's code box and writes it to that row. When nothing is
// picked, the row keeps what it had.
void frmPatientsDiet::DietLookup(int k)
{
    diet::trapped(QStringLiteral("frmPatientsDiet.DietLookup"), 10, [this, k] {
        const auto picked = diet::findDiet(txtDietCode[k]->text());
        if (!picked)
            return;
        txtDietCode[k]->setText(picked->diet);
        txtDietId[k]->setText(picked->dietId);
        txtDietDesc[k]->setText(picked->remark);
        // The new id already stands in row k, so k itself is skipped or it would match. If row 0
        // holds id 14 and row 2 picks 14 too, j = 0 matches and row 2 loses its code, description
        // and id; its remark stays.
        for (int j = 0; j < kRows; ++j) {
            if (j == k || txtDietId[j]->text() != txtDietId[k]->text())
                continue;
            suite::ui::message(QStringLiteral("Diet Already Selected..."), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
            txtDietCode[k]->clear();
            txtDietDesc[k]->clear();
            txtDietId[k]->clear();
            break;
        }
    });
}

// Enter in a code box looks up its diet and moves the focus one row down, even when nothing was
// picked; the tenth row keeps the focus. Returning true stops the key there, so neither the box
// nor the dialog acts on it.
bool frmPatientsDiet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int k = 0; k < kRows; ++k) {
            if (watched != txtDietCode[k] || (key != Qt::Key_Return && key != Qt::Key_Enter))
                continue;
            DietLookup(k);
            if (k + 1 < kRows)
                txtDietCode[k + 1]->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPatientsDiet::Save()
{
    // Save is public, so it checks for a patient itself besides relying on the disabled button.
    if (txtAdmNum->text().trimmed().isEmpty())
        return;
    // Picks in rows 1 and 3 give a list of two, in row order. Without picks the list is empty and
    // saveSeveralDiets is still called.
    QVector<diet::queries::PickedDiet> picked;
    for (int i = 0; i < kRows; ++i)
        if (!txtDietId[i]->text().isEmpty())
            picked.push_back({txtDietId[i]->text(), txtRemarks[i]->text()});
    const bool saved = diet::trapped(QStringLiteral("frmPatientsDiet.Save"), 20, [&] {
        diet::queries::saveSeveralDiets(currentConnection(), txtAdmNum->text().trimmed(), txtHospnum->text(), txtRoom->text(), picked,
                                        session().audit());
    });
    // After a failure the ids are still in place, so the same picks can be sent again.
    if (!saved)
        return;
    // Saved rows are stored diets now: a second Save appends only new picks.
    for (QLineEdit* id : txtDietId)
        id->clear();
    suite::ui::message(QStringLiteral("Data Successfully Save..."), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
}

void frmPatientsDiet::showModal(const PatientInput& input)
{
    frmPatientsDiet window(input, shellWindow());
    suite::ui::execModal(&window);
}
