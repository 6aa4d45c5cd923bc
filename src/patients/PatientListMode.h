#pragma once
#include <QString>

// What the patient list shows: the patient type of its rows ("I", "O", "C",
// "P" or "W") and whether it is in receivable-entry mode. The program-wide
// values the rest of the program reads (session().GetPatientType,
// blnReceivableEntry) are changed only through here, so they always match
// the rows on screen and the type option that shows as marked.
class PatientListMode {
public:
    // The mode the program-wide values hold now.
    static PatientListMode current();

    // A fresh list: all in-patients, outside receivable-entry mode.
    static PatientListMode rebuilt();
    // A list of `type` chosen by the user (the type options, a station pick):
    // receivable-entry mode ends.
    static PatientListMode chosen(const QString& type);
    // The same type, now listing the receivables.
    PatientListMode receivables() const;
    // Another type set without leaving receivable-entry mode (the hidden
    // patient-mode options).
    PatientListMode withType(const QString& type) const;

    // Writes the mode into the program-wide values.
    void apply() const;

    QString type() const { return m_type; }
    // Which of the visible options shows as marked.
    bool inPatientMarked() const { return !m_receivable && m_type == QLatin1String("I"); }
    bool outPatientMarked() const { return m_type == QLatin1String("O"); }

    bool operator==(const PatientListMode&) const = default;

private:
    PatientListMode(QString type, bool receivable) : m_type(std::move(type)), m_receivable(receivable) {}

    QString m_type;
    bool m_receivable = false;
};
