/*
 * Opens one admission's instruction as a modal dialog, fills it and stores it again. The
 * constructor builds the controls and then calls LoadPatientInfo, which puts the patient's current
 * data in first and lays a saved instruction over it. Save passes through the patient check,
 * ValidateEntry and the date checks before anything is written, and ValidateEntry leaves the check
 * box states in m_flags for the store call. Controls are found by objectName, so the names set in
 * the constructor must match those used in the other methods. Database errors are caught where
 * they arise and reported.
 */
#include "nutrition/frmDietaryInstructions.h"
#include "core/AdmissionNumbers.h"
#include "core/AppErrors.h"
#include "core/DateBox.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "core/clsDietGlobal.h"
#include "lookups/clsDietSearcher.h"
#include "nutrition/CarePlanRules.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/EnterMovesFocus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The position in this list is the patient's stored civil status code, 0 for Child up to 7 for the
// last entry. Reordering it would show wrong states, and a longer or shorter list needs the range
// test in LoadPatientInfo changed too.
const QStringList kCivilStates{QStringLiteral("Child"),    QStringLiteral("Single"),   QStringLiteral("Married"),
                               QStringLiteral("Widow"),    QStringLiteral("Separated"), QStringLiteral("Divorced"),
                               QStringLiteral("Widower"),  QStringLiteral("Anulled")};

// Joins the parts with commas and drops an empty street or barangay together with its comma. With
// street "5 Main St", no barangay, town "Alta" and province "Norte" the result is "5 Main St,
// Alta, Norte".
QString addressOf(const QString& street, const QString& barangay, const QString& town, const QString& province)
{
    QString address;
    if (!street.isEmpty())
        address += street + QStringLiteral(", ");
    if (!barangay.isEmpty())
        address += barangay + QStringLiteral(", ");
    return address + town + QStringLiteral(", ") + province;
}
} // namespace

