/*
 * Shows one diet request and lets the user accept it, revoke it or carry it over to charging.
 * ProcessRequest builds the window, whose constructor loads the request, and opens it only if
 * there was one to load. Accept and Revoke each run a query that returns how many requests it
 * marked; zero is taken to mean that someone else got there first. Charge checks the account and
 * the patient, then hands the patient's details to the charging form. The window's own reject does
 * nothing, so the code closes it through QDialog::reject or accept.
 */
#include "diet/frmProcessRequest.h"
#include "diet/DietForm.h"
#include "diet/DietQueries.h"

#include "core/AppErrors.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "core/Session.h"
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
#include <QTableWidget>
#include <QVBoxLayout>

using namespace dietary;
using suite::db::RecordSet;
using suite::ui::twipsToPixels;

namespace {
const QString kCaption = QStringLiteral("Process Request");
}

frmProcessRequest::frmProcessRequest(const QString& entryId, const QString& hospNum, const QString& idNum, QWidget* parent)
    : QDialog(parent), m_entryId(entryId), m_hospNum(hospNum), m_inboxIdNum(idNum)
{
    setObjectName(QStringLiteral("frmProcessRequest"));
    setWindowTitle(kCaption);
    // CustomizeWindowHint with just the title hint gives a title bar without a close box, so
    // leaving goes through the buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsToPixels(8340), twipsToPixels(5700));

    const QFont boxFont(QStringLiteral("Verdana"), 9);
    auto box = [&](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFont(boxFont);
        return edit;
    };
    txtDate = box("txtDate");
    txtName = box("txtName");
    txtDiet = box("txtDiet");
    txtNurse = box("txtNurse");
    txtRemarks = new QPlainTextEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setReadOnly(true);
    txtRemarks->setFont(boxFont);
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->setMaximumHeight(60);

    grdRequest = new QTableWidget(this);
    grdRequest->setObjectName(QStringLiteral("grdRequest"));
    grdRequest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRequest->verticalHeader()->hide();
    grdRequest->setFixedHeight(twipsToPixels(1455));

    auto* request = new QGroupBox(QStringLiteral("Request"), this);
    request->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
    request->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(0,0,128); }"));
    auto* grid = new QGridLayout(request);
    // Child widgets inherit the group box's bold font, so each label gets the plain one
    // explicitly.
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, request);
        l->setFont(boxFont);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Request Date/Time: ")), 0, 0);
    grid->addWidget(txtDate, 0, 1);
    grid->addWidget(label(QStringLiteral("Patient Name:")), 1, 0);
    grid->addWidget(txtName, 1, 1);
    grid->addWidget(label(QStringLiteral("Diet request")), 2, 0);
    grid->addWidget(txtDiet, 2, 1);
    grid->addWidget(grdRequest, 3, 1);
    grid->addWidget(txtRemarks, 4, 1);
    txtRemarks->setAccessibleName(QStringLiteral("Remarks"));
    grid->addWidget(label(QStringLiteral("Requesting Nurse")), 5, 0);
    grid->addWidget(txtNurse, 5, 1);

    auto* process = new QGroupBox(QStringLiteral("Process"), this);
    auto* buttons = new QVBoxLayout(process);
    // Adds each button to the layout as it is made, so the order of the four calls below is the
    // order on screen.
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, process);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(QFont(QStringLiteral("Verdana"), 9));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cmdCharge = button("cmdCharge", QStringLiteral("&Charge"));
    cmdAccept = button("cmdAccept", QStringLiteral("&Accept"));
    cmdRevoke = button("cmdRevoke", QStringLiteral("&Revoke"));
    cmdCancel = button("cmdCancel", QStringLiteral("E&xit"));
    buttons->addStretch();
    // The request in reading order; then Revoke is reached from Exit, and
    // leads on to Accept.
    const QList<QWidget*> reading{txtDate, txtName, txtDiet, grdRequest, txtRemarks, txtNurse, cmdCharge, cmdCancel, cmdRevoke, cmdAccept};
    // Links neighbouring pairs, nine calls for the ten widgets; the bound i + 1 keeps the last
    // pair inside the list.
    for (int i = 0; i + 1 < reading.size(); ++i)
        setTabOrder(reading[i], reading[i + 1]);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(request, 1);
    layout->addWidget(process);

    connect(cmdAccept, &QPushButton::clicked, this, &frmProcessRequest::cmdAccept_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmProcessRequest::cmdRevoke_Click);
    connect(cmdCharge, &QPushButton::clicked, this, &frmProcessRequest::cmdCharge_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmProcessRequest::cmdCancel_Click);

    Form_Load();
}

