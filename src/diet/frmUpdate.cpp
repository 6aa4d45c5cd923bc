/*
 * Runs a modal window that looks up one admission, shows its current diet, and stores a new diet,
 * remark and counseling flags. showModal builds the window and calls SetUp, which looks the
 * patient up and fills the boxes; after that the button handlers and the event filter take over.
 * The boxes themselves carry the state: later steps read back what earlier ones wrote, with
 * m_hospNum kept beside them for Fill and the save. The new-diet frame stays disabled until Fill
 * has run to its end. Lookups and the save run inside diet::trapped, whose result decides whether
 * saving closes the window.
 */
#include "diet/frmUpdate.h"
#include "diet/DietForm.h"
#include "diet/DietQueries.h"

#include "core/Program.h"
#include "core/Session.h"
#include "core/Shell.h"
#include "suite/ui/CappedText.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace dietary;

namespace {
const QString kCaption = QStringLiteral("  Update Patient's Diet");
constexpr int kRemarkLength = 255; // tbpatient2.DietRemarks
}

frmUpdate::frmUpdate(const UpdateDietInput& input, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(kCaption);
    // Gives the window a title bar without a close button, so leaving goes through Save or Exit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto box = [this](const char* name, bool readOnly = true) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        return edit;
    };
    auto memo = [this](const char* name) {
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setTabChangesFocus(true);
        edit->setMaximumHeight(54);
        return edit;
    };
    auto frame = [this](const char* name, const QString& caption) {
        auto* group = new QGroupBox(caption, this);
        group->setObjectName(QString::fromLatin1(name));
        return group;
    };
    // Puts each label and its widget on one grid row, in list order; r moves on only with the
    // second addWidget. Adding a widget to the group's layout also moves it from the dialog into
    // the group, so disabling a group disables the widgets in it.
    auto rows = [](QGroupBox* group, const QList<QPair<QString, QWidget*>>& list) {
        auto* grid = new QGridLayout(group);
        int r = 0;
        for (const auto& [label, widget] : list) {
            grid->addWidget(new QLabel(label, group), r, 0, Qt::AlignTop);
            grid->addWidget(widget, r++, 1);
        }
        return grid;
    };

    txtAdmNum = box("txtAdmNum");
    txtRoom = box("txtRoom");
    txtPatient = box("txtPatient");
    txtAge = box("txtAge");
    txtNationality = box("txtNationality");
    txtReligion = box("txtReligion");
    txtDoctor = box("txtDoctor");
    Frame1 = frame("Frame1", QStringLiteral("Patient Information"));
    rows(Frame1, {{QStringLiteral("Admission No:"), txtAdmNum}, {QStringLiteral("Room No:"), txtRoom},
                  {QStringLiteral("Patient Name:"), txtPatient}, {QStringLiteral("Age:"), txtAge},
                  {QStringLiteral("Nationality:"), txtNationality}, {QStringLiteral("Religion:"), txtReligion},
                  {QStringLiteral("Attending Dr.:"), txtDoctor}});

    txtCurrentDiet = box("txtCurrentDiet");
    txtCurrentDescription = box("txtCurrentDescription");
    txtCurrentRemark = memo("txtCurrentRemark");
    Frame2 = frame("Frame2", QStringLiteral("Current Diet"));
    rows(Frame2, {{QStringLiteral("Diet:"), txtCurrentDiet}, {QStringLiteral("Description:"), txtCurrentDescription},
                  {QStringLiteral("Remarks:"), txtCurrentRemark}});

    fraNewDiet = frame("fraNewDiet", QStringLiteral("UPDATE PATIENT'S DIET"));
    // Filled by DietLookup alone, so a code here means a diet was found or picked. Save and Exit
    // both test this box for that reason, not the diet name, which can hold half-typed text.
    txtNewDietID = box("txtNewDietID");
    // The one line edit the user can type in; the others made by box() are read-only.
    txtNewDiet = box("txtNewDiet", false);
    txtNewDietDescription = box("txtNewDietDescription");
    txtRemarkCode = box("txtRemarkCode");
    // Kept out of sight: cmdSearchRemarks_Click hands it to the remark pick list together with the
    // remark box, and the save does not read it.
    txtRemarkCode->hide();
    txtNewRemark = new QPlainTextEdit(this);
    txtNewRemark->setObjectName(QStringLiteral("txtNewRemark"));
    txtNewRemark->setTabChangesFocus(true); // Enter starts a new line; Tab moves on
    txtNewRemark->setMaximumHeight(54);
    // sp_Diet_PatientDietUpdate cuts remarks at the same 255 characters, so a change to one limit
    // needs the same change to the other.
    suite::ui::capLength(txtNewRemark, kRemarkLength);
    cmdDietSearch = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
    cmdDietSearch->setObjectName(QStringLiteral("cmdDietSearch"));
    cmdSearchRemarks = new QPushButton(QStringLiteral("Search Remarks"), this);
    cmdSearchRemarks->setObjectName(QStringLiteral("cmdSearchRemarks"));
    {
        auto* grid = new QGridLayout(fraNewDiet);
        grid->addWidget(new QLabel(QStringLiteral("Code:"), fraNewDiet), 0, 0);
        auto* code = new QHBoxLayout;
        code->addWidget(txtNewDietID);
        code->addWidget(cmdDietSearch);
        code->addWidget(txtNewDiet, 2);
        grid->addLayout(code, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Description:"), fraNewDiet), 1, 0);
        grid->addWidget(txtNewDietDescription, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Search Remarks:"), fraNewDiet), 2, 0);
        auto* remark = new QHBoxLayout;
        remark->addWidget(cmdSearchRemarks);
        remark->addWidget(txtRemarkCode);
        remark->addStretch();
        grid->addLayout(remark, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("Remarks:"), fraNewDiet), 3, 0, Qt::AlignTop);
        grid->addWidget(txtNewRemark, 3, 1);
    }
    // Closed until Fill has loaded a patient, so no diet can be entered for an admission that was
    // not found or is discharged.
    fraNewDiet->setEnabled(false);
    txtNewDietID->setFixedWidth(90);
    txtNewDiet->setMinimumWidth(220);

    txtDiagnosis = memo("txtDiagnosis");
    txtComplaint = memo("txtComplaint");
    fraAdmissionInfo = frame("fraAdmissionInfo", QStringLiteral("Admission Information"));
    rows(fraAdmissionInfo, {{QStringLiteral("Admitting Diagnosis"), txtDiagnosis}, {QStringLiteral("Chief Complaint"), txtComplaint}});

    Frame3 = frame("Frame3", QStringLiteral("Allergy"));
    {
        auto* list = new QVBoxLayout(Frame3);
        for (int i = 0; i < 5; ++i) {
            lblAllergy[i] = new QLabel(Frame3);
            lblAllergy[i]->setObjectName(QStringLiteral("lblAllergy_%1").arg(i));
            list->addWidget(lblAllergy[i]);
        }
    }

    Frame4 = frame("Frame4", QStringLiteral("For Diet Counseling"));
    optIsCounseling[0] = new QRadioButton(QStringLiteral("Yes"), Frame4);
    optIsCounseling[0]->setObjectName(QStringLiteral("optIsCounseling_0"));
    optIsCounseling[1] = new QRadioButton(QStringLiteral("No"), Frame4);
    optIsCounseling[1]->setObjectName(QStringLiteral("optIsCounseling_1"));
    auto* options = new QButtonGroup(this);
    options->addButton(optIsCounseling[0]);
    options->addButton(optIsCounseling[1]);
    chkIfDoneCounseling = new QCheckBox(QStringLiteral("Done Counseling"), Frame4);
    chkIfDoneCounseling->setObjectName(QStringLiteral("chkIfDoneCounseling"));
    chkIfDoneCounseling->setEnabled(false);
    {
        auto* list = new QVBoxLayout(Frame4);
        list->addWidget(optIsCounseling[0]);
        list->addWidget(optIsCounseling[1]);
        list->addWidget(chkIfDoneCounseling);
    }

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Push buttons in a QDialog are auto-default, and Enter in a line edit would then click one of
    // them. Enter is used here to start lookups.
    for (QPushButton* b : {cmdSave, cmdExit, cmdDietSearch, cmdSearchRemarks})
        b->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addWidget(Frame2);
    left->addWidget(fraNewDiet);
    auto* right = new QVBoxLayout;
    right->addWidget(fraAdmissionInfo);
    right->addWidget(Frame3);
    right->addWidget(Frame4);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    right->addLayout(buttons);
    setMinimumWidth(860);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    // A different admission number makes the loaded patient stale, so the new-diet frame closes
    // until Fill opens it again.
    connect(txtAdmNum, &QLineEdit::textChanged, this, [this] { fraNewDiet->setEnabled(false); });
    // An emptied box is ignored and leaves the Save button as it is.
    for (QLineEdit* edit : {txtNewDiet, txtNewDietID})
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!text.isEmpty())
                cmdSave->setEnabled(true);
        });
    // Listening to Yes is enough: the group is exclusive, so choosing No unchecks Yes and arrives
    // here as false. Done Counseling is then cleared too, as it has a meaning only under Yes.
    connect(optIsCounseling[0], &QRadioButton::toggled, this, [this](bool yes) {
        chkIfDoneCounseling->setEnabled(yes);
        if (!yes)
            chkIfDoneCounseling->setChecked(false);
    });
    // The lambda selects the overload without arguments; a plain member pointer would be
    // ambiguous.
    connect(cmdDietSearch, &QPushButton::clicked, this, [this] { DietLookup(); });
    connect(cmdSearchRemarks, &QPushButton::clicked, this, &frmUpdate::cmdSearchRemarks_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmUpdate::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmUpdate::cmdExit_Click);
    for (QLineEdit* edit : {txtAdmNum, txtNewDiet, txtNewDietID})
        edit->installEventFilter(this);

    // The window works on the patient list's selected row.
    m_admNum = input.AdmNum;
    // When not listed, the box stays empty, SetUp skips the patient lookup and the new-diet frame
    // remains disabled.
    if (input.Listed)
        txtAdmNum->setText(m_admNum);
}

