/*
 * Lists one admission's laboratory examinations under a patient header and passes the chosen one
 * to the result viewer. Show keeps a single modeless window: it stores the numbers but loads them
 * only into a new window, so an open one keeps its patient until Refresh runs Form_Load. Form_Load
 * copies the stored numbers into the boxes, looks up the patient and fills the grid. From then on
 * the boxes, not the stored numbers, say which patient is on screen, and View works from them and
 * from the current grid row.
 */
#include "nutrition/frmViewLabResults.h"
#include "core/AdmissionNumbers.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "nutrition/NutritionQueries.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/DbError.h"
#include "suite/ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace nutrition;

namespace {
QPointer<frmViewLabResults>& instance()
{
    static QPointer<frmViewLabResults> form;
    return form;
}

} // namespace

frmViewLabResults::frmViewLabResults(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewLabResults"));
    setWindowTitle(QStringLiteral("View Patients Laboratory Results"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    auto* header = new QGroupBox(QStringLiteral("Patient's Information"), this);
    auto* hg = new QGridLayout(header);
    const char* boxes[][2] = {{"txtLastName", "Lastname    :"}, {"txtFirstName", "Firstname    :"},
                              {"txtMiddleName", "Middlename :"}, {"txtHospNum", "HospNum     :"},
                              {"txtIDNum", "Adm.Num.   :"},     {"txtAge", "Age  :"},
                              {"txtRoomID", "Room #:"},         {"txtCompany", "Company  :"}};
    for (int i = 0; i < 8; ++i) {
        // Two label and box pairs share a row: index 5, the age, gets row 5 / 2 = 2, its label in
        // column (5 % 2) * 2 = 2 and its box in column 3.
        hg->addWidget(new QLabel(QString::fromLatin1(boxes[i][1]), header), i / 2, (i % 2) * 2);
        auto* b = new QLineEdit(header);
        b->setObjectName(QString::fromLatin1(boxes[i][0]));
        b->setReadOnly(true); // what the viewer prints must be this patient's
        hg->addWidget(b, i / 2, (i % 2) * 2 + 1);
    }
    outer->addWidget(header);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("mshflexLab"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    outer->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button("cmdExitResultL", QStringLiteral("&Refresh")), &QPushButton::clicked, this, [this] { Form_Load(); });
    m_view = button("cmdLabView", QStringLiteral("&View"));
    connect(m_view, &QPushButton::clicked, this, [this] { cmdLabView_Click(); });
    connect(button("cmdExit", QStringLiteral("E&xit")), &QPushButton::clicked, this, &QDialog::close);
    outer->addLayout(buttons);
    resize(900, 480);
}

frmViewLabResults* frmViewLabResults::openInstance() { return instance().data(); }

QLineEdit* frmViewLabResults::box(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

// Reads the box, because m_hospNum may already hold the next patient while the window still shows
// the earlier one.
QString frmViewLabResults::hospNum() const { return box("txtHospNum")->text(); }

void frmViewLabResults::Show(const dietary::PatientInput& input)
{
    auto* form = instance().data();
    const bool fresh = !form;
    if (fresh) {
        form = new frmViewLabResults(dietary::shellWindow());
        // Closing deletes the window, which turns the shared QPointer null and makes the next Show
        // build and load a new one.
        form->setAttribute(Qt::WA_DeleteOnClose);
        instance() = form;
    }
    // An open window keeps its patient on screen until Refresh.
    form->setHospNum(input.HospNum);
    form->setIdNum(input.IdNum);
    if (fresh)
        form->Form_Load();
    form->show();
    form->raise();
}

// Header and grid load separately: a database error in the patient lookup is reported and the
// examinations are still queried.
void frmViewLabResults::Form_Load()
{
    box("txtHospNum")->setText(m_hospNum);
    box("txtIDNum")->setText(m_idNum);
    // Nothing of an earlier patient stays beside the new numbers.
    for (const char* name : {"txtLastName", "txtFirstName", "txtMiddleName", "txtAge", "txtRoomID", "txtCompany"})
        box(name)->clear();
    const QString id = m_idNum.trimmed();
    try {
        // In-patients come from the session's search object, other numbers from the out-patient
        // registration. If the lookup finds nobody, the cleared boxes stay blank.
        if (dietary::isInPatientNumber(id)) {
            auto search = dietary::session().objPatientSearch2;
            if (search && search->Admission.openadmission(id)) {
                const auto& a = search->Admission;
                box("txtLastName")->setText(a.Patient.LastName);
                box("txtFirstName")->setText(a.Patient.FirstName);
                box("txtMiddleName")->setText(a.Patient.MiddleName);
                box("txtAge")->setText(a.Age);
                box("txtRoomID")->setText(a.Room);
                box("txtCompany")->setText(a.Account.AccountNumber + QStringLiteral(" - ") + a.Account.Company);
            }
        } else {
            const auto rs = registeredOutPatient(dietary::currentConnection(), id);
            if (!rs.isEmpty()) {
                box("txtLastName")->setText(rs.text(QStringLiteral("LastName")));
                box("txtFirstName")->setText(rs.text(QStringLiteral("FirstName")));
                box("txtMiddleName")->setText(rs.text(QStringLiteral("MiddleName")));
                box("txtCompany")->setText(rs.text(QStringLiteral("Company")));
                box("txtAge")->setText(rs.text(QStringLiteral("Age")));
                // Out-patients get this fixed text in place of a room, and it also reaches the
                // viewer as the room number.
                box("txtRoomID")->setText(QStringLiteral("OPD"));
            }
        }
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmViewLabResults.Form_Load"), 0);
    }

    // clear() drops the headings along with the cells, so they are set again below. One row is
    // kept so that an empty result shows a blank line.
    m_grid->clear();
    m_grid->setColumnCount(8);
    m_grid->setRowCount(1);
    m_grid->setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral("Adm. Num. "), QStringLiteral("Request No."),
                                       QStringLiteral("Result Date/Time  "), QStringLiteral("Exam. Code  "),
                                       QStringLiteral("Exam. Name               "), QStringLiteral("Section Name             "),
                                       QStringLiteral("ChargeSlipNum")});
    m_grid->setColumnHidden(0, true);
    // Widths are in twips; the first entry only fills the place of hidden column 0, which the loop
    // skips.
    const int widths[] = {0, 1300, 2000, 2000, 1400, 4000, 2300, 2000};
    for (int c = 1; c < 8; ++c)
        m_grid->setColumnWidth(c, suite::ui::twipsToPixels(widths[c] + 1));
    // Stays empty if the query throws, which leaves the blank row and disables View.
    suite::db::RecordSet rs;
    try {
        rs = viewLabExams(dietary::currentConnection(), box("txtHospNum")->text(), box("txtIDNum")->text());
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmViewLabResults.Form_Load"), 0);
    }
    if (!rs.isEmpty())
        m_grid->setRowCount(rs.recordCount());
    // Result column c goes to grid column c + 1 because of the hidden first column: c = 1 lands
    // under Request No. in 2, c = 6 under ChargeSlipNum in 7. cmdLabView_Click relies on these
    // positions.
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < 7; ++c)
            m_grid->setItem(r, c + 1, new QTableWidgetItem(suite::db::RecordSet::displayText(rs.valueAt(r, c))));
    m_grid->setCurrentCell(0, 1);
    m_view->setEnabled(!rs.isEmpty());
}