// Loads the request by the admission number the window was opened with. If none is found, the
// return leaves the boxes empty and m_requestIdNum unset.
void frmProcessRequest::Form_Load()
{
    diet::trapped(QStringLiteral("frmProcessRequest.Form_Load"), 10, [this] {
        const auto request = diet::queries::loadRequest(*session().dbMainConnection, m_inboxIdNum);
        if (!request)
            return;
        // With ap in the format, hh counts from 01 to 12, so 14:05 shows as 02:05 pm. An invalid
        // date gives an empty box.
        txtDate->setText(request->requestDate.isValid() ? request->requestDate.toString(QStringLiteral("MM/dd/yyyy hh:mm ap"))
                                                        : QString());
        txtName->setText(request->patient);
        txtDiet->setText(request->request);
        txtRemarks->setPlainText(request->remarks);
        txtNurse->setText(request->nurse);
        // From here on the buttons work with the admission number stored in the request, not with
        // the one passed to the constructor.
        m_requestIdNum = request->idNum;
        // An extra meal is accepted through its charge.
        cmdAccept->setEnabled(!request->extraMeal);
        diet::bindGrid(grdRequest, diet::queries::requestedDiets(*session().dbMainConnection, m_requestIdNum), false);
        // A width of 0 hides the column, so columns 0 and 1 disappear and 2 and 3 get 1200 and
        // 3000 twips. The loop must follow bindGrid, which settles the column count, and it stops
        // at the shorter of the two: a grid of three columns ends at i = 2.
        const QList<int> widths{0, 0, 1200, 3000};
        for (int i = 0; i < grdRequest->columnCount() && i < widths.size(); ++i) {
            grdRequest->setColumnHidden(i, widths[i] == 0);
            grdRequest->setColumnWidth(i, twipsToPixels(widths[i]));
        }
    });
}

// Reports a request that can no longer be processed and closes the window. It has to name
// QDialog::reject, because this class's own reject is empty.
void frmProcessRequest::alreadyProcessed()
{
    suite::ui::message(QStringLiteral("This request has already been processed."), QMessageBox::Ok, kCaption,
                       QMessageBox::Information, this);
    QDialog::reject();
}

// Accepts the request with the diets listed in the grid, then closes the window if at least one
// request was marked.
void frmProcessRequest::cmdAccept_Click()
{
    if (!requestLoaded())
        return alreadyProcessed();
    QStringList diets;
    // Column 2 is the first visible one. Two filled rows give two entries; cells without an item
    // are skipped, and if none remain the text of the Diet request box is sent as the single
    // entry.
    for (int row = 0; row < grdRequest->rowCount(); ++row)
        if (QTableWidgetItem* item = grdRequest->item(row, 2))
            diets << item->text();
    if (diets.isEmpty())
        diets << txtDiet->text();
    int marked = 0;
    const bool done = diet::trapped(QStringLiteral("frmProcessRequest.cmdAccept_Click"), 20, [&] {
        // Lives no longer than the lambda, so it is gone before a message box opens.
        const diet::WaitCursor hourglass;
        marked = diet::queries::acceptRequest(currentConnection(), m_requestIdNum, m_hospNum, txtName->text(), diets,
                                              session().audit());
    });
    // A failed call leaves the window open so the user can try again; a call that ran but marked
    // nothing goes on to alreadyProcessed.
    if (!done)
        return;
    if (marked == 0)
        return alreadyProcessed();
    suite::ui::message(QStringLiteral("Request has been accepted."), QMessageBox::Ok, kCaption, QMessageBox::Information, this);
    accept();
}

// Shared by the Revoke button and by the closed-account question in cmdCharge_Click. Both check
// requestLoaded() first, as this method does not. On success, or when nothing was marked, it
// closes the window itself; after a failure the window stays.
void frmProcessRequest::revoke()
{
    int marked = 0;
    const bool done = diet::trapped(QStringLiteral("frmProcessRequest.cmdRevoke_Click"), 10, [&] {
        const diet::WaitCursor hourglass;
        marked = diet::queries::revokeRequest(*session().dbMainConnection, m_requestIdNum, session().audit().employee);
    });
    if (!done)
        return;
    if (marked == 0)
        return alreadyProcessed();
    suite::ui::message(QStringLiteral("Request has been revoked."), QMessageBox::Ok, kCaption, QMessageBox::Information, this);
    accept();
}

