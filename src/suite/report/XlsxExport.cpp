/*
 * Turns a report's records into one worksheet and puts the finished workbook in place of the
 * target file. exportXlsx opens a workbook under a temporary name, lets Writer fill the sheet in
 * the way the layout kind asks for, then closes it and renames it. Writer moves one row cursor
 * down the sheet; for tables walkTable calls back into its overrides, while slips and cards loop
 * over the records themselves. Sheet writes the cells and shares their formats, which belong to
 * the workbook and are gone once it is closed.
 */
#include "suite/report/XlsxExport.h"
#include "suite/report/Report.h"
#include "suite/report/ReportRenderer.h"
#include "suite/report/Template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <xlsxwriter.h>

namespace suite::report {

using suite::db::RecordSet;

namespace {

// Excel's number format for one of the report formats.
QByteArray excelFormat(const QString& format)
{
    if (format == QLatin1String("date")) return "mm/dd/yyyy";
    if (format == QLatin1String("datetime")) return "mm/dd/yyyy hh:mm AM/PM";
    if (format == QLatin1String("time")) return "hh:mm AM/PM";
    // An empty result means the cell needs no number format. "upper" and "yesno" values are
    // written as text by Sheet::value.
    if (format == QLatin1String("number") || format.isEmpty() || format == QLatin1String("text")
        || format == QLatin1String("upper") || format == QLatin1String("yesno"))
        return QByteArray();
    return format.toLatin1(); // 0, 0.00, #,##0.00 read the same in Excel
}

// Bool is not in the list, so without a format it is written as the text "true" or "false".
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Says whether text may be read as a number under this format. The patterns are known by their
// first character, and the empty check must come before at(0).
bool isNumberFormat(const QString& f)
{
    return f == QLatin1String("number") || (!f.isEmpty() && (f.at(0) == QLatin1Char('0') || f.at(0) == QLatin1Char('#')));
}

// Writes cells to one worksheet. It owns neither pointer, and the cached formats are freed by the
// workbook, so nothing is deleted here.
class Sheet {
public:
    Sheet(lxw_workbook* wb, lxw_worksheet* ws) : m_wb(wb), m_ws(ws) {}

    lxw_format* format(const QByteArray& numFormat, bool bold, int size = 0, bool border = false)
    {
        // One format object is kept per distinct look; without the cache each formatted cell would
        // add another to the workbook. Bold at size 14 without number format or border has the key
        // "|1|140", where the last digit is the border flag.
        const QByteArray key = numFormat + '|' + char('0' + bold) + '|' + QByteArray::number(size) + char('0' + border);
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return *it;
        lxw_format* f = workbook_add_format(m_wb);
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.constData());
        if (bold)
            format_set_bold(f);
        if (size > 0)
            format_set_font_size(f, size);
        if (border)
            format_set_bottom(f, LXW_BORDER_THIN);
        m_formats.insert(key, f);
        return f;
    }

    void text(int row, int col, const QString& s, lxw_format* f = nullptr)
    {
        // Empty text with a format is still written, as a blank formatted cell. That keeps the
        // line under a heading that has no title.
        if (s.isEmpty() && !f)
            return;
        const QByteArray utf8 = s.toUtf8();
        worksheet_write_string(m_ws, lxw_row_t(row), lxw_col_t(col), utf8.constData(), f);
    }

