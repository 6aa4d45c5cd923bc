#pragma once
// What a list grid shows: rows of cell texts under the result's column names,
// whatever keeps the rows.
#include <QString>
#include <QStringList>

namespace dietary {

// Where a column of that name is among these, in any case; -1 when it is not.
inline int columnIndex(const QStringList& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

class ListRows {
public:
    virtual ~ListRows() = default;
    virtual int recordCount() const = 0;
    virtual const QStringList& columnNames() const = 0;
    // The text of result column `column` (0-based) of a row, as the grid shows it.
    virtual QString text(int row, int column) const = 0;
};

} // namespace dietary
