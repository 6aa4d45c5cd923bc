#pragma once
// The report commands of the main window, each one row: the entry that runs
// it, the prompt it asks first, the report file, the values in the report's
// parameter order, the viewer's caption and group-tree flag. Every command
// prints against the database "STATION".
#include "core/FormInputs.h"

#include <QList>
#include <QString>
#include <functional>

namespace reports {

enum class Prompt {
    None,         // prints at once
    Date,         // frmSelectDate with `title`; cancel ends the command
    Range,        // frmReportRange captioned `title`, then prints with the period
    RangeBuiltIn, // frmReportRange captioned `title` prints its built-in report `builtIn`
    Form,         // a prompt form (`openForm`) prints by itself
};

enum class Value {
    Name,          // the hospital's name
    NameUpper,     // the same in capitals
    Address,       // the hospital's address
    ClientName,    // the hospital's name as the shared object loaded it at start-up
    ClientAddress, // the same for the address
    Date,          // the date prompt's day
    Begin,         // the range prompt's start
    End,           // the range prompt's end
    Employee,      // the signed-in employee's name
    Area,          // the date prompt's area, "M" or "A"
    ServerToday,   // the server's date, asked afresh
    StartupDate,   // the server's date as read at start-up
    Admission,     // the selected patient's admission number
};

struct ReportCommand {
    QString entry;
    Prompt prompt = Prompt::None;
    QString title;
    QString builtIn;
    std::function<void()> openForm;
    QString file;
    QList<Value> values;
    QString caption;
    bool groupTree = false;
    // Meal census: the meal's code and word follow the values; client Z4VQ
    // adds the employee and area and prints the annex file for an area
    // other than "M".
    QString annexFile;
    QString meal, mealWord;
    // Enteral-feeding report: the file printed when the card box is ticked.
    QString cardFile;
    // A patient card: the admission is the one the caller hands over (the
    // patient picked in the list, "" with none picked) ...
    bool readsPatient = false;
    // ... and without one nothing is printed.
    bool needsPatient = false;
    // Shows the busy pointer while the report is prepared.
    bool busyPointer = false;
};

const QList<ReportCommand>& reportCommands();
const ReportCommand* findReportCommand(const QString& entry);

// The values of a command for given prompt answers, in the report's order.
struct PromptAnswers {
    QString date, begin, end, area, admission;
};
QVariantList commandValues(const ReportCommand& command, const PromptAnswers& answers);

// Runs a command by its entry name: asks its prompt, then prints. `input`
// carries the selected patient's admission for the patient cards.
void runReportCommand(const QString& entry, const dietary::ReportCommandInput& input = {});

// The client whose meal census asks for the building.
bool isAnnexClient();

} // namespace reports
