/*
 * Sets or clears both numbers together, so they always describe the same pick.
 */
#include "core/SelectedAdmission.h"

namespace dietary {

void SelectedAdmission::pick(const QString& idNum, const QString& hospNum)
{
    m_idNum = idNum;
    m_hospNum = hospNum;
}

void SelectedAdmission::clear()
{
    m_idNum.clear();
    m_hospNum.clear();
}

} // namespace dietary
