/*
 * Asks for a diet and a period and runs the report by diet type for them. showModal first sets
 * both dates from the session's server date, then runs the dialog. The diet code can be typed or
 * found with the search button, which fills the code, name and remarks from one record. Only the
 * code box and the two dates are read when the report runs; the name and remarks are there for the
 * user to check the choice.
 */
#include "reports/frmReportByDiet.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "lookups/clsDietSearcher.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/FixedPlace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmReportByDiet::frmReportByDiet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) // no control box
{
    setObjectName(QStringLiteral("frmReportByDiet"));
    suite::ui::keepInPlace(this);
    setWindowTitle(QStringLiteral("Search Diet Type"));
    setModal(true);
    txtDietID = new QLineEdit(this);
    txtDietID->setObjectName(QStringLiteral("txtDietID"));
    // A retyped code is no longer the diet the boxes beside it describe.
    connect(txtDietID, &QLineEdit::textEdited, this, [this] {
        // textEdited fires for typing but not for setText, so cmdSearch_Click can fill the name
        // and then the code without this handler wiping the name again.
        txtDietName->clear();
        txtDietRemarks->clear();
    });
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    // Push buttons in a QDialog are auto-default unless told otherwise. All three are switched off
    // here, so Enter in a text box does not press one of them.
    cmdSearch->setAutoDefault(false);
    connect(cmdSearch, &QPushButton::clicked, this, &frmReportByDiet::cmdSearch_Click);
    txtDietName = new QLineEdit(this);
    txtDietName->setObjectName(QStringLiteral("txtDietName"));
    txtDietName->setReadOnly(true);
    txtDietName->setMinimumWidth(260); // a diet's whole name
    txtDietName->setAccessibleName(QStringLiteral("Diet name"));
    txtDietRemarks = new QLineEdit(this);
    txtDietRemarks->setObjectName(QStringLiteral("txtDietRemarks"));
    txtDietRemarks->setReadOnly(true);
    dptStart = new dietary::DateBox(this);
    dptStart->setObjectName(QStringLiteral("dptStart"));
    dptEnd = new dietary::DateBox(this);
    dptEnd->setObjectName(QStringLiteral("dptEnd"));
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmReportByDiet::cmdOk_Click);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Diet"), this), 0, 0);
    grid->addWidget(txtDietID, 0, 1);
    grid->addWidget(cmdSearch, 0, 2);
    grid->addWidget(txtDietName, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Remarks"), this), 1, 0);
    grid->addWidget(txtDietRemarks, 1, 1, 1, 3);
    auto* from = new QLabel(QStringLiteral("from"), this);
    from->setBuddy(dptStart);
    grid->addWidget(from, 2, 0);
    grid->addWidget(dptStart, 2, 1);
    auto* to = new QLabel(QStringLiteral("to"), this);
    to->setBuddy(dptEnd);
    grid->addWidget(to, 2, 2);
    grid->addWidget(dptEnd, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Holds the dialog at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmReportByDiet::Form_Load()
{
    // Both ends get the same day, so an untouched period covers that single day. The diet boxes
    // are not reset here: showing the same object again brings back the last diet with fresh
    // dates.
    dptStart->setDate(dietary::session().dtServerDate.date());
    dptEnd->setDate(dietary::session().dtServerDate.date());
}

int frmReportByDiet::showModal()
{
    Form_Load();
    setResult(QDialog::Rejected);
    return suite::ui::execModal(this);
}

void frmReportByDiet::cmdSearch_Click()
{
    dietary::trapped(QStringLiteral("frmReportByDiet.cmdSearch_Click"), 10, [this] {
        clsDietSearcher& searcher = dietary::objDietSearcher();
        // The typed text is what the search starts from. On false all three boxes keep what they
        // held, and the return leaves only this lambda.
        if (!searcher.SearchListing(txtDietID->text(), stDiet, true))
            return;
        txtDietName->setText(searcher.Diet().Diet());
        // Replaces whatever was typed with the found record's own code, since cmdOk_Click reads
        // this box and not the searcher.
        txtDietID->setText(searcher.Diet().DietID());
        txtDietRemarks->setText(searcher.Diet().Remark());
    });
}

void frmReportByDiet::cmdOk_Click()
{
    // Trimmed first, so a code of blanks counts as none and the user is sent to the search button.
    const QString dietId = txtDietID->text().trimmed();
    if (dietId.isEmpty()) {
        suite::ui::message(QStringLiteral("Please select diet type before proceed.."), QMessageBox::Ok, QStringLiteral("Message"),
                           QMessageBox::Information, this);
        cmdSearch->setFocus();
        return;
    }
    QDate begin, end;
    // On false nothing is loaded and the prompt stays open with its entries, so the user can
    // correct the dates and press Ok again.
    if (!dietary::DateBox::takeRange(dptStart, dptEnd, begin, end, this))
        return;
    dietary::trapped(QStringLiteral("frmReportByDiet.cmdOk_Click"), 10, [&] {
        // The values go by position: start, end, diet code, hospital name, hospital address. The
        // dates travel as text with the month first, so 5 March 2024 is passed as "03/05/2024".
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("rptReportbyDietType.rpt")),
                                {begin.toString(QStringLiteral("MM/dd/yyyy")), end.toString(QStringLiteral("MM/dd/yyyy")),
                                 dietId, dietary::session().strHospitalName, dietary::session().strHospitalAddress});
        // Show_Report is not told which report to show, so it has to follow Load_Report.
        modGlobals::Show_Report(false, QString());
    });
}
