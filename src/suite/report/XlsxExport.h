#pragma once
#include <QString>

namespace suite::report {

class Report;

// Writes a report with data to an Excel workbook (.xlsx): the headers as
// text rows, one row per detail line with numbers as numbers and dates as
// dates, group headings, footers and totals in place. The file appears only
// when it has been written whole; an existing file of that name is replaced.
// Returns false with the reason when the file cannot be written.
bool exportXlsx(Report& report, const QString& path, QString* error = nullptr);

} // namespace suite::report