// Returns true only when an admitted, undischarged patient was found and copied into the boxes.
// `found` is set as the last step inside trapped, so an early return or a failure halfway leaves
// it false and Fill is not run.
bool frmUpdate::lookUpPatient()
{
    bool found = false;
    diet::trapped(QStringLiteral("frmUpdate.SetUp"), 30, [&] {
        const auto patient = diet::findInpatient(txtAdmNum->text());
        if (!patient)
            return;
        // A discharge date ends the lookup before any box is changed.
        if (!patient->dcrDate.isEmpty()) {
            suite::ui::message(QStringLiteral("Cannot update diet because the patient is already discharged."), QMessageBox::Ok,
                               QString(), QMessageBox::Warning, this);
            return;
        }
        // If the stored number differs from the box's text, this fires textChanged and disables
        // the new-diet frame. Fill must therefore come after it.
        txtAdmNum->setText(patient->idNum);
        m_hospNum = patient->hospNum;
        txtRoom->setText(patient->roomId);
        txtPatient->setText(patient->name);
        txtDoctor->setText(patient->doctor);
        txtAge->setText(patient->age);
        txtNationality->setText(patient->nationality);
        txtReligion->setText(patient->religion);
        found = true;
    });
    // Runs outside the block above because Fill traps its own errors; a failure there does not
    // change the result returned here.
    if (found)
        Fill();
    return found;
}

