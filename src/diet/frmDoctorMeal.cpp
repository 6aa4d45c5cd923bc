/*
 * Lists the pending doctors' meals and opens the processing dialog for the picked one. Rows are
 * filled by LoadPending_DoctorsMeal, which also puts the admission and sequence numbers in
 * zero-width columns; ProcessSelectedMeal reads them back, runs the modal dialog, then loads the
 * list again. showModeless keeps at most one window from its own calls through g_instance and
 * raises it on later calls.
 */
#include "diet/frmDoctorMeal.h"
#include "diet/DietForm.h"
#include "diet/DietQueries.h"
#include "diet/frmProcessDoctorsMeal.h"

#include "core/Program.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace dietary;
using suite::db::RecordSet;
using suite::ui::twipsToPixels;

namespace {
// QPointer turns null when the window is destroyed, so after a close instance() gives null and
// showModeless builds a new window.
QPointer<frmDoctorMeal> g_instance;
}

frmDoctorMeal::frmDoctorMeal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDoctorMeal"));
    setWindowTitle(QStringLiteral("Doctor Meal"));
    // Wide enough for whole names and dates at the default font.
    resize(twipsToPixels(13500), twipsToPixels(6015));

    lvwRequest = new QTreeWidget(this);
    lvwRequest->setObjectName(QStringLiteral("lvwRequest"));
    lvwRequest->setRootIsDecorated(false);
    diet::setListColumns(lvwRequest,
                         {QString(), QStringLiteral("Patient Name"), QStringLiteral("Attending Physician"),
                          QStringLiteral("Operation Date"), QStringLiteral("Requesting Nurse"), QStringLiteral("IDNum"),
                          QStringLiteral("SequenceNum")},
                         {0, 3600, 2700, 2600, 2700, 0, 0});
    cmdProcess = new QPushButton(QStringLiteral("Process"), this);
    cmdProcess->setObjectName(QStringLiteral("cmdProcess"));
    Command2 = new QPushButton(QStringLiteral("Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {cmdProcess, Command2})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdProcess);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwRequest);
    layout->addLayout(buttons);

    connect(cmdProcess, &QPushButton::clicked, this, &frmDoctorMeal::ProcessSelectedMeal);
    // The signal's item and column are dropped; the slot works from the current row, which a
    // double-click has set.
    connect(lvwRequest, &QTreeWidget::itemDoubleClicked, this, &frmDoctorMeal::ProcessSelectedMeal);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);

    LoadPending_DoctorsMeal();
}

void frmDoctorMeal::LoadPending_DoctorsMeal()
{
    lvwRequest->clear();
    diet::trapped(QStringLiteral("frmDoctorMeal.LoadPending_DoctorsMeal"), 10, [this] {
        const diet::WaitCursor hourglass;
        const RecordSet rs = diet::queries::pendingDoctorsMeals(*session().dbMainConnection, QStringLiteral("0"));
        for (int i = 0; i < rs.recordCount(); ++i) {
            auto* item = new QTreeWidgetItem(lvwRequest);
            item->setText(1, rs.textAt(i, QStringLiteral("PatientName")));
            item->setText(2, rs.textAt(i, QStringLiteral("AttendingPhysician")));
            item->setText(3, RecordSet::displayText(rs.valueAt(i, QStringLiteral("OperationDateTime"))));
            item->setText(4, rs.textAt(i, QStringLiteral("RequestingNurse")));
            item->setText(5, rs.textAt(i, QStringLiteral("IdNum")));
            item->setText(6, rs.textAt(i, QStringLiteral("RecCount")));
        }
    });
}

void frmDoctorMeal::ProcessSelectedMeal()
{
    QTreeWidgetItem* item = lvwRequest->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString idNum = item->text(5);
    // Text that is no number gives 0, and RecCount has to fit 16 bits, at most 32767.
    const qint16 sequence = qint16(item->text(6).toInt());
    {
        // The braces end the dialog's life before the list is reloaded.
        frmProcessDoctorsMeal window(idNum, sequence, this);
        suite::ui::execModal(&window);
    }
    // Runs whatever the dialog's outcome. The reload deletes the rows, item included, which is why
    // both keys were copied out beforehand.
    LoadPending_DoctorsMeal();
    diet::resumeDoctorMealMonitor();
}

frmDoctorMeal* frmDoctorMeal::instance() { return g_instance.data(); }

void frmDoctorMeal::showModeless(const NoInput&)
{
    if (!g_instance) {
        g_instance = new frmDoctorMeal(shellWindow());
        // Makes Exit destroy the window instead of hiding it, which in turn empties g_instance. A
        // window built directly through the constructor does not get this.
        g_instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_instance->show();
    g_instance->raise();
    g_instance->activateWindow();
}