frmDietaryInstructions::frmDietaryInstructions(const QString& idNum, QWidget* parent) : QDialog(parent), m_idNum(idNum)
{
    setObjectName(QStringLiteral("frmDietaryInstructions"));
    setWindowTitle(QStringLiteral(" "));
    // CustomizeWindowHint with only the title hint gives a title bar without a close button, so
    // the dialog is left through its own buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Makes a named box, read-only unless the caller says otherwise. A length of 0 keeps Qt's
    // default limit. With a limit set, setText cuts longer text as well, so a loaded value can be
    // shortened here and is then saved in that form.
    auto line = [](QWidget* parent, const char* name, int maxLength = 0, bool readOnly = true) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            b->setMaxLength(maxLength);
        b->setReadOnly(readOnly);
        return b;
    };
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Dietary Instructions "), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    title->setFont(big);
    outer->addWidget(title);

    auto* names = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto* ng = new QGridLayout(names);
    ng->addWidget(new QLabel(QStringLiteral("Last Name "), names), 0, 0);
    ng->addWidget(line(names, "txtSname", 30), 0, 1);
    ng->addWidget(new QLabel(QStringLiteral("First Name  "), names), 0, 2);
    ng->addWidget(line(names, "txtFname", 30), 0, 3);
    ng->addWidget(new QLabel(QStringLiteral("Middle Name "), names), 0, 4);
    ng->addWidget(line(names, "txtMname", 30), 0, 5);
    outer->addWidget(names);

    auto* personal = new QGroupBox(QStringLiteral("Personal Information"), this);
    auto* pg = new QGridLayout(personal);
    auto* civil = new QComboBox(personal);
    civil->setObjectName(QStringLiteral("cmbCivilStatus"));
    civil->addItems(kCivilStates);
    // Single is the starting choice, and also the one LoadPatientInfo falls back to for a code it
    // can't use.
    civil->setCurrentIndex(1);
    civil->setEnabled(false);
    auto* sex = new QComboBox(personal);
    sex->setObjectName(QStringLiteral("cmbSex"));
    sex->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    // No sex is selected until a patient's record gives one.
    sex->setCurrentIndex(-1);
    sex->setEnabled(false);
    pg->addWidget(new QLabel(QStringLiteral("Civil Status"), personal), 0, 0);
    pg->addWidget(civil, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("Sex"), personal), 0, 2);
    pg->addWidget(sex, 0, 3);
    pg->addWidget(new QLabel(QStringLiteral("Birth Date"), personal), 0, 4);
    pg->addWidget(line(personal, "txtBirth"), 0, 5);
    pg->addWidget(new QLabel(QStringLiteral("Age"), personal), 0, 6);
    pg->addWidget(line(personal, "txtAge"), 0, 7);
    pg->addWidget(new QLabel(QStringLiteral("Address"), personal), 1, 0);
    pg->addWidget(line(personal, "txtAddress"), 1, 1, 1, 7);
    outer->addWidget(personal);

    auto* di = new QGroupBox(QStringLiteral("Dietary Instructions"), this);
    auto* dg = new QGridLayout(di);
    const struct {
        const char* caption;
        const char* name;
        int maxLength;
    } admission[] = {{"Admission No.", "txtAdmNo", 20}, {"Hospital No.", "txtHospNo", 15}, {"Room No.", "txtRoomNo", 0},
                     {"Admission Date", "txtAdmDate", 10}, {"Religion", "txtreligion", 0}};
    // Three pairs to a row, as label column (i % 3) * 2 and the box beside it. The last entry, i =
    // 4, takes row 1, columns 2 and 3, which leaves columns 4 and 5 of that row for the date.
    for (int i = 0; i < 5; ++i) {
        dg->addWidget(new QLabel(QString::fromLatin1(admission[i].caption), di), i / 3, (i % 3) * 2);
        dg->addWidget(line(di, admission[i].name, admission[i].maxLength), i / 3, (i % 3) * 2 + 1);
    }
    dg->addWidget(new QLabel(QStringLiteral("Date:"), di), 1, 4);
    // Typed or picked; a day that does not exist is refused, never moved.
    auto* date = new dietary::DateBox(di);
    date->setObjectName(QStringLiteral("DIDate"));
    dg->addWidget(date, 1, 5);

    auto* update = new QGroupBox(QStringLiteral("Update Diet"), di);
    auto* ug = new QGridLayout(update);
    ug->addWidget(new QLabel(QStringLiteral("Current Diet"), update), 0, 0);
    auto* current = line(update, "txtDiet");
    // The current diet is for reference and isn't part of what is saved.
    current->setEnabled(false);
    ug->addWidget(current, 0, 1, 1, 3);
    ug->addWidget(new QLabel(QStringLiteral("New Diet"), update), 1, 0);
    auto* dietId = line(update, "txtDietID", 20, false);
    dietId->setProperty(dietary::kKeepsEnter, true); // Enter searches the diet
    ug->addWidget(dietId, 1, 1);
    auto* search = new QToolButton(update);
    search->setObjectName(QStringLiteral("cmdDietSearch"));
    search->setText(QStringLiteral("..."));
    connect(search, &QToolButton::clicked, this, [this] { cmdDietSearch_Click(); });
    ug->addWidget(search, 1, 2);
    auto* newDiet = line(update, "txtNewDiet");
    newDiet->setEnabled(false);
    ug->addWidget(newDiet, 1, 3);
    ug->addWidget(new QLabel(QStringLiteral("Description:"), update), 2, 0);
    // As long as a diet's description may be.
    ug->addWidget(line(update, "txtNewDietDescription", 255), 2, 1, 1, 3);
    ug->addWidget(new QLabel(QStringLiteral("Remarks:"), update), 3, 0);
    auto* remark = line(update, "txtNewRemark", 250, false);
    // The stored text keeps description and remark apart with "|".
    connect(remark, &QLineEdit::textChanged, remark, [remark](const QString& t) {
        if (t.contains(QLatin1Char('|')))
            remark->setText(QString(t).remove(QLatin1Char('|')));
    });
    ug->addWidget(remark, 3, 1, 1, 3);
    dg->addWidget(update, 2, 0, 1, 6);

    auto* types = new QGroupBox(QStringLiteral("Type of DI"), di);
    auto* tl = new QHBoxLayout(types);
    auto* services = new QGroupBox(QStringLiteral("Professional Service"), di);
    auto* sl = new QHBoxLayout(services);
    const struct {
        const char* name;
        const char* caption;
        QHBoxLayout* layout;
    } flags[] = {{"chkTypeofDI_0", "Verbal", tl}, {"chkTypeofDI_1", "V+H.O", tl}, {"chkProfService_0", "Visited", sl},
                 {"chkProfService_1", "DI", sl}};
    // The caption's layout also decides the parent group. The number at the end of each name is
    // part of the key by which ValidateEntry and LoadPatientInfo find the box.
    for (const auto& f : flags) {
        auto* c = new QCheckBox(QString::fromLatin1(f.caption), f.layout == tl ? types : services);
        c->setObjectName(QString::fromLatin1(f.name));
        f.layout->addWidget(c);
    }
    dg->addWidget(types, 3, 0, 1, 3);
    dg->addWidget(services, 3, 3, 1, 3);
    outer->addWidget(di);

    auto* bottom = new QHBoxLayout;
    auto* user = new QLabel(this);
    user->setObjectName(QStringLiteral("lblUserName"));
    bottom->addWidget(user, 1);
    // The index becomes both the name's suffix and the argument of cmdDiPatients_Click, where 0
    // leaves and 1 saves. Save is listed first so that it stands to the left of Exit.
    for (const auto& [index, caption] : {std::pair{1, QStringLiteral("&Save")}, std::pair{0, QStringLiteral("&Exit")}}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("cmdDiPatients_%1").arg(index));
        b->setAutoDefault(false);
        // A structured binding can't be captured by a lambda in C++17, so the index is copied to a
        // plain variable first.
        const int i = index;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdDiPatients_Click(i); });
        bottom->addWidget(b);
    }
    outer->addLayout(bottom);
    dietary::enterMovesFocus(this);
    // Enter in the diet code searches; installed last so it runs first.
    dietId->installEventFilter(this);
    remark->installEventFilter(this);

    // Needs every control in place, since it uses the results of findChild directly.
    LoadPatientInfo();
}