    // A value as a typed cell: numbers as numbers, dates as dates.
    void value(int row, int col, const QVariant& v, const QString& fmt, bool bold)
    {
        if (v.isNull() || !v.isValid())
            return;
        const bool dateFormat = fmt == QLatin1String("date") || fmt == QLatin1String("datetime") || fmt == QLatin1String("time");
        // A date value takes this path whatever its format, and text takes it when the format asks
        // for a date. Text that is no date, such as "N/A", falls through and ends as a text cell.
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate || dateFormat) {
            const QDateTime dt = dateTimeOf(v);
            if (dt.isValid()) {
                QString f = fmt;
                if (!dateFormat)
                    f = dt.time() == QTime(0, 0) ? QStringLiteral("date") : QStringLiteral("datetime");
                lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(),
                               dt.time().hour(), dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
                // With the date set to zero the library stores a time alone, as a fraction of a
                // day: 6:00 AM becomes 0.25.
                if (f == QLatin1String("time"))
                    x.year = 0, x.month = 0, x.day = 0;
                worksheet_write_datetime(m_ws, lxw_row_t(row), lxw_col_t(col), &x, format(excelFormat(f), bold));
                return;
            }
        }
        // These formats produce words, so they are handled before the number test; otherwise a 1
        // meant as "Yes" would be written as the number 1.
        if (fmt == QLatin1String("yesno") || fmt == QLatin1String("upper")) {
            text(row, col, formatValue(v, fmt), bold ? format(QByteArray(), true) : nullptr);
            return;
        }
        bool ok = isNumberType(v);
        double d = ok ? v.toDouble() : 0;
        // Text becomes a number only if the format calls for one: "007" stays text without a
        // format, which keeps its zeros, and becomes 7 under "0".
        if (!ok && isNumberFormat(fmt))
            d = numberOf(v, &ok);
        if (ok) {
            const QByteArray nf = excelFormat(fmt);
            // The value is stored unrounded and the format affects its display: 1234.567 under
            // "0.00" shows as 1234.57.
            worksheet_write_number(m_ws, lxw_row_t(row), lxw_col_t(col), d,
                                   (nf.isEmpty() && !bold) ? nullptr : format(nf, bold));
            return;
        }
        text(row, col, formatValue(v, QString()), bold ? format(QByteArray(), true) : nullptr);
    }

    lxw_worksheet* ws() const { return m_ws; }

private:
    lxw_workbook* m_wb;
    lxw_worksheet* m_ws;
    QHash<QByteArray, lxw_format*> m_formats;
};

// Lays the report's parts out as sheet rows. It keeps references to the layout, the records and
// the sheet, so these have to outlive it.
class Writer : public TableWalker {
public:
    Writer(Report& report, Sheet& sheet) : L(report.definition().layout), rs(report.layoutData()), ex(report), sh(sheet)
    {
        // Field names are resolved once here, so that detail does not search for them again for
        // each record.
        for (const ColumnDef& c : L.columns)
            colField << (c.field.isEmpty() ? -1 : rs.indexOf(c.field));
    }

    // Puts each text line of a band in column 0, with its left, center and right texts joined by
    // three spaces. Rules, spacers and lines whose texts all expand to nothing take no row. Fields
    // are read from record `row0`.
    void band(const Band& b, int row0, int recordCount = -1)
    {
        for (const LineDef& l : b) {
            if (l.rule || l.space > 0)
                continue;
            QStringList parts;
            for (const QString& t : {l.left, l.center, l.right}) {
                const QString s = ex.expand(t, &rs, row0, recordCount, 1).trimmed();
                if (!s.isEmpty())
                    parts << s;
            }
            if (parts.isEmpty())
                continue;
            const TextStyle st = textStyleFromName(l.style);
            lxw_format* f = st == TextStyle::Title ? sh.format(QByteArray(), true, 14)
                            : (st == TextStyle::Normal || st == TextStyle::Small) ? nullptr
                                                                                   : sh.format(QByteArray(), true);
            // The expander's page count mark is stripped so that it does not show up in the cell.
            sh.text(row++, 0, parts.join(QStringLiteral("   ")).remove(Expander::pageCountMark()), f);
        }
    }

    void headings()
    {
        for (int c = 0; c < L.columns.size(); ++c)
            sh.text(row, c, L.columns[c].title, sh.format(QByteArray(), true, 0, true));
        ++row;
    }

    void widths()
    {
        // Shares 110 characters of width among the columns by their layout widths, with at least 8
        // for each. Widths 1, 1 and 3 give 22, 22 and 66. The lower bound on `total` avoids
        // dividing by zero when no column has a width.
        double total = 0;
        for (const ColumnDef& c : L.columns)
            total += c.width;
        for (int c = 0; c < L.columns.size(); ++c)
            worksheet_set_column(sh.ws(), lxw_col_t(c), lxw_col_t(c),
                                 qMax(8.0, 110.0 * L.columns[c].width / qMax(1.0, total)), nullptr);
    }

