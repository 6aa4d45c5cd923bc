/*
 * Registers a new walk-in patient or corrects an existing one, depending on whether the
 * constructor got a hospital number. Key presses in the boxes go through one event filter, which
 * walks the focus, starts the town and civil-status searches and works out the age. A search
 * leaves its code in strZipCode or strCivilStatusID, which a new registration saves, while edit
 * mode saves the text of the boxes. The dialog is accepted only after the database call has gone
 * through; an error leaves it open.
 */
#include "assessment/frmCashWalkInPatient.h"
#include "assessment/AssessmentQueries.h"
#include "core/ChargeComponents.h"
#include "assessment/WalkInRules.h"

#include "core/AppErrors.h"
#include "core/Program.h"
#include "suite/components/SuiteComponents.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using suite::ui::twips;
using namespace charges::walkin;

namespace {
// The values index txtInfo, kLabels and kMaxLength alike, so a new box needs its entry at the same
// position in both tables and a larger array in the header.
enum Box { LastName, FirstName, MiddleName, Age, HouseStreet, Barangay, Town, CivilStatus };
const char* const kLabels[] = {"Lastname :", "Firstname :", "Middlename :", "Age :", "St./House No. :", "Barangay :",
                               "Town/Province :", "Civil Status :"};
// The lengths of the columns the boxes are saved in.
const int kMaxLength[] = {60, 60, 60, 2, 120, 80, 80, 20};

// The code search of the registration (objCodeSearch2): kind 0 towns, kind 13 civil status.
bool pickTown(const QString& criteria, QString& code, QString& town, QString& province)
{
    auto& search = charges::codeSearch2();
    // On false the output arguments keep what the caller put in them; the record is read only
    // after a successful search.
    if (!search.SearchListing(criteria, Tarquil::clsCodeSearch::Address))
        return false;
    code = search.AddressRecord.ResultCode;
    town = search.AddressRecord.Town;
    province = search.AddressRecord.Province;
    return true;
}
bool pickCivilStatus(const QString& criteria, QString& code, QString& name)
{
    auto& search = charges::codeSearch2();
    if (!search.SearchListing(criteria, Tarquil::clsCodeSearch::CivilStatus))
        return false;
    code = search.CivilStatusRecord.ResultCode;
    name = search.CivilStatusRecord.CivilStatus;
    return true;
}
} // namespace

