/*
 * Shows the tube-feeding record of one admission for editing, and asks for the delivery time of a
 * feeding card. In the first dialog the constructor builds the boxes and then loads them; Update
 * checks the entries, saves them together with the description as first loaded, and closes. The
 * boxes themselves hold the data between load and save and are found by object name. The second
 * dialog keeps no record: it refreshes the server date and passes it with the typed time to the
 * report.
 */
#include "nutrition/frmTubeFeeding.h"
#include "core/AppErrors.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "core/clsDietGlobal.h"
#include "core/modGlobals.h"
#include "nutrition/CarePlanRules.h"
#include "nutrition/NutritionQueries.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/EnterMovesFocus.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace nutrition;

frmTubeFeeding::frmTubeFeeding(const QString& idNum, QWidget* parent) : QDialog(parent), m_idNum(idNum)
{
    setObjectName(QStringLiteral("frmTubeFeeding"));
    setWindowTitle(QStringLiteral("Enteral Feeding"));
    // These hints leave a title bar without a close button, so leaving goes through the dialog's
    // reject or accept.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(480); // whole patient names and diet descriptions
    auto* outer = new QVBoxLayout(this);
    // Each tuple holds object name, label, whether the box can be edited and its longest entry,
    // where 0 sets no limit. The object name is the key by which box() finds the field later.
    auto frame = [&](const QString& caption, const QList<std::tuple<const char*, const char*, bool, int>>& boxes) {
        auto* g = new QGroupBox(caption, this);
        auto* l = new QGridLayout(g);
        int row = 0;
        for (const auto& [name, label, editable, maxLength] : boxes) {
            l->addWidget(new QLabel(QString::fromLatin1(label), g), row, 0);
            auto* b = new QLineEdit(g);
            b->setObjectName(QString::fromLatin1(name));
            b->setReadOnly(!editable);
            if (maxLength > 0)
                b->setMaxLength(maxLength);
            l->addWidget(b, row++, 1);
        }
        outer->addWidget(g);
    };
    frame(QStringLiteral("Patient Information"),
          {{"txtAdmNum", "Admission No:", false, 0}, {"txtRoom", "Room No:", false, 0}, {"txtPatient", "Patient Name:", false, 0}});
    // Lengths follow the columns the save writes.
    frame(QStringLiteral("Diet"), {{"txtCurrentDiet", "Diet:", false, 0},
                                   {"txtCurrentRemark", "Remarks:", false, 0},
                                   {"txtCurrentDescription", "Description:", true, 255},
                                   {"txtCalories", "Calories Prep. :", true, 40},
                                   {"txtVolume", "Volume Prep. :", true, 40},
                                   {"txtGoodUntil", "GoodUntil :", true, 40}});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* update = new QPushButton(QStringLiteral("&Update"), this);
    update->setObjectName(QStringLiteral("cmdUpdate"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    for (auto* b : {update, close}) {
        // With auto-default on, Enter in a box could press Update and save half-finished entries.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(update, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    outer->addLayout(buttons);
    dietary::enterMovesFocus(this);
    // Comes last because it writes into boxes that must already exist.
    Form_Load();
}

// Gives null for a name the constructor did not create, and callers use the result directly, so
// the names must match exactly.
QLineEdit* frmTubeFeeding::box(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

void frmTubeFeeding::Show(const dietary::PatientInput& input)
{
    frmTubeFeeding form(input.IdNum, dietary::shellWindow());
    suite::ui::execModal(&form);
}

// With no record the boxes stay empty, and the blank admission number then makes Update refuse.
void frmTubeFeeding::Form_Load()
{
    try {
        Module1::Refresh_ServerDate();
        const auto rs = viewTubeFeeding(dietary::currentConnection(), m_idNum);
        if (rs.isEmpty())
            return;
        // Two similar columns feed different boxes: REMARKS fills the read-only Remarks, Remark
        // the editable Description.
        const QList<QPair<const char*, const char*>> fields{
            {"txtAdmNum", "IdNum"},         {"txtRoom", "RoomID"},         {"txtPatient", "PatientName"},
            {"txtCurrentDiet", "DietID"},   {"txtCurrentRemark", "REMARKS"}, {"txtCurrentDescription", "Remark"},
            {"txtCalories", "Calories"},    {"txtVolume", "Volume"},       {"txtGoodUntil", "GoodUntil"}};
        for (const auto& [name, column] : fields)
            box(name)->setText(rs.text(QString::fromLatin1(column)));
        // Read back from the box rather than the record, since the box cuts text to 255
        // characters: a stored description of 300 is remembered as its first 255, so an untouched
        // box still equals the loaded value.
        m_loadedDescription = box("txtCurrentDescription")->text();
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmTubeFeeding.Form_Load"), 0);
    }
}

void frmTubeFeeding::cmdUpdate_Click()
{
    if (box("txtAdmNum")->text().trimmed().isEmpty()) {
        suite::ui::message(QStringLiteral("Please select a patient first."), QMessageBox::Ok, QStringLiteral("Message"),
                           QMessageBox::Information, this);
        return;
    }
    // Calories are a number and Good Until a real day before they are stored
    // and printed on the feeding card.
    for (const auto& [name, kind] : {std::pair{"txtCalories", EntryKind::Number}, std::pair{"txtGoodUntil", EntryKind::Date}}) {
        // An empty refusal means the entry is accepted. The first refused box gets the focus and
        // nothing is saved; Calories is tested before Good Until.
        if (const QString refusal = entryRefusal(kind, box(name)->text()); !refusal.isEmpty()) {
            suite::ui::message(refusal, QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information, this);
            box(name)->setFocus();
            return;
        }
    }
    try {
        // Values go by position, with volume before calories, unlike the order on screen. The
        // loaded description goes along so that the save can tell whether it was changed.
        saveTubeFeeding(dietary::currentConnection(),
                        {box("txtAdmNum")->text(), box("txtRoom")->text(), box("txtCurrentDescription")->text(),
                         box("txtCurrentDiet")->text(), box("txtVolume")->text(), box("txtCalories")->text(),
                         box("txtGoodUntil")->text(), m_loadedDescription});
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmTubeFeeding.cmdUpdate_Click"), 0);
        return;
    }
    suite::ui::message(QStringLiteral("Record Saved!"), QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information, this);
    accept();
}

frmTF::frmTF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTF"));
    setWindowTitle(QStringLiteral(" Dietary"));
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Enter Time Delivered"), this);
    auto* l = new QHBoxLayout(frame);
    auto* time = new QLineEdit(frame);
    time->setObjectName(QStringLiteral("txtTime"));
    l->addWidget(time);
    outer->addWidget(frame);
    auto* enter = new QPushButton(QStringLiteral("&Enter"), this);
    enter->setObjectName(QStringLiteral("cmdEnter"));
    enter->setAutoDefault(false);
    connect(enter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
    outer->addWidget(enter);
}

void frmTF::Show(const dietary::NoInput&)
{
    frmTF form(dietary::shellWindow());
    suite::ui::execModal(&form);
}

void frmTF::cmdEnter_Click()
{
    // The card carries today's date as the server has it now.
    try {
        dietary::objDietGlobal().LoadServerDate();
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmTF.cmdEnter_Click"), 0);
        // No card is made when the date can't be read; the prompt stays open for another try.
        return;
    }
    // Report parameters go by position: the fixed "2", the server date, then the trimmed time,
    // which is passed on even when empty. The dialog isn't closed here, so a further card can be
    // printed.
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("OFCard.rpt")),
                            {QStringLiteral("2"), dietary::session().ServerDate,
                             findChild<QLineEdit*>(QStringLiteral("txtTime"))->text().trimmed()});
    modGlobals::Show_Report(false, QStringLiteral("Tube Feeding Card"));
}