    void detail(int i) override
    {
        for (int c = 0; c < L.columns.size(); ++c) {
            const ColumnDef& col = L.columns[c];
            if (!col.field.isEmpty()) {
                // A field missing from the data leaves its cell empty, and the columns after it
                // keep their places.
                if (colField[c] >= 0)
                    sh.value(row, c, rs.valueAt(i, colField[c]), col.format, false);
            } else {
                // A text column is written as text even if it expands to digits. Of the column
                // formats only "upper" is applied to the whole text; the placeholders inside it
                // carry their own.
                sh.text(row, c, formatValue(ex.expand(col.text, &rs, i), col.format == QLatin1String("upper") ? col.format : QString()));
            }
        }
        ++row;
    }

    void groupHeader(int l, int i, int count) override
    {
        // Nesting shows as two spaces per level, so level 2 starts with four. The outermost level
        // is also set in 12 point.
        sh.text(row++, 0, QString(l * 2, QLatin1Char(' ')) + ex.expand(L.groups[l].header, &rs, i, count, 1),
                sh.format(QByteArray(), true, l == 0 ? 12 : 0));
    }

    void totalsRow(const QString& label, const QList<TotalDef>& totals, const QList<Accumulator>& acc)
    {
        // The label goes in the first column that holds no total: with totals in columns 0 and 2
        // it lands in column 1. If they fill all the columns, it goes just past the last one. A
        // negative entry in `used` is a total without a column, which is not written.
        int labelCol = 0;
        QList<int> used;
        for (const TotalDef& t : totals)
            used << totalColumn(L, t);
        while (used.contains(labelCol))
            ++labelCol;
        sh.text(row, labelCol, label, sh.format(QByteArray(), true));
        for (int t = 0; t < totals.size(); ++t) {
            if (used[t] < 0)
                continue;
            sh.value(row, used[t], acc[t].result(totals[t]), totalFormat(L, totals[t]), true);
        }
        ++row;
    }

    void groupFooter(int l, int lastRow, int count, const QList<Accumulator>& acc) override
    {
        const GroupDef& g = L.groups[l];
        // A group with neither footer text nor totals must not use up a row.
        if (g.footer.isEmpty() && g.totals.isEmpty())
            return;
        totalsRow(ex.expand(g.footer, &rs, lastRow, count, 1), g.totals, acc);
    }

    void grandTotals(int n, const QList<Accumulator>& acc) override
    {
        if (!L.totals.isEmpty())
            totalsRow(ex.expand(L.totalsLabel, &rs, n - 1, n, 1), L.totals, acc);
    }


    void writeTable()
    {
        // The page header is written a single time, as the sheet is not divided into pages.
        // walkTable then produces the records, group rows and totals through the overrides, each
        // continuing at the row where the previous one stopped.
        widths();
        band(L.reportHeader, 0);
        band(L.pageHeader, 0);
        ++row;
        headings();
        walkTable(rs, L, *this);
        // The summary reads its fields from the last record, so it needs at least one.
        if (rs.recordCount() > 0 && !L.summary.isEmpty()) {
            ++row;
            band(L.summary, rs.recordCount() - 1, rs.recordCount());
        }
    }

    void writeSlip()
    {
        widths();
        band(L.reportHeader, 0);
        // Each range runs from `i` up to but not including `end`: 3 and 7 cover records 3 to 6, a
        // count of 4. Headers, footers and signatures read their fields from the slip's first
        // record.
        for (const auto& [i, end] : slipRanges(rs, L)) {
            band(L.slipHeader, i, end - i);
            ++row;
            headings();
            // New accumulators for every slip keep one slip's amounts out of the next one's
            // totals.
            QList<Accumulator> acc(L.totals.size());
            for (int k = i; k < end; ++k) {
                detail(k);
                for (int t = 0; t < L.totals.size(); ++t)
                    acc[t].add(totalInput(rs, L.totals[t], k));
            }
            if (!L.totals.isEmpty())
                totalsRow(ex.expand(L.totalsLabel, &rs, i, end - i, 1), L.totals, acc);
            band(L.slipFooter, i, end - i);
            for (const SignatureDef& s : L.signatures) {
                const QString name = ex.expand(s.name, &rs, i, end - i, 1);
                // Without a name the label stands alone, with no trailing colon.
                sh.text(row++, 0, ex.expand(s.label, &rs, i, end - i, 1) + (name.isEmpty() ? QString() : QStringLiteral(": ") + name));
            }
            ++row;
        }
    }

