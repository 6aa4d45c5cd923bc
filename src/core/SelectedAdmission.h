#pragma once
// The patient picked in the patient list now. Update Diet, Diet History,
// Charge and the other commands for one patient act on this admission. The
// list sets it when a row is selected and clears it as soon as no row is
// selected or the row is gone (a search, a station change, the rebuild after
// a save, a sign-off), so no command acts on a patient the user cannot see
// picked. The session holds the one selection (session().selectedAdmission);
// strCurrentIdNum, by contrast, keeps the last admission worked on.
#include <QString>

namespace dietary {

class SelectedAdmission {
public:
    void pick(const QString& idNum, const QString& hospNum);
    void clear();

    bool isPicked() const { return !m_idNum.trimmed().isEmpty(); }
    // Empty when no patient is picked.
    const QString& idNum() const { return m_idNum; }
    const QString& hospNum() const { return m_hospNum; }

private:
    QString m_idNum;
    QString m_hospNum;
};

} // namespace dietary