// Needs m_hospNum for the allergies and the admission box for the current diet, both set by
// lookUpPatient.
void frmUpdate::Fill()
{
    diet::trapped(QStringLiteral("frmUpdate.Fill"), 20, [this] {
        // Cleared before the query, so a failing query leaves blank labels and not an earlier
        // patient's allergies.
        for (QLabel* label : lblAllergy)
            label->clear();
        const QStringList allergies = diet::queries::allergies(currentConnection(), m_hospNum);
        // value(i) gives an empty string past the end of the list: with two allergies, labels 0
        // and 1 are filled and 2 to 4 stay blank.
        for (int i = 0; i < 5; ++i)
            lblAllergy[i]->setText(allergies.value(i));
        if (const auto info = diet::queries::admissionInfo(currentConnection(), txtAdmNum->text())) {
            txtCurrentDiet->setText(info->diet);
            txtCurrentDescription->setText(info->description);
            txtCurrentRemark->setPlainText(info->remarks);
            txtDiagnosis->setPlainText(info->diagnosis);
            txtComplaint->setPlainText(info->complaint);
        }
        // Last on purpose: if a query above fails, the frame stays closed.
        fraNewDiet->setEnabled(true);
    });
}

void frmUpdate::LoadCounselingFlags()
{
    diet::trapped(QStringLiteral("frmUpdate.LoadCounselingFlags"), 10, [this] {
        const diet::StoredDiet stored = diet::queries::storedDiet(currentConnection(), txtAdmNum->text());
        // With nothing stored, neither option is checked, and cmdSave_Click stores that as no
        // counseling.
        if (!stored.exists)
            return;
        // Must come before the check box is set, because switching Yes on or off runs the toggled
        // handler, which can clear Done Counseling.
        optIsCounseling[stored.isDietCounseling ? 0 : 1]->setChecked(true);
        // Done counts only together with counseling: stored flags of no counseling but done select
        // No and show the box unchecked and disabled.
        chkIfDoneCounseling->setChecked(stored.isDietCounseling && stored.isDoneCounseling);
        chkIfDoneCounseling->setEnabled(stored.isDietCounseling);
    });
}

void frmUpdate::SetUp()
{
    if (!txtAdmNum->text().isEmpty()) {
        txtAdmNum->setFocus();
        lookUpPatient();
    }
    LoadCounselingFlags();
    // A filled patient name shows that the lookup succeeded. The cursor then goes to the diet
    // name, or straight to the remark when a new diet is already described.
    if (!txtPatient->text().isEmpty()) {
        txtNewDiet->setFocus();
        if (!txtNewDietDescription->text().isEmpty())
            txtNewRemark->setFocus();
    }
}

void frmUpdate::DietLookup() { DietLookup(txtNewDiet->text()); }

