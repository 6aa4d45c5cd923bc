/*
 * Shows a dialog whose working part is an account look-up: the text of the account box is the
 * search criterion, and the code picked replaces it. The search button calls the look-up directly,
 * while an event filter on the box calls it for typed keys, so both take the same path. The box's
 * text is the state that passes from one look-up to the next.
 */
#include "charges/frmEmployeesCharging.h"

#include "core/ChargeComponents.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace charges {

frmEmployeesCharging::frmEmployeesCharging(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEmployeesCharging"));
    setWindowTitle(QStringLiteral("Employees Charging Meal"));
    auto* frame = new QGroupBox(QStringLiteral("&Patient Information"), this);
    auto* grid = new QGridLayout(frame);
    txtHospNum = new QLineEdit(frame);
    txtHospNum->setObjectName(QStringLiteral("txtHospNum"));
    grid->addWidget(new QLabel(QStringLiteral("&OPD No."), frame), 0, 0);
    grid->addWidget(txtHospNum, 0, 1);
    cmdHospNum = new QPushButton(QStringLiteral("..."), frame); // has no action
    cmdHospNum->setObjectName(QStringLiteral("cmdHospNum"));
    grid->addWidget(cmdHospNum, 0, 3);
    // The first caption is blank because label 0 shares row 0 with the OPD number, which already
    // has its caption.
    const QString captions[] = {QString(), QStringLiteral("Hospital No."), QStringLiteral("Sex"), QStringLiteral("Age")};
    for (int i = 0; i < 4; ++i) {
        lblPatInfo[i] = new QLabel(frame);
        lblPatInfo[i]->setObjectName(QStringLiteral("lblPatInfo%1").arg(i));
        if (i > 0)
            grid->addWidget(new QLabel(captions[i], frame), i, 0);
        // Label 0 lands in column 2, between the number box and its button; labels 1 to 3 take
        // column 1 of their own rows.
        grid->addWidget(lblPatInfo[i], i, i == 0 ? 2 : 1);
    }
    txtAcctNum = new QLineEdit(frame);
    txtAcctNum->setObjectName(QStringLiteral("txtAcctNum"));
    txtAcctNum->setMaxLength(8);
    // Typed keys reach the look-up through this filter; without it just the button would search.
    txtAcctNum->installEventFilter(this);
    cmdAcctNum = new QPushButton(QStringLiteral("..."), frame);
    cmdAcctNum->setObjectName(QStringLiteral("cmdAcctNum"));
    connect(cmdAcctNum, &QPushButton::clicked, this, &frmEmployeesCharging::cmdAcctNum_Click);
    lblAccount = new QLabel(frame);
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    grid->addWidget(new QLabel(QStringLiteral("&Account No."), frame), 4, 0);
    grid->addWidget(txtAcctNum, 4, 1);
    grid->addWidget(cmdAcctNum, 4, 2);
    grid->addWidget(lblAccount, 4, 3);
    // "Date Employed" is laid out but hidden.
    auto* dateEmployedCaption = new QLabel(QStringLiteral("Date Employed"), frame);
    lblDateEmployed = new QLabel(frame);
    lblDateEmployed->setObjectName(QStringLiteral("lblDateEmployed"));
    grid->addWidget(dateEmployedCaption, 5, 0);
    grid->addWidget(lblDateEmployed, 5, 1);
    dateEmployedCaption->hide();
    lblDateEmployed->hide();
    grdTable = new QTableWidget(this);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    txtEntry = new QLineEdit(this);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    // It belongs to no layout, so if shown it would lie over the dialog's top left corner.
    txtEntry->hide();
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(grdTable, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    resize(640, 480);
}

void frmEmployeesCharging::cmdAcctNum_Click()
{
    auto& search = codeSearch();
    // Read before the search, since the box is overwritten below and the test for empty criteria
    // needs what was there first.
    const QString text = txtAcctNum->text();
    if (!search.SearchListing(text, Tarquil::clsCodeSearch::Company))
        return;
    txtAcctNum->setText(search.CompanyRecord.ResultCode);
    if (text.isEmpty())
        return; // a pick from empty criteria keeps the focus
    if (grdTable->isVisible())
        grdTable->setFocus();
    // The step starts from whatever has the focus now: the table if it is visible, otherwise the
    // widget that had it before.
    focusNextChild(); // the Tab that follows a pick
}

bool frmEmployeesCharging::eventFilter(QObject* watched, QEvent* event)
{
    // Every key runs the look-up before it reaches the box.
    if (watched == txtAcctNum && event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty())
        cmdAcctNum_Click();
    // The key is passed on after the look-up, so the search works on the text without it: with
    // "AB" in the box, typing C searches for "AB". Keys without text, such as the arrows, start no
    // search, but Backspace and Enter do carry text.
    return QDialog::eventFilter(watched, event);
}

} // namespace charges
