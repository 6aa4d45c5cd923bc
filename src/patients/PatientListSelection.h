#pragma once
#include <QString>

// The selected row of the patient list, as the rest of the program reads it:
// item text hospital number; sub-items 1 admission number, 2 room, 3 patient
// name, 4 diet, 5 admission date, 6 always empty, 7 age, 8 religion,
// 9 nationality, 10 height, 11 weight, 12 watcher. No selected row reads as
// no patient (valid false, every field empty).
struct PatientListSelection {
    bool valid = false;
    QString HospNum;       // item text
    QString IdNum;         // sub-item 1
    QString Room;          // sub-item 2
    QString PatientName;   // sub-item 3
    QString Diet;          // 4
    QString AdmissionDate; // 5
    QString BillingDate;   // 6, always empty
    QString Age;           // 7
    QString Religion;      // 8
    QString Nationality;   // 9
    QString Height;        // 10
    QString Weight;        // 11
    QString Watcher;       // 12

    // The selection of the one patient list (no patient when it is not open).
    static PatientListSelection current();
};
