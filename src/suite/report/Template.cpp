/*
 * Splits report text with {...} placeholders into an ordered list of parts, and turns field values
 * into the text that is printed. parseTemplate rejects bad syntax, unknown special names and
 * unknown formats while it reads, asking specialNames and isKnownFormat. formatValue converts
 * through numberOf and dateTimeOf, and a value that does not convert under a date or number format
 * comes out as its own text instead of being lost. The functions share no state beyond constant
 * tables.
 */
#include "suite/report/Template.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace suite::report {

const QStringList& specialNames()
{
    static const QStringList names{
        QStringLiteral("HospitalName"), QStringLiteral("HospitalAddress"), QStringLiteral("EmployeeName"),
        QStringLiteral("PrintDate"),    QStringLiteral("PrintTime"),       QStringLiteral("Page"),
        QStringLiteral("PageCount"),    QStringLiteral("RecordCount"),     QStringLiteral("Title")};
    return names;
}

// Scans once from left to right, collecting plain characters in `literal` until a placeholder or
// the end of the text. After a failure `out` still holds the parts found before the error, so
// callers must go by the return value. Empty text succeeds with an empty list.
bool parseTemplate(const QString& text, ParsedTemplate& out, QString& error)
{
    out.clear();
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            TemplatePart p;
            p.text = literal;
            out << p;
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('}')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            error = QStringLiteral("unexpected \"}\" in \"%1\"").arg(text);
            return false;
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        // The first "}" closes the placeholder. For "{Total|0.00}" `end` is 11 and `inner` becomes
        // "Total|0.00"; setting `i` to `end` lets the loop step past the brace.
        const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
        if (end < 0) {
            error = QStringLiteral("unclosed \"{\" in \"%1\"").arg(text);
            return false;
        }
        QString inner = text.mid(i + 1, end - i - 1).trimmed();
        i = end;
        TemplatePart p;
        // The format is cut off before the name is examined, otherwise the dot in "0.00" would be
        // taken for the one between table and field.
        const qsizetype bar = inner.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            p.format = inner.mid(bar + 1).trimmed();
            inner = inner.left(bar).trimmed();
            if (!isKnownFormat(p.format)) {
                error = QStringLiteral("unknown format \"%1\" in \"%2\"").arg(p.format, text);
                return false;
            }
        }
        if (inner.startsWith(QLatin1Char('?'))) {
            p.kind = TemplatePart::Parameter;
            p.text = inner.mid(1).trimmed();
        } else if (inner.startsWith(QLatin1Char('@'))) {
            p.kind = TemplatePart::Special;
            p.text = inner.mid(1).trimmed();
            bool known = false;
            for (const QString& s : specialNames())
                if (s.compare(p.text, Qt::CaseInsensitive) == 0) {
                    // Stores the listed spelling, so "{@pagecount}" yields "PageCount" and later
                    // comparisons need not ignore case.
                    p.text = s;
                    known = true;
                }
            if (!known) {
                error = QStringLiteral("unknown special field \"{@%1}\"").arg(p.text);
                return false;
            }
        } else {
            p.kind = TemplatePart::Field;
            // The first dot divides: "{A.B.C}" gives table "A" and field "B.C".
            const qsizetype dot = inner.indexOf(QLatin1Char('.'));
            if (dot >= 0) {
                p.table = inner.left(dot).trimmed();
                inner = inner.mid(dot + 1).trimmed();
            }
            p.text = inner;
        }
        // Catches "{}", "{?}" and "{T.}"; "{@}" has already failed as an unknown special name.
        if (p.text.isEmpty()) {
            error = QStringLiteral("empty field \"{}\" in \"%1\"").arg(text);
            return false;
        }
        // The literal text collected so far goes out first, which keeps the parts in reading
        // order.
        flush();
        out << p;
    }
    flush();
    return true;
}

