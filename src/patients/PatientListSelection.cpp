#include "patients/PatientListSelection.h"
#include "patients/frmList.h"

PatientListSelection PatientListSelection::current()
{
    PatientListSelection s;
    frmList* list = frmList::instance();
    if (!list)
        return s;
    const QList<QTreeWidgetItem*> selected = list->ListView1->selectedItems();
    if (selected.isEmpty())
        return s;
    const QTreeWidgetItem* item = selected.first();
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