    void writeCards()
    {
        // One row per card, one column per field the card prints.
        QStringList fields;
        // Columns follow the order in which the fields first appear on the card, and names
        // differing only in case count once: "{Name} {Age}" followed by "{name}" gives two
        // columns. Fields of another table are left out, since they do not belong to the card's
        // record.
        for (const LineDef& l : L.card)
            for (const QString& t : {l.left, l.center, l.right})
                for (const TemplatePart& p : ex.parsed(t))
                    if (p.kind == TemplatePart::Field && p.table.isEmpty() && !fields.contains(p.text, Qt::CaseInsensitive))
                        fields << p.text;
        band(L.reportHeader, 0);
        ++row;
        for (int c = 0; c < fields.size(); ++c) {
            sh.text(row, c, fields[c], sh.format(QByteArray(), true, 0, true));
            worksheet_set_column(sh.ws(), lxw_col_t(c), lxw_col_t(c), 16, nullptr);
        }
        ++row;
        // A field the data does not return leaves its cells empty, as on the
        // printed cards.
        QList<int> source;
        for (const QString& f : fields)
            source << rs.indexOf(f);
        for (int i = 0; i < rs.recordCount(); ++i) {
            for (int c = 0; c < source.size(); ++c)
                if (source[c] >= 0)
                    sh.value(row, c, rs.valueAt(i, source[c]), QString(), false);
            ++row;
        }
    }

    // The next free sheet row, counted from 0. Whatever writes a row must advance it, or the
    // following output lands on the same cells.
    int row = 0;

private:
    const LayoutDef& L;
    const RecordSet& rs;
    Expander ex;
    Sheet& sh;
    QList<int> colField; // result column of each field column; -1 for a text column or a missing field
};

} // namespace

bool exportXlsx(Report& report, const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("the folder %1 does not exist").arg(target.absolutePath()));
    if (target.isDir())
        return fail(QStringLiteral("the file %1 cannot be written: a folder of that name is in its place").arg(path));
    // Written beside the target first, so a failure leaves no half file.
    const QString part = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    // Clears away a partial file left by an interrupted export. The temporary name lies in the
    // target's own folder, so the final rename stays on one volume: "/data/out.xlsx" is built as
    // "/data/.out.xlsx.part".
    QFile::remove(part);
    const QByteArray partName = QFile::encodeName(part);
    lxw_workbook* wb = workbook_new(partName.constData());
    if (!wb)
        return fail(QStringLiteral("the file %1 cannot be created").arg(path));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Report");
    {
        // The inner scope ends the helpers before workbook_close frees the formats and the
        // worksheet they point to.
        Sheet sheet(wb, ws);
        Writer w(report, sheet);
        switch (report.definition().layout.kind) {
        case LayoutKind::Table: w.writeTable(); break;
        case LayoutKind::Slip: w.writeSlip(); break;
        case LayoutKind::Cards: w.writeCards(); break;
        }
    }
    // The library writes the file at this point, so a full disk or a failed write shows up here
    // and not in the cell calls. It also frees the workbook when it fails, so `wb` must not be
    // used afterwards.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(part);
        return fail(QStringLiteral("the file %1 cannot be written (%2)").arg(path, QString::fromUtf8(lxw_strerror(rc))));
    }
    // QFile::rename does not overwrite, so the old file has to go first. If it cannot be removed,
    // it stays as it was and the new one is discarded.
    if (target.exists() && !QFile::remove(path)) {
        QFile::remove(part);
        return fail(QStringLiteral("the file %1 is in use or cannot be replaced").arg(path));
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return fail(QStringLiteral("the file %1 cannot be written").arg(path));
    }
    return true;
}

} // namespace suite::report