bool isKnownFormat(const QString& format)
{
    // Names must match in case, so "Date" is unknown. The empty entry makes "{Name|}" valid.
    static const QStringList named{QString(), QStringLiteral("text"), QStringLiteral("number"),
                                   QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("time"),
                                   QStringLiteral("yesno"), QStringLiteral("upper")};
    if (named.contains(format))
        return true;
    // Number patterns: 0, 0.00, #,##0, #,##0.00 ...
    static const QRegularExpression number(QStringLiteral("^(#,##)?0(\\.0+)?$"));
    return number.match(format).hasMatch();
}

// `ok` tells a real zero from a value that is no number, as both return 0. Text may not hold
// thousands separators: "1,234" does not convert.
double numberOf(const QVariant& value, bool* ok)
{
    if (ok)
        *ok = false;
    if (value.isNull() || !value.isValid())
        return 0;
    bool good = false;
    double d = 0;
    if (value.typeId() == QMetaType::QString)
        d = value.toString().trimmed().toDouble(&good);
    else
        d = value.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? d : 0;
}

QDateTime dateTimeOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        // The first form that fits the whole text wins, with the month before the day in the
        // slashed ones: "3/4/2024 2:05 PM" is read as March 4, 14:05.
        static const char* const forms[] = {"MM/dd/yyyy", "M/d/yyyy", "MM/dd/yyyy hh:mm:ss", "M/d/yyyy h:mm:ss",
                                            "MM/dd/yyyy h:mm AP", "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP",
                                            "MM/dd/yyyy hh:mm", "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss",
                                            "yyyy-MM-ddThh:mm:ss"};
        for (const char* f : forms) {
            const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
            if (dt.isValid())
                return dt;
        }
        return {};
    }
    default:
        return {};
    }
}

QString formatValue(const QVariant& value, const QString& format)
{
    // Null prints as nothing under every format, so a null "yesno" is blank and not "No".
    if (value.isNull() || !value.isValid())
        return QString();
    if (format.isEmpty() || format == QLatin1String("text")) {
        switch (value.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // A time of exactly midnight is taken to mean a plain date and is left out.
            return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("MM/dd/yyyy"))
                                            : dt.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
        }
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
            return QString::number(value.toDouble(), 'g', 15);
        default:
            return value.toString();
        }
    }
    if (format == QLatin1String("upper"))
        return formatValue(value, QString()).toUpper();
    if (format == QLatin1String("date") || format == QLatin1String("datetime") || format == QLatin1String("time")) {
        const QDateTime dt = dateTimeOf(value);
        if (!dt.isValid())
            return value.toString();
        if (format == QLatin1String("date"))
            return dt.toString(QStringLiteral("MM/dd/yyyy"));
        if (format == QLatin1String("time"))
            return dt.toString(QStringLiteral("hh:mm AP"));
        return dt.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    }
    if (format == QLatin1String("yesno")) {
        // Numbers are tried first, so "0" is No and -1 is Yes. Of the texts that are no number,
        // "true", "y" and "yes" in any case give Yes and the rest No.
        bool ok = false;
        const double d = numberOf(value, &ok);
        if (ok)
            return d != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        const QString s = value.toString().trimmed().toLower();
        return (s == QLatin1String("true") || s == QLatin1String("y") || s == QLatin1String("yes"))
                   ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    bool ok = false;
    const double d = numberOf(value, &ok);
    if (!ok)
        return value.toString();
    if (format == QLatin1String("number"))
        return QString::number(d, 'g', 15);
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    // For "#,##0.00" the size is 8 and the dot is at 5, so 8 - 5 - 1 = 2 decimals, and 1234.5
    // prints as "1,234.50".
    const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
    if (format.startsWith(QLatin1String("#,##"))) {
        // A fixed locale keeps the separators the same whatever the machine's regional settings
        // are.
        static const QLocale english(QLocale::English, QLocale::UnitedStates);
        return english.toString(d, 'f', decimals);
    }
    return QString::number(d, 'f', decimals);
}

} // namespace suite::report