frmCashWalkInPatient::frmCashWalkInPatient(const QString& hospNum, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_edit(!hospNum.isEmpty())
{
    setObjectName(QStringLiteral("frmCashWalkInPatient"));
    setWindowTitle(QStringLiteral("Register Walk-in Patient"));
    setFixedSize(suite::ui::twipsToPixels(6600), suite::ui::twipsToPixels(6000));

    // Rows in the order Enter walks them: names, birth date, age, address,
    // town, civil status, sex.
    const auto label = [this](const QString& text, int top) {
        auto* l = new QLabel(text, this);
        l->setGeometry(twips(240, top + 30, 1800, 300));
    };
    // Qt chains focus in order of creation and focusNextChild follows that chain, so moving one of
    // the box calls below changes where Enter goes. Each ".." button comes right after its own
    // box.
    const auto box = [&](int index, int top, int width) {
        label(QString::fromLatin1(kLabels[index]), top);
        txtInfo[index] = new QLineEdit(this);
        txtInfo[index]->setObjectName(QStringLiteral("txtInfo_%1").arg(index));
        txtInfo[index]->setGeometry(twips(2100, top, width, 330));
        txtInfo[index]->setMaxLength(kMaxLength[index]);
        txtInfo[index]->installEventFilter(this);
    };
    box(LastName, 240, 4000);
    box(FirstName, 660, 4000);
    box(MiddleName, 1080, 4000);
    label(QStringLiteral("Date of Birth :"), 1500);
    mskBirth = new QLineEdit(this);
    mskBirth->setObjectName(QStringLiteral("mskBirth"));
    mskBirth->setGeometry(twips(2100, 1500, 1500, 330));
    mskBirth->setInputMask(QStringLiteral("99/99/9999;_"));
    mskBirth->installEventFilter(this);
    box(Age, 1920, 600);
    box(HouseStreet, 2340, 4000);
    box(Barangay, 2760, 4000);
    box(Town, 3180, 3500);
    cmdTown = new QPushButton(QStringLiteral(".."), this);
    cmdTown->setObjectName(QStringLiteral("cmdTown"));
    cmdTown->setGeometry(twips(5640, 3180, 460, 330));
    box(CivilStatus, 3600, 3500);
    cmdCivil = new QPushButton(QStringLiteral(".."), this);
    cmdCivil->setObjectName(QStringLiteral("cmdCivil"));
    cmdCivil->setGeometry(twips(5640, 3600, 460, 330));
    label(QStringLiteral("Sex :"), 4020);
    cboSex = new QComboBox(this);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboSex->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    cboSex->setGeometry(twips(2100, 4020, 1500, 330));
    cboSex->installEventFilter(this);

    // Never shown: it carries the hospital number from loadPatient to cmdSave_Click and stays
    // empty for a new registration.
    lblHospnum = new QLabel(this);
    lblHospnum->setObjectName(QStringLiteral("lblHospnum"));
    lblHospnum->setGeometry(twips(-3000, -3000, 1200, 300));
    lblHospnum->hide();

    cmdOption[0] = new QPushButton(QStringLiteral("&Save"), this);
    cmdOption[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        cmdOption[i]->setGeometry(twips(2100 + i * 1800, 4800, 1600, 450));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter, which here walks
        // the boxes, could then press one.
        cmdOption[i]->setAutoDefault(false);
    }
    for (QPushButton* b : {cmdTown, cmdCivil})
        b->setAutoDefault(false);

    connect(cmdTown, &QPushButton::clicked, this, &frmCashWalkInPatient::cmdTown_Click);
    connect(cmdCivil, &QPushButton::clicked, this, &frmCashWalkInPatient::cmdCivil_Click);
    connect(cmdOption[0], &QPushButton::clicked, this, &frmCashWalkInPatient::cmdSave_Click);
    connect(cmdOption[1], &QPushButton::clicked, this, &frmCashWalkInPatient::cmdCancel_Click);
    // A code picked through a search no longer holds once its box is edited.
    connect(txtInfo[Town], &QLineEdit::textEdited, this, [this] { strZipCode.clear(); });
    // textEdited comes from typing and not from setText, so the name a search writes into the box
    // does not wipe the code it has just stored.
    connect(txtInfo[CivilStatus], &QLineEdit::textEdited, this, [this] { strCivilStatusID.clear(); });

    if (m_edit)
        loadPatient(hospNum);
    else
        charges::codeSearch2().SearchMode = true;
}

void frmCashWalkInPatient::loadPatient(const QString& hospNum)
{
    // Set before the read, so the number is kept even when no record is found or the read fails.
    lblHospnum->setText(hospNum);
    try {
        const auto p = readCashPatient(dietary::currentConnection(), hospNum);
        if (!p)
            return;
        txtInfo[LastName]->setText(p->lastName);
        txtInfo[FirstName]->setText(p->firstName);
        txtInfo[MiddleName]->setText(p->middleName);
        if (p->birthDate.isValid())
            mskBirth->setText(p->birthDate.toString(QStringLiteral("MM/dd/yyyy")));
        txtInfo[Age]->setText(p->age);
        txtInfo[HouseStreet]->setText(p->houseStreet);
        txtInfo[Barangay]->setText(p->barangay);
        // The box shows the stored town code here, not the town's name. Edit mode saves the box as
        // it stands: this code, or "Town, Province" after a new pick.
        txtInfo[Town]->setText(p->zipCode);
        txtInfo[CivilStatus]->setText(p->civilStatus.isEmpty() ? QString() : dietary::CivilStatusText(p->civilStatus));
        cboSex->setCurrentIndex(p->sex == QLatin1String("M") ? 0 : 1);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmCashWalkInPatient.Form_Load"), 20);
    }
}

// Returning true swallows the key, returning false lets the control handle it. The order of the
// tests matters: the controls with rules of their own come first, then Enter for the remaining
// boxes, then the Age box, and what is left goes to the upper-case forwarding.
bool frmCashWalkInPatient::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == mskBirth) {
        if (enter) {
            // Focus stays in the box until the date is acceptable; an empty box counts as
            // acceptable.
            if (ComputeAge())
                focusNextChild();
            return true;
        }
        return false;
    }
    if (watched == cboSex) {
        if (enter) {
            focusNextChild();
            return true;
        }
        return false;
    }
    // Enter searches instead of moving on; searchTown itself moves the focus once a town is
    // picked.
    if (watched == txtInfo[Town] && enter) {
        searchTown(txtInfo[Town]->text());
        return true;
    }
    if (watched == txtInfo[CivilStatus] && enter) {
        searchCivilStatus(txtInfo[CivilStatus]->text());
        return true;
    }
    if (enter) {
        focusNextChild();
        return true;
    }
    if (watched == txtInfo[Age]) {
        // Digits, the point and the slash are typed; any other key moves on.
        const QString text = key->text();
        // The empty test must come before at(0): arrow keys and the like carry no text. Control
        // characters such as Tab are not printable and keep their usual effect. So "7" is typed,
        // while "A" is dropped and moves the focus.
        if (text.isEmpty() || key->key() == Qt::Key_Backspace || text.at(0).isDigit() || text == QLatin1String(".")
            || text == QLatin1String("/") || !text.at(0).isPrint())
            return false;
        focusNextChild();
        return true;
    }
    return Ovalix::KeyPress::ForwardInUpperCase(watched, key);
}