// Returns null for a name that no line box carries, and the callers use the result unchecked. A
// new name must therefore be given to a control in the constructor first.
QLineEdit* frmDietaryInstructions::box(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

// The form lives on the stack, so it and its controls are gone once the modal loop ends.
void frmDietaryInstructions::Show(const dietary::PatientInput& input)
{
    frmDietaryInstructions form(input.IdNum, dietary::shellWindow());
    suite::ui::execModal(&form);
}

// Watches two boxes. Returning true swallows the key, so Enter in the diet code starts the search
// and goes no further. Events not handled here go to QDialog.
bool frmDietaryInstructions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched->objectName() == QLatin1String("txtDietID") && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            cmdDietSearch_Click();
            return true;
        }
        if (watched->objectName() == QLatin1String("txtNewRemark")) {
            // Stops the separator before it reaches the box, so typing it doesn't disturb the text
            // or the cursor.
            if (key->text() == QLatin1String("|"))
                return true;
            // A true result means the key has been dealt with, so the original event must not
            // reach the box as well or the character would be entered twice.
            if (Ovalix::KeyPress::ForwardInUpperCase(watched, key))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the form in two layers, the patient's record and then the saved instruction. It doesn't
// empty the boxes first, so when no patient is found the header stays as it was.
void frmDietaryInstructions::LoadPatientInfo()
{
    // Declared outside the try so that the code after it still runs when a query fails. The fields
    // are then at their defaults and the form gets today's date.
    SavedInstruction saved;
    try {
        auto& searcher = dietary::objDietSearcher();
        if (searcher.PatientListing(m_idNum, stInpatient, true)) {
            auto& p = searcher.Inpatient();
            box("txtSname")->setText(p.LastName());
            box("txtFname")->setText(p.FirstName());
            box("txtMname")->setText(p.MiddleName());
            bool ok = false;
            const int code = p.CivilStatus().toInt(&ok);
            // Only codes 0 to 7 have an entry in the list. "2" selects Married, while an empty
            // text, a word or "9" selects Single.
            findChild<QComboBox*>(QStringLiteral("cmbCivilStatus"))->setCurrentIndex(ok && code >= 0 && code <= 7 ? code : 1);
            const QString sex = p.Sex().trimmed().toUpper();
            findChild<QComboBox*>(QStringLiteral("cmbSex"))
                ->setCurrentIndex(sex == QLatin1String("M") ? 0 : sex == QLatin1String("F") ? 1 : -1);
            box("txtBirth")->setText(p.BirthDate());
            box("txtAge")->setText(p.Age());
            box("txtAddress")->setText(addressOf(p.HouseStreet(), p.Barangay(), p.Town(), p.Province()));
            box("txtAdmNo")->setText(p.IDNumber());
            box("txtHospNo")->setText(p.HospitalNumber());
            box("txtRoomNo")->setText(p.RoomID());
            box("txtAdmDate")->setText(p.AdmDate());
            // The new diet starts as the current one, so an instruction can be saved without a
            // search. A saved instruction replaces these values further down.
            for (const char* name : {"txtDiet", "txtNewDiet", "txtNewDietDescription"})
                box(name)->setText(p.Diet());
            box("txtDietID")->setText(p.DietID());
            box("txtreligion")->setText(p.Religion());
        }
        saved = dietary::objDietGlobal().GetSaveDI(m_idNum);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmDietaryInstructions.LoadPatientInfo"), 0);
    }
    // Only the first ten characters are read, so "03/05/2024 08:30" gives March 5, 2024. A text
    // that isn't a date in this format, or an empty one, becomes today.
    QDate date = QDate::fromString(saved.DIDate.left(10), QStringLiteral("MM/dd/yyyy"));
    if (!date.isValid())
        date = QDate::currentDate();
    findChild<dietary::DateBox*>(QStringLiteral("DIDate"))->setDate(date);
    box("txtNewRemark")->setText(saved.DIRemarks);
    // A saved instruction shows the diet it was given for, so saving it
    // again unchanged stores the same instruction.
    if (!saved.DIDietID.isEmpty()) {
        box("txtDietID")->setText(saved.DIDietID);
        box("txtNewDiet")->setText(saved.DIDiet);
        box("txtNewDietDescription")->setText(saved.DIDietDescription);
    }
    auto* user = findChild<QLabel*>(QStringLiteral("lblUserName"));
    user->setText(saved.UserName);
    user->setVisible(!saved.UserName.isEmpty());
    const QList<QPair<const char*, QString>> flags{{"chkProfService_0", saved.VisitedType},
                                                   {"chkProfService_1", saved.DIType},
                                                   {"chkTypeofDI_0", saved.VerbalType},
                                                   {"chkTypeofDI_1", saved.VHOType}};
    // A value other than "1" or "0" leaves the box as it is, which is unticked on a newly built
    // form.
    for (const auto& [name, value] : flags)
        if (value == QLatin1String("1") || value == QLatin1String("0"))
            findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(value == QLatin1String("1"));
}

QString frmDietaryInstructions::patientTypeOf(const QString& admNo)
{
    return dietary::isInPatientNumber(admNo) ? QStringLiteral("I") : QStringLiteral("O");
}

// Fills m_flags before testing them, so they are current even when the entry is refused. One
// service and one type are enough, and both of a pair may be ticked. The services are tested
// first, so with nothing ticked only their message appears.
bool frmDietaryInstructions::ValidateEntry()
{
    auto flag = [this](const char* name) {
        return findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    m_flags.VisitedType = flag("chkProfService_0");
    m_flags.DIType = flag("chkProfService_1");
    m_flags.VerbalType = flag("chkTypeofDI_0");
    m_flags.VHOType = flag("chkTypeofDI_1");
    if (m_flags.VisitedType == QLatin1String("0") && m_flags.DIType == QLatin1String("0")) {
        suite::ui::message(QStringLiteral("You have to choose at least one(1) professional services..."), QMessageBox::Ok,
                           QStringLiteral("Information"), QMessageBox::Information, this);
        return false;
    }
    if (m_flags.VerbalType == QLatin1String("0") && m_flags.VHOType == QLatin1String("0")) {
        suite::ui::message(QStringLiteral("You have to choose at least one(1) DI Type..."), QMessageBox::Ok,
                           QStringLiteral("Information"), QMessageBox::Information, this);
        return false;
    }
    return true;
}

// Each failed check returns with the dialog still open and the input kept. Only a completed store
// call reaches accept().
void frmDietaryInstructions::cmdDiPatients_Click(int index)
{
    if (index == 0) {
        reject();
        return;
    }
    // The admission number is filled only from a found patient, so an empty one means there is
    // nobody to store the instruction for.
    if (box("txtAdmNo")->text().trimmed().isEmpty()) {
        suite::ui::message(QStringLiteral("Please select a patient first."), QMessageBox::Ok, QStringLiteral("Information"),
                           QMessageBox::Information, this);
        return;
    }
    // ValidateEntry has already shown what is missing, and this general message follows it. The
    // call must stay ahead of the store call, which uses the flags it sets.
    if (!ValidateEntry()) {
        suite::ui::message(QStringLiteral("You Have To Complete Data Input."), QMessageBox::Ok, QStringLiteral("Information"),
                           QMessageBox::Information, this);
        return;
    }
    const QDate date = findChild<dietary::DateBox*>(QStringLiteral("DIDate"))->takeDate(this);
    if (!date.isValid())
        return;
    // An empty text means the date is accepted. Anything else is the message to show.
    if (const QString refusal = nutrition::instructionDateRefusal(date, box("txtAdmDate")->text()); !refusal.isEmpty()) {
        suite::ui::message(refusal, QMessageBox::Ok, QStringLiteral("Information"), QMessageBox::Information, this);
        return;
    }
    try {
        // The patient type goes with this instruction only; the shared one
        // belongs to the patient list.
        dietary::objDietGlobal().GetDIPatient(date.toString(QStringLiteral("MM/dd/yyyy")),
                            box("txtAdmNo")->text(), box("txtDietID")->text(), patientTypeOf(box("txtAdmNo")->text()),
                            dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeCode() : QString(),
                            box("txtRoomNo")->text(),
                            box("txtNewDietDescription")->text() + QLatin1Char('|') + box("txtNewRemark")->text(),
                            m_flags.VisitedType, m_flags.DIType, m_flags.VerbalType, m_flags.VHOType);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmDietaryInstructions.cmdDiPatients_Click"), 0);
        return;
    }
    suite::ui::message(QStringLiteral("Data Successfully Save"), QMessageBox::Ok, QStringLiteral("Information"),
                       QMessageBox::Information, this);
    accept();
}

// Serves both the "..." button and Enter in the code box, with the typed text as the search term.
// A search that returns false leaves all three diet boxes unchanged.
void frmDietaryInstructions::cmdDietSearch_Click()
{
    try {
        auto& searcher = dietary::objDietSearcher();
        if (!searcher.SearchListing(box("txtDietID")->text(), 301, true))
            return;
        // Code, name and description are replaced together so that they belong to the same diet.
        // The description comes from the found diet's Remark.
        box("txtDietID")->setText(searcher.Diet().DietID());
        box("txtNewDiet")->setText(searcher.Diet().Diet());
        box("txtNewDietDescription")->setText(searcher.Diet().Remark());
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmDietaryInstructions.cmdDietSearch_Click"), 0);
    }
}
