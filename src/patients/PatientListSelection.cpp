/*
 * Copies the selected row of the open patient list into plain strings, a snapshot that does not
 * follow later selection changes.
 */
#include "patients/PatientListSelection.h"
#include "patients/frmList.h"

#include <iterator>

PatientListSelection PatientListSelection::current()
{
    PatientListSelection s;
    frmList* list = frmList::instance();
    if (!list)
        return s;
    const PatientListView* view = list->ListView1;
    const int row = view->selectedRow();
    if (row < 0)
        return s;
    s.valid = true;
    // The fields in the order of the list's columns.
    QString* const byColumn[] = {&s.HospNum,  &s.IdNum,       &s.Room,   &s.PatientName, &s.Diet,
                                 &s.AdmissionDate, &s.BillingDate, &s.Age, &s.Religion,  &s.Nationality,
                                 &s.Height,   &s.Weight,      &s.Watcher};
    // The position in the array is the column number, so Room at index 2 takes column 2; a moved
    // entry would fill the wrong field.
    for (int column = 0; column < int(std::size(byColumn)); ++column)
        *byColumn[column] = view->text(row, column);
    return s;
}
