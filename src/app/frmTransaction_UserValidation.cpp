/*
 * Asks for a user code and an access code and checks them against the database before a
 * transaction goes on. A caller that needs a reason sets PostOrCancel before showModal, which
 * resets the fields, runs the dialog and clears that flag again. The event filter steers the keys
 * from the user code to the access code and on to cmdOK_Click. That method closes the dialog only
 * when ValidateUser finds the employee, and leaves the results in the public members.
 */
#include "app/frmTransaction_UserValidation.h"
#include "app/MainWindowQueries.h"
#include "core/AppErrors.h"
#include "core/CryptText.h"
#include "core/Program.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace dietary;

frmTransaction_UserValidation::frmTransaction_UserValidation(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmTransaction_UserValidation"));
    setWindowTitle(QStringLiteral("Access Code Entry"));
    setModal(true);
    setFixedWidth(330);

    auto* band = new QLabel(QStringLiteral("<b>Access Code Entry</b><br>Please sign in to validate user..."), this);
    band->setStyleSheet(QStringLiteral("background-color: rgb(0,0,128); color: white; padding: 6px;"));

    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtAccessCode = new QLineEdit(this);
    txtAccessCode->setObjectName(QStringLiteral("txtAccessCode"));
    txtAccessCode->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // With auto-default off on both buttons, Enter is left to the event filter, which decides by
    // the field that has the focus.
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmTransaction_UserValidation::cmdOK_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("User Code / ID"), this), 0, 0);
    grid->addWidget(txtUserID, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("User Password"), this), 1, 0);
    grid->addWidget(txtAccessCode, 1, 1);
    grid->addWidget(cmdOK, 1, 2);

    fraRemarks = new QFrame(this);
    fraRemarks->setObjectName(QStringLiteral("fraRemarks"));
    fraRemarks->setFrameShape(QFrame::StyledPanel);
    auto* remarks = new QGridLayout(fraRemarks);
    remarks->addWidget(new QLabel(QStringLiteral("Reason of Cancellation/Return"), fraRemarks), 0, 0);
    txtRemarks = new QTextEdit(fraRemarks);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    Command1 = new QPushButton(QStringLiteral("..."), fraRemarks);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Search CM Remarks"));
    Command1->setAutoDefault(false);
    remarks->addWidget(txtRemarks, 1, 0);
    remarks->addWidget(Command1, 1, 1, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(band);
    layout->addLayout(grid);
    layout->addWidget(fraRemarks);
    layout->addStretch();

    // The window sees every key before its controls do.
    for (QWidget* w : {static_cast<QWidget*>(txtUserID), static_cast<QWidget*>(txtAccessCode),
                       static_cast<QWidget*>(txtRemarks), static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(Command1)})
        w->installEventFilter(this);
    // A QTextEdit is a scroll area whose viewport is a widget of its own, so it needs the filter
    // as well.
    txtRemarks->viewport()->installEventFilter(this);
}

void frmTransaction_UserValidation::Form_Load()
{
    // Everything from the last use is wiped here and not on closing, so the caller can still read
    // the remarks and the results after showModal() returns.
    txtUserID->clear();
    txtAccessCode->clear();
    txtRemarks->clear();
    strUserCode_Transaction.clear();
    strUserName_Transaction.clear();
    blnUserVerifies = false;
    fraRemarks->setVisible(PostOrCancel);
    // PostOrCancel must already be set at this point. When true, the reason frame is shown and the
    // height is 4155 / 15 = 277 pixels; otherwise the frame is hidden and the height is 2505 / 15
    // = 167.
    setFixedHeight(PostOrCancel ? kTallHeight : kShortHeight);
}

int frmTransaction_UserValidation::showModal()
{
    Form_Load();
    setResult(QDialog::Rejected);
    const int result = suite::ui::execModal(this);
    // The flag holds for one showing only; a caller that wants the reason frame again must set it
    // again.
    PostOrCancel = false;
    return result;
}

bool frmTransaction_UserValidation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true consumes the key, so the control under the focus never receives it.
    if (key->text() == QLatin1String("'"))
        return true; // an apostrophe is never typed
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Enter moves from the user code to the access code, and from there submits. In the remarks it
    // is passed on, so it starts a new line as usual.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (watched == txtUserID) {
            txtAccessCode->setFocus();
            return true;
        }
        if (watched == txtAccessCode) {
            cmdOK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTransaction_UserValidation::reject()
{
    // An empty user code tells the caller that nobody confirmed.
    strUserCode_Transaction.clear();
    PostOrCancel = false;
    QDialog::reject();
}

void frmTransaction_UserValidation::cmdOK_Click()
{
    // The user code is stored only after the check succeeds; after a failed one it is still empty
    // from Form_Load().
    if (!ValidateUser())
        return; // stays open with both entries as typed
    strUserCode_Transaction = txtUserID->text().trimmed();
    PostOrCancel = false;
    QDialog::accept();
}

bool frmTransaction_UserValidation::ValidateUser()
{
    const QString userCode = txtUserID->text().trimmed();
    const QString accessCode = txtAccessCode->text().trimmed();
    const modGlobals::ScramblerSettings scrambler = modGlobals::scramblerSettings();
    // The access code is scrambled with the program's settings before the lookup, so the query
    // compares scrambled text and not what was typed. Both the entry and the scrambled result are
    // trimmed.
    const QString scrambled = modGlobals::CryptText(QStringLiteral("E"), scrambler.key, accessCode, scrambler.start,
                                                     scrambler.modulus).trimmed();
    // The results are reset before the query, so a mismatch or a database error cannot leave those
    // of an earlier check standing.
    blnUserVerifies = false;
    strUserName_Transaction.clear();
    try {
        // Thrown inside the try so that a missing connection ends in the same error box as a
        // failed query.
        if (!session().dbMainConnection)
            throw suite::db::DbError(QStringLiteral("There is no database connection."));
        const QString name = app::queries::employeeWithAccessCode(*session().dbMainConnection, userCode, scrambled);
        // An empty name means no match and returns false without a message; only a database error
        // shows one.
        if (name.isEmpty())
            return false;
        blnUserVerifies = true;
        strUserName_Transaction = name;
        return true;
    } catch (const suite::db::DbError& e) {
        ShowApplicationError(e.description(), QStringLiteral("frmTransaction_UserValidation.ValidateUser"), 30);
        return false;
    }
}