bool frmCashWalkInPatient::birthDateTyped() const
{
    // The mask's slashes are part of text(), so an untouched box reads "//" and has to be stripped
    // before the empty test.
    return !QString(mskBirth->text()).remove(QLatin1Char('/')).trimmed().isEmpty();
}

bool frmCashWalkInPatient::birthDateAcceptable()
{
    if (!birthDateTyped())
        return true;
    const QDate birth = parseBirthDate(mskBirth->text());
    // The age is measured at the server's date, so a wrong clock on the workstation does not
    // change the outcome. A negative age is the sign for refusal.
    const QDate today = dietary::currentConnection().serverNow().date();
    if (calendarAge(birth, today) >= 0)
        return true;
    suite::ui::message(QStringLiteral("Please enter a valid date of birth (mm/dd/yyyy)."), QMessageBox::Ok,
                       QStringLiteral("Message"), QMessageBox::Warning, this);
    mskBirth->setFocus();
    return false;
}

bool frmCashWalkInPatient::ComputeAge()
{
    if (!birthDateAcceptable())
        return false;
    const QDate birth = parseBirthDate(mskBirth->text());
    // An empty box gets past the check above; testing the date again keeps it from overwriting an
    // age typed by hand.
    if (birth.isValid())
        txtInfo[Age]->setText(QString::number(calendarAge(birth, dietary::currentConnection().serverNow().date())));
    return true;
}

void frmCashWalkInPatient::cmdTown_Click() { searchTown(txtInfo[Town]->text()); }
// Searches with an empty criterion whatever the box holds, whereas Enter in the box passes its
// text.
void frmCashWalkInPatient::cmdCivil_Click() { searchCivilStatus(QString()); }

