/*
 * Shows the dietary charge lines kept under one patient's hospital number in a read-only grid. The
 * constructor copies its input and builds the widgets without touching the database. open then
 * runs Form_Load and shows the dialog modal only if the load succeeded. Form_Load first turns the
 * admission number into the hospital number, because the charge query is keyed by the patient and
 * not by one admission.
 */
#include "charges/frmPreviousConfinementCharges.h"

#include "charges/ChargesQueries.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace charges {

frmPreviousConfinementCharges::frmPreviousConfinementCharges(const dietary::PreviousConfinementInput& input, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreviousConfinementCharges"));
    setWindowTitle(QStringLiteral("Previous Confinement Charges"));
    m_admNum = input.AdmNum;
    m_patientName = input.PatientName;
    auto* form = new QFormLayout;
    txtHospNum = new QLineEdit(this);
    txtHospNum->setObjectName(QStringLiteral("txtHospNum"));
    txtPatientName = new QLineEdit(this);
    txtPatientName->setObjectName(QStringLiteral("txtPatientName"));
    txtIDNum = new QLineEdit(this);
    txtIDNum->setObjectName(QStringLiteral("txtIDNum"));
    // The admission number is filled in but stays out of sight; it has no row in the form layout
    // either.
    txtIDNum->hide();
    for (QLineEdit* e : {txtHospNum, txtPatientName, txtIDNum})
        e->setReadOnly(true);
    form->addRow(QStringLiteral("Hospital Number:"), txtHospNum);
    form->addRow(QStringLiteral("Patient Name :"), txtPatientName);
    ChargesGrid = new QTableWidget(this);
    ChargesGrid->setObjectName(QStringLiteral("ChargesGrid"));
    ChargesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ChargesGrid->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Dietary Previous Confinement Charges :"), this));
    layout->addWidget(ChargesGrid, 1);
    resize(1000, 520);
}

void frmPreviousConfinementCharges::open(const dietary::PreviousConfinementInput& input)
{
    frmPreviousConfinementCharges form(input, dietary::shellWindow());
    try {
        // Loaded before the dialog is shown, so a database error ends in one message and not in a
        // half-filled window.
        form.Form_Load();
    } catch (const std::exception& e) {
        dietary::ShowApplicationError(QString::fromLocal8Bit(e.what()), QStringLiteral("frmPreviousConfinementCharges.Form_Load"), 1);
        return;
    }
    suite::ui::execModal(&form);
}

void frmPreviousConfinementCharges::Get_PatientHospNum(const QString& idNum)
{
    // An out-patient visit has its hospital number too: never ask with none.
    PatientHospNum = hospNumOfAdmission(dietary::currentConnection(), idNum);
}

void frmPreviousConfinementCharges::Form_Load()
{
    // Has to come first: the text box and the charge query below both read PatientHospNum, which
    // this call sets.
    Get_PatientHospNum(m_admNum);
    txtIDNum->setText(m_admNum);
    txtHospNum->setText(PatientHospNum);
    txtPatientName->setText(m_patientName);
    ChargesGrid->clear();
    const QStringList heading{QString(), QStringLiteral("ID Number "), QStringLiteral("Admission Date "),
                              QStringLiteral("Discharge Date"), QStringLiteral("RevenueID "), QStringLiteral("ItemID "),
                              QStringLiteral("Description "), QStringLiteral("Qty "), QStringLiteral("Amount"),
                              QStringLiteral("RefNum  "), QStringLiteral("TransDate ")};
    const auto rs = previousConfinementCharges(dietary::currentConnection(), PatientHospNum);
    // The first grid column is the empty fixed one; the result follows it.
    QStringList names = heading;
    // With no rows the fixed headings stay, so the grid still has its eleven columns. Otherwise
    // the result names its own columns behind one blank name: ten result columns give eleven grid
    // columns.
    if (!rs.isEmpty())
        names = QStringList{QString()} + rs.columnNames();
    ChargesGrid->setColumnCount(int(names.size()));
    ChargesGrid->setHorizontalHeaderLabels(names);
    const int widths[] = {0, 1250, 1800, 1800, 1250, 1000, 2800, 500, 900, 900, 1800};
    // Both limits matter: widths holds eleven entries, and the column names may come from the
    // result, whose number of columns is not fixed here.
    for (int c = 0; c < 11 && c < names.size(); ++c)
        ChargesGrid->setColumnWidth(c, suite::ui::twipsToPixels(widths[c]));
    ChargesGrid->setColumnHidden(0, true);
    ChargesGrid->setRowCount(rs.recordCount());
    // Result field c goes to grid column c + 1, past the hidden column 0, so the first field lands
    // in column 1. The grid takes ownership of the items.
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            ChargesGrid->setItem(r, c + 1, new QTableWidgetItem(suite::db::RecordSet::displayText(rs.valueAt(r, c))));
}

} // namespace charges
