#include "patients/frmList.h"
#include "patients/PatientListSelection.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/clsDietGlobal.h"
#include "core/frmDietary.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QPointer<frmList> g_list;
} // namespace

frmList::frmList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral("List of Patients"));
    g_list = this;
    buildLayout();
}

frmList::~frmList() = default;

frmList* frmList::instance() { return g_list; }

void frmList::showReceivableMarker(bool visible)
{
    frmList* list = g_list;
    if (!list && frmDietary::instance())
        list = frmDietary::instance()->ShowPatientList();
    if (!list)
        return;
    list->Shape2->setVisible(visible);
    list->lblReceivableEntry->setVisible(visible);
}

void frmList::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    lblReceivableEntry = new QLabel(QStringLiteral("(Receivable Entry )"), Shape2);
    lblReceivableEntry->setObjectName(QStringLiteral("lblReceivableEntry"));
    Shape2->hide();
    lblReceivableEntry->hide();
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    lblUserName = new QLabel(this);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    layout->addWidget(Shape2);
    layout->addWidget(ListView1, 1);
    auto* footer = new QHBoxLayout;
    footer->addWidget(new QLabel(QStringLiteral("User Login :"), this));
    footer->addWidget(lblUserName, 1);
    layout->addLayout(footer);
}

void frmList::LoadList()
{
    lblUserName->setText(Module1::GetEmployeeName(dietary::objCurrentUser->EmployeeCode()));
    ListView1->clear();
    ListView1->setHeaderLabels({QStringLiteral("HOSP #"), QStringLiteral("ADM #"), QStringLiteral("ROOM"),
                                QStringLiteral("PATIENT NAME"), QStringLiteral("DIET"), QStringLiteral("ADMISSION DATE"),
                                QStringLiteral("BILLING DATE"), QStringLiteral("AGE"), QStringLiteral("RELIGION"),
                                QStringLiteral("NATIONALITY"), QStringLiteral("HEIGHT"), QStringLiteral("WEIGHT"),
                                QStringLiteral("WATCHER")});
    dietary::blnReceivableEntry = false;
    dietary::objDietGlobal().GetPatientType = QStringLiteral("I");
    LoadInPatientData();
}

void frmList::LoadInPatientData()
{
    const auto rs = dietary::currentConnection().call(QStringLiteral("station..spDietary_InPatient"),
                                                      {QString(), QString(), QString()});
    if (rs.isEmpty())
        return;
    ListView1->clear();
    static const char* columns[] = {"Hospital #", "Admission #", "Room", "Patient Name", "Diet", "Admission Date",
                                    nullptr, "Age", "Religion", "Nationality", "Height", "Weight", "Watcher"};
    for (int r = 0; r < rs.recordCount(); ++r) {
        auto* item = new QTreeWidgetItem(ListView1);
        for (int c = 0; c < 13; ++c)
            if (columns[c])
                item->setText(c, rs.textAt(r, QString::fromLatin1(columns[c])));
    }
}

PatientListSelection PatientListSelection::current()
{
    PatientListSelection s;
    frmList* list = frmList::instance();
    if (!list)
        return s;
    QTreeWidgetItem* item = list->ListView1->currentItem();
    if (!item || !item->isSelected())
        return s;
    s.valid = true;
    s.HospNum = item->text(0);
    s.IdNum = item->text(1);
    s.Room = item->text(2);
    s.PatientName = item->text(3);
    s.Diet = item->text(4);
    s.AdmissionDate = item->text(5);
    s.BillingDate = item->text(6);
    s.Age = item->text(7);
    s.Religion = item->text(8);
    s.Nationality = item->text(9);
    s.Height = item->text(10);
    s.Weight = item->text(11);
    s.Watcher = item->text(12);
    return s;
}
