#pragma once
// A printed report read back from its PDF: the text a PDF reader gives back
// and the number of pages, for tests of what a slip really prints.
#include "core/modGlobals.h"
#include "support/ScriptedDialogs.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"

#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

// The text of the report last loaded, as a PDF reader gives it back.
inline QString printedText()
{
    if (!modGlobals::objReport)
        return {};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    QString why;
    if (!modGlobals::objReport->document().savePdf(pdf, &why))
        return QStringLiteral("PDF not written: ") + why;
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// What the viewer shows: the printed text and the number of pages.
struct Printed {
    QString text;
    int pages = 0;
};
inline Printed lastReport()
{
    return {printedText(), modGlobals::objReport ? modGlobals::objReport->document().pageCount() : 0};
}
// Runs a print command and reads the report its viewer shows.
template <class Print>
Printed readPrint(testing_support::ScriptedDialogs& dialogs, Print print)
{
    Printed out;
    dialogs.modalHandlers << [&](QDialog*) {
        out = lastReport();
        return 0;
    };
    print();
    return out;
}

inline bool haveReader() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The amounts printed after "TOTAL AMOUNT", one per total on the slip.
inline QStringList totals(const QString& text)
{
    QStringList out;
    const QRegularExpression total(QStringLiteral("TOTAL AMOUNT\\s+([-0-9,.]+)"));
    for (auto it = total.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

} // namespace testing_support
