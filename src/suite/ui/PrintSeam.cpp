/*
 * Hands a print job to the installed handler, or else prints it as plain text on the default
 * printer.
 */
#include "suite/ui/PrintSeam.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace suite::ui {

namespace {
PrintHandler& handler()
{
    // Built on first use, so it exists whichever function is called first.
    static PrintHandler h;
    return h;
}
} // namespace

void setPrintHandler(PrintHandler h) { handler() = std::move(h); }

void print(const PrintJob& job)
{
    if (handler()) {
        handler()(job);
        return;
    }
    if (QPrinterInfo::defaultPrinter().isNull())
        return; // no printer on this workstation
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(job.title);
    QTextDocument doc;
    doc.setPlainText(job.text);
    doc.print(&printer);
}

} // namespace suite::ui
