/*
 * Shows the figures modCDF keeps from its last check, in read-only boxes. Nothing is calculated
 * here: showAmounts copies the figures when the dialog is built, so the check has to run first. If
 * the check runs again while the dialog is open, showAmounts must be called again.
 */
#include "charges/frmCdfViewing.h"

#include "charges/modCDF.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace charges {

frmCdfViewing::frmCdfViewing(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCdfViewing"));
    setWindowTitle(QStringLiteral("CDF"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* heading = new QLabel(QStringLiteral("CDF Details"), this);
    heading->setStyleSheet(QStringLiteral("font: bold 12pt;"));
    auto* form = new QFormLayout;
    // Creates one labelled row and returns the box for its member; the rows appear in the order of
    // the calls.
    auto box = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        form->addRow(label, e);
        return e;
    };
    txtHospBill = box("txtHospBill", QStringLiteral("Hospital Bill :"));
    txtTotalCDF = box("txtTotalCDF", QStringLiteral("Total CDF :"));
    txtPaidCDF = box("txtPaidCDF", QStringLiteral("Utilized CDF :"));
    txtCDFBalance = box("txtCDFBalance", QStringLiteral("CDF Balance :"));
    txtNetHospBill = box("txtNetHospBill", QStringLiteral("Net Hosp. Bill After CDF :"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Closing counts as Rejected, the same result as pressing Escape.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    // Must come after the boxes are created, since it writes to each of them.
    showAmounts();
}

// grouped() puts negative amounts in parentheses, so an overdrawn balance of 1,500 reads
// (1,500.00).
void frmCdfViewing::showAmounts()
{
    const CdfAmounts& a = modCDF::lastAmounts();
    txtHospBill->setText(a.HospBill.grouped());
    txtTotalCDF->setText(a.TotalCDF.grouped());
    txtPaidCDF->setText(a.PaidCDF.grouped());
    txtCDFBalance->setText(a.CDFBalance.grouped());
    txtNetHospBill->setText(a.NetHospBill.grouped());
}

} // namespace charges