void frmProcessRequest::cmdRevoke_Click()
{
    if (!requestLoaded())
        return alreadyProcessed();
    revoke();
}

// Leads the request to the charging form. The checks run in order: account open, cash basis,
// patient still confined. A closed account leads to revoking or closing, a positive cash basis
// check returns with the window still open, and a patient who is not found closes it.
void frmProcessRequest::cmdCharge_Click()
{
    if (!requestLoaded())
        return alreadyProcessed();
    diet::trapped(QStringLiteral("frmProcessRequest.cmdCharge_Click"), 10, [this] {
        if (!diet::queries::accountOpen(*session().dbMainConnection, m_requestIdNum)) {
            if (suite::ui::message(QStringLiteral("The patient's account is already closed. Revoke request?"),
                                   QMessageBox::Yes | QMessageBox::No, kCaption, QMessageBox::Question, this)
                == QMessageBox::Yes) {
                revoke();
                // revoke has already dealt with the window, so nothing may follow it here.
                return;
            }
            QDialog::reject();
            return;
        }
        // Check_CashBasis is called only when the setting is on.
        if (dietary::session().settings.IsActiveCashBasis && Check_CashBasis(m_requestIdNum))
            return;
        const RecordSet patient = diet::findConfinedPatient(m_requestIdNum);
        if (patient.isEmpty()) {
            suite::ui::message(QStringLiteral("Patient not found."), QMessageBox::Ok, kCaption, QMessageBox::Information, this);
            QDialog::reject();
            return;
        }
        auto text = [&](const char* column) { return patient.text(QString::fromLatin1(column)); };
        const QString civil = text("CivilStatus").trimmed();
        // Designated initializers must follow the order in which ChargeRequestHeader declares its
        // members. A blank civil status becomes 1, while text that is not a number becomes 0
        // through toInt. Only M gives sex 0; F, a blank or anything else gives 1. Diet joins id
        // and name with a space, so 5 and Soft become "5 Soft".
        const ChargeRequestHeader header{.LastName = text("LastName"),
                                         .FirstName = text("FirstName"),
                                         .MiddleName = text("MiddleName"),
                                         .CivilStatus = civil.isEmpty() ? 1 : civil.toInt(),
                                         .Sex = text("Sex").trimmed() == QStringLiteral("M") ? 0 : 1,
                                         .BirthDate = RecordSet::displayText(patient.value(QStringLiteral("BirthDate"))),
                                         .Age = text("Age"),
                                         .AdmNo = m_requestIdNum,
                                         .HospNo = text("HospNum"),
                                         .RoomNo = text("RoomID"),
                                         .AdmDate = RecordSet::displayText(patient.value(QStringLiteral("AdmDate"))),
                                         .Diet = text("DietID") + QLatin1Char(' ') + text("Diet")};
        // The patient list's selection stays the one last worked on: the
        // request's admission is not kept.
        showForm(forms::frmCharging, {.IdNum = m_requestIdNum,
                                      .Listed = false,
                                      .Request = true,
                                      .RequestName = txtDiet->text(),
                                      .RequestHeader = header});
        // Reached only if showForm returns normally; an exception there skips it and the window is
        // not closed as accepted.
        accept();
    });
}

// Exit closes only after the user confirms, and leaves the request as it was.
void frmProcessRequest::cmdCancel_Click()
{
    if (ConfirmClose(this))
        QDialog::reject();
}

// Esc calls reject, so this empty override keeps the key from closing the window without a
// question. The same goes for a close event, which QDialog also routes through reject.
void frmProcessRequest::reject() {}

// Builds the window and opens it only if its request could be loaded. Otherwise the message
// belongs to parent, since the window itself was never shown.
void frmProcessRequest::ProcessRequest(const QString& entryId, const QString& hospNum, const QString& idNum, QWidget* parent)
{
    frmProcessRequest window(entryId, hospNum, idNum, parent);
    if (!window.requestLoaded()) {
        suite::ui::message(QStringLiteral("This request has already been processed."), QMessageBox::Ok, kCaption,
                           QMessageBox::Information, parent);
        return;
    }
    suite::ui::execModal(&window);
}