void frmViewLabResults::cmdLabView_Click()
{
    suite::db::RecordSet rs;
    try {
        // The fresh query only decides whether there is still something to show; the examination
        // itself is taken from the grid.
        rs = viewLabExams(dietary::currentConnection(), box("txtHospNum")->text(), box("txtIDNum")->text());
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmViewLabResults.cmdLabView_Click"), 0);
        return;
    }
    if (rs.isEmpty())
        return;
    auto viewer = dietary::session().objLabResultViewer;
    // The viewer is made once and kept in the session, so the properties below are set anew on
    // each click lest values of an earlier patient remain.
    if (!viewer)
        viewer = dietary::session().objLabResultViewer = std::make_shared<Vemtrok::Labresultviewer>();
    // currentRow() is -1 when there is no current cell; max turns that into the first row.
    const int row = std::max(0, m_grid->currentRow());
    auto cell = [&](int column) {
        const auto* item = m_grid->item(row, column);
        return item ? item->text() : QString();
    };
    // With no current user the viewer gets a null connection and, below, an empty user code.
    viewer->SQLConnection = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->SQLConnection() : nullptr;
    viewer->HospitalNumber = box("txtHospNum")->text().trimmed();
    viewer->IDNumber = box("txtIDNum")->text().trimmed();
    viewer->RoomNumber = box("txtRoomID")->text().trimmed();
    viewer->PatientName = box("txtLastName")->text() + QStringLiteral(", ") + box("txtFirstName")->text() + QLatin1Char(' ')
                          + box("txtMiddleName")->text();
    viewer->Age = box("txtAge")->text();
    viewer->Status = QString();
    viewer->UserID = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeCode() : QString();
    // These are grid columns, not result columns: 7 is the charge slip number, 2 the request
    // number.
    viewer->CSNumber = cell(7);
    viewer->RequestNum = cell(2);
    viewer->AutoPrint = true;
    viewer->Show_Results();
}