void frmCashWalkInPatient::searchTown(const QString& criteria)
{
    QString code, town, province;
    bool picked = false;
    try {
        picked = pickTown(criteria, code, town, province);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmCashWalkInPatient.searchTown"), 10);
        return;
    }
    // The code is stored along with the text, so both belong to the same pick. The move starts
    // from the control that has the focus, which may be the box or its button.
    if (picked) {
        strZipCode = code;
        // townValue in the procedures matches a town by this same "Town, Province" form, so the
        // separator has to stay the same in both places.
        txtInfo[Town]->setText(town.trimmed() + QStringLiteral(", ") + province.trimmed());
        focusNextChild();
        return;
    }
    suite::ui::message(QStringLiteral("Code not exist!"), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
    txtInfo[Town]->setFocus();
}

void frmCashWalkInPatient::searchCivilStatus(const QString& criteria)
{
    QString code, name;
    bool picked = false;
    try {
        picked = pickCivilStatus(criteria, code, name);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmCashWalkInPatient.searchCivilStatus"), 10);
        return;
    }
    if (picked) {
        strCivilStatusID = code;
        txtInfo[CivilStatus]->setText(name);
        focusNextChild();
        return;
    }
    suite::ui::message(QStringLiteral("Code not exist!"), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
    txtInfo[CivilStatus]->setFocus();
}

void frmCashWalkInPatient::cmdSave_Click()
{
    // One of the two names is enough; the save is refused only when both are blank.
    if (txtInfo[LastName]->text().trimmed().isEmpty() && txtInfo[FirstName]->text().trimmed().isEmpty()) {
        suite::ui::message(QStringLiteral("Please enter the Patient`s lastname and firstname!"), QMessageBox::Ok,
                           QStringLiteral("Message"), QMessageBox::NoIcon, this);
        txtInfo[LastName]->setFocus();
        return;
    }
    if (!birthDateAcceptable())
        return;
    // Lets both branches below send an empty text instead of the bare slashes of the mask.
    const bool birthTyped = birthDateTyped();
    CashPatient p;
    p.hospNum = lblHospnum->text();
    p.lastName = txtInfo[LastName]->text();
    p.firstName = txtInfo[FirstName]->text();
    p.middleName = txtInfo[MiddleName]->text();
    p.age = txtInfo[Age]->text();
    p.houseStreet = txtInfo[HouseStreet]->text();
    p.barangay = txtInfo[Barangay]->text();
    try {
        auto& c = dietary::currentConnection();
        // The two modes send different forms of the same fields: an edit sends what the controls
        // show, such as "Male" and the civil status by name, a new registration sends "M" or "F"
        // and the codes picked through the searches.
        if (m_edit) {
            p.zipCode = txtInfo[Town]->text();
            p.sex = cboSex->currentText();
            p.civilStatus = txtInfo[CivilStatus]->text();
            // No matching row is turned into a DbError, so it takes the same way out as a failed
            // statement: the message is shown and the form stays open.
            if (!updateCashPatient(c, p, birthTyped ? mskBirth->text() : QString()))
                throw suite::db::DbError(QStringLiteral("No walk-in patient has the hospital number %1.").arg(p.hospNum));
            suite::ui::message(QStringLiteral("Successfully Save!"), QMessageBox::Ok, QStringLiteral("Information"),
                               QMessageBox::Warning, this);
        } else {
            p.zipCode = strZipCode;
            p.sex = cboSex->currentText().trimmed() == QLatin1String("Male") ? QStringLiteral("M") : QStringLiteral("F");
            p.civilStatus = strCivilStatusID;
            addCashPatient(c, p, birthTyped ? mskBirth->text().trimmed() : QString());
        }
    } catch (const suite::db::DbError& e) {
        // Nothing was saved: the form stays open with what was typed.
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmCashWalkInPatient.cmdOption_Click"), 30);
        return;
    }
    // Reached only after a successful save, so a failed or cancelled registration leaves the
    // session's patient class alone.
    dietary::session().strPatientClass = QStringLiteral("W");
    accept();
}

void frmCashWalkInPatient::cmdCancel_Click()
{
    if (dietary::ConfirmClose(this))
        reject();
}
