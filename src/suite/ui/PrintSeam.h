#pragma once
#include <QString>
#include <functional>

namespace suite::ui {

// Printing without a dialog (a component's automatic print) goes through
// here, so tests see what would have been printed.
struct PrintJob {
    QString title;
    QString text;
};
using PrintHandler = std::function<void(const PrintJob&)>;

// The handler in force: the default printer unless a test installed its own.
void print(const PrintJob& job);
void setPrintHandler(PrintHandler handler); // empty restores the printer

} // namespace suite::ui