void frmUpdate::DietLookup(const QString& text)
{
    diet::trapped(QStringLiteral("frmUpdate.DietLookup"), 10, [this, text] {
        const auto picked = diet::findDiet(text);
        // Without a diet the boxes keep their text, and eventFilter relies on the unchanged code
        // to see that nothing was picked.
        if (!picked)
            return;
        txtNewDiet->setText(picked->diet);
        txtNewDietID->setText(picked->dietId);
        txtNewDietDescription->setText(picked->remark);
        txtNewRemark->setFocus();
        cmdSave->setEnabled(true);
    });
}

// Sees keys before the watched boxes do, so it also works on read-only ones. Returning true
// swallows the key; otherwise it goes on to the box.
bool frmUpdate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtAdmNum && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusNextChild();
            lookUpPatient();
            return true;
        }
        // Any typed key in the diet boxes starts the lookup, with the box's
        // text as the key leaves it: the first letter typed is searched for
        // too, not lost to the pick list. A diet found or picked replaces the
        // text; otherwise the key goes into the box.
        if ((watched == txtNewDiet || watched == txtNewDietID) && !key->text().isEmpty() && key->key() != Qt::Key_Tab
            && key->key() != Qt::Key_Backtab) {
            auto* box = static_cast<QLineEdit*>(watched);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            QString typed = box->text();
            // Builds the text as it would stand after the key. With "so" and the cursor at the
            // end, "f" gives "sof"; with "soft" fully selected, "l" gives "l". Enter and
            // unprintable keys search for the box's text unchanged.
            if (!enter && key->text().at(0).isPrint()) {
                const int at = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
                if (box->hasSelectedText())
                    typed.remove(at, box->selectedText().size());
                typed.insert(at, key->text());
            }
            // DietLookup returns nothing, so a changed code is the sign that it filled the boxes.
            // The key is then swallowed, or its letter would be added to the diet name just set.
            // Enter is swallowed either way and never reaches the dialog.
            const QString before = txtNewDietID->text();
            DietLookup(typed);
            if (txtNewDietID->text() != before || enter)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmUpdate::cmdSearchRemarks_Click()
{
    diet::trapped(QStringLiteral("frmUpdate.cmdSearchRemarks_Click"), 10, [this] { diet::pickDietRemark(txtRemarkCode, txtNewRemark); });
}

void frmUpdate::cmdSave_Click()
{
    // A diet code is required even when only the counseling flags were changed.
    if (txtNewDietID->text().trimmed().isEmpty()) {
        suite::ui::message(QStringLiteral("Please enter Diet to proceed."), QMessageBox::Ok, QString(), QMessageBox::Information, this);
        return;
    }
    diet::queries::DietUpdate update;
    update.idNum = txtAdmNum->text().trimmed();
    update.hospNum = m_hospNum;
    // Filled by position: new code, name and remark, then the remark and description of the diet
    // being replaced. The order must match the struct's fields.
    update.diet = {txtNewDietID->text(), txtNewDiet->text(), txtNewRemark->toPlainText(), txtCurrentRemark->toPlainText(),
                   txtCurrentDescription->text()};
    // False when neither option is checked, as well as for No.
    update.isDietCounseling = optIsCounseling[0]->isChecked() && !optIsCounseling[1]->isChecked();
    update.isDoneCounseling = chkIfDoneCounseling->isChecked();
    const bool saved = diet::trapped(QStringLiteral("frmUpdate.cmdSave_Click"), 40,
                                     [&] { diet::queries::saveDietUpdate(currentConnection(), update, session().audit()); });
    // After a failed save the window stays open with everything the user entered.
    if (!saved)
        return;
    suite::ui::message(QStringLiteral("Patient's diet has been updated."), QMessageBox::Ok, QString(), QMessageBox::Information, this);
    // The list is rebuilt before accept() ends the modal loop, so showModal has no result to hand
    // to its caller.
    diet::refreshPatientList();
    accept();
}

void frmUpdate::cmdExit_Click()
{
    // Asks only when a diet code has been filled in; without one the window closes at once.
    if (!txtNewDietID->text().isEmpty()
        && suite::ui::message(QStringLiteral("Data will not be saved. Are you sure to exit?"), QMessageBox::Yes | QMessageBox::No,
                              kCaption, QMessageBox::Warning, this)
               != QMessageBox::Yes)
        return;
    // Named with its class to get past the override below, which does nothing; a plain reject()
    // would leave the window open.
    QDialog::reject();
}

void frmUpdate::reject() {}

// The window lives on the stack and is destroyed with its child widgets once the modal loop ends.
void frmUpdate::showModal(const UpdateDietInput& input)
{
    frmUpdate window(input, shellWindow());
    // Set up once: coming back from a pick list keeps what the user chose.
    window.SetUp();
    suite::ui::execModal(&window);
}
