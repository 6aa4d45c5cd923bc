/*
 * Lets the user pick a station, shows its patients in a grid, and prints diet lists or meal cards.
 * showModal() refills the pickers through Form_Load(); a pick stores its code in a member and
 * fills the grid through showList(), and a click on a row copies two of its cells into the text
 * boxes below. Printing does not read the grid: it hands a report file the stored codes, names
 * from the session and a meal letter. The list queries and the printing run inside
 * dietary::trapped(), the loading in Form_Load() does not.
 */
#include "reports/frmStation.h"
#include "core/AppErrors.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "reports/ReportsQueries.h"
#include "suite/db/RecordSet.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column widths in twips of grid columns 0 to 12 (-1: the grid's default).
const QList<int> kStationWidths{0, 0, -1, 0, 0, 3400, 0, 3000, 2500, 0, 2500, 5000, 0};
// For lists picked in cmbImgStation2. As in the other two width lists, 0 hides a column. A twip is
// 1/1440 inch, so 3000 comes to about 200 pixels at 96 dpi.
const QList<int> kActiveStationWidths{300, 0, -1, 0, 0, 3400, 500, 2000, 800, 3000, 3000, 3000, 3000};
// Shared by the room-class and the color list.
const QList<int> kColorWidths{500, 0, -1, 0, 0, 4000, 1000, 2700, 800, 5000, 3000, 3000, 3000};

// Holds the wait cursor for as long as the object lives. Declared inside the trapped lambdas, it
// is destroyed when a query throws too, so the pointer never stays busy after an error. Qt stacks
// override cursors, which is why each set needs exactly one restore.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

// Empty when the session has no current user, so a report gets a blank name and no null pointer is
// followed.
QString employeeName() { return dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeName() : QString(); }

} // namespace

// The window flags leave out the close box, in keeping with reject() doing nothing: the Close
// button is the way out.
frmStation::frmStation(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmStation"));
    setWindowTitle(QStringLiteral("Diet List"));
    setModal(true);

    auto* stationFrame = new QGroupBox(QStringLiteral("Station"), this);
    cmbImgStation = new QComboBox(stationFrame); // picks only: a typed name cannot stand for a station
    cmbImgStation->setObjectName(QStringLiteral("cmbImgStation"));
    cmbImgStation->setMinimumWidth(260);
    // activated comes from the user's picks only, not from setCurrentIndex(), so Form_Load() can
    // fill and reset the box without starting a query. It also comes when the same station is
    // picked again, which reads the list afresh.
    connect(cmbImgStation, &QComboBox::activated, this, &frmStation::cmbImgStation_Click);
    (new QVBoxLayout(stationFrame))->addWidget(cmbImgStation);

    // This picker and the next two are hidden, yet they are filled by Form_Load() and connected
    // like the visible one.
    cmbImgStation2 = new QComboBox(this);
    cmbImgStation2->setObjectName(QStringLiteral("cmbImgStation2"));
    cmbImgStation2->setVisible(false);
    connect(cmbImgStation2, &QComboBox::activated, this, &frmStation::cmbImgStation2_Click);
    cmbRoomClass = new QComboBox(this);
    cmbRoomClass->setObjectName(QStringLiteral("cmbRoomClass"));
    cmbRoomClass->setVisible(false);
    connect(cmbRoomClass, &QComboBox::activated, this, &frmStation::cmbRoomClass_Click);
    cmbColor = new QComboBox(this);
    cmbColor->setObjectName(QStringLiteral("cmbColor"));
    cmbColor->setVisible(false);
    connect(cmbColor, &QComboBox::activated, this, &frmStation::cmbColor_Click);

    auto* printing = new QGroupBox(QStringLiteral("Printing"), this);
    optSelected = new QRadioButton(QStringLiteral("Print &Selected Station"), printing);
    optSelected->setObjectName(QStringLiteral("optSelected"));
    optAll = new QRadioButton(QStringLiteral("Print &All Stations"), printing);
    optAll->setObjectName(QStringLiteral("optAll"));
    optColor = new QRadioButton(QStringLiteral("Print by &Color"), printing);
    optColor->setObjectName(QStringLiteral("optColor"));
    optColor->setVisible(false);
    optRoomClass = new QRadioButton(QStringLiteral("Print by &Room Class"), printing);
    optRoomClass->setObjectName(QStringLiteral("optRoomClass"));
    optRoomClass->setVisible(false);
    auto* printingLayout = new QVBoxLayout(printing);
    for (QRadioButton* o : {optSelected, optAll, optColor, optRoomClass})
        printingLayout->addWidget(o);

    // Radio buttons exclude each other within one parent. The separate box lets a meal be chosen
    // independently of what to print. No meal is checked at the start, and Form_Load() does not
    // touch these buttons, so a choice carries over to the next showing.
    auto* meals = new QGroupBox(this);
    optBF = new QRadioButton(QStringLiteral("Breakfast"), meals);
    optBF->setObjectName(QStringLiteral("optBF"));
    optLunch = new QRadioButton(QStringLiteral("Lunch"), meals);
    optLunch->setObjectName(QStringLiteral("optLunch"));
    optDinner = new QRadioButton(QStringLiteral("Dinner"), meals);
    optDinner->setObjectName(QStringLiteral("optDinner"));
    auto* mealLayout = new QVBoxLayout(meals);
    for (QRadioButton* o : {optBF, optLunch, optDinner})
        mealLayout->addWidget(o);

    // The hidden station picker is for one station at a time.
    connect(optAll, &QRadioButton::toggled, this, [this](bool on) { cmbImgStation2->setEnabled(!on); });

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    connect(cmdPrint, &QPushButton::clicked, this, &frmStation::cmdPrint_Click);
    cmdPrintMealCard = new QPushButton(QStringLiteral("&Meal Card"), this);
    cmdPrintMealCard->setObjectName(QStringLiteral("cmdPrintMealCard"));
    connect(cmdPrintMealCard, &QPushButton::clicked, this, &frmStation::cmdPrintMealCard_Click);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Names the base class on purpose: the reject() of this class does nothing, so calling it
    // would leave the window open.
    connect(cmdClose, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    // Keeps Enter from printing or closing by way of an auto-default button.
    for (QPushButton* b : {cmdPrint, cmdPrintMealCard, cmdClose})
        b->setAutoDefault(false);

    fraList = new QGroupBox(QStringLiteral("Station Name"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    grdList = new QTableWidget(fraList);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdList->verticalHeader()->setVisible(false);
    connect(grdList, &QTableWidget::cellClicked, this, [this](int row, int) { grdList_Click(row); });
    (new QVBoxLayout(fraList))->addWidget(grdList);

    auto* specFrame = new QGroupBox(QStringLiteral("Specification"), this);
    txtSpecification = new QLineEdit(specFrame);
    txtSpecification->setObjectName(QStringLiteral("txtSpecification"));
    txtSpecification->setReadOnly(true);
    (new QVBoxLayout(specFrame))->addWidget(txtSpecification);
    auto* diagFrame = new QGroupBox(QStringLiteral("Diagnosis"), this);
    txtDiagnosis = new QLineEdit(diagFrame);
    txtDiagnosis->setObjectName(QStringLiteral("txtDiagnosis"));
    txtDiagnosis->setReadOnly(true);
    (new QVBoxLayout(diagFrame))->addWidget(txtDiagnosis);

    auto* top = new QHBoxLayout;
    top->addWidget(stationFrame);
    top->addWidget(printing);
    top->addWidget(meals);
    top->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdPrintMealCard);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    top->addLayout(buttons);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(specFrame);
    boxes->addWidget(diagFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fraList, 1);
    layout->addLayout(boxes);
}

// Tests only that the name is not blank; it does not look the station up.
bool frmStation::ValidateStation(const QString& Station) { return !Station.trimmed().isEmpty(); }

void frmStation::Form_Load()
{
    // The list and the diet lists are of today as the server says it now.
    Module1::Refresh_ServerDate();
    auto& c = dietary::currentConnection();
    cmbImgStation2->clear();
    // The item data is "K" and the id, so id "12" is stored as "K12". The click handlers cut the
    // letter off again with mid(1); both ends have to change together.
    for (const auto& s : reports::stations(c, true))
        cmbImgStation2->addItem(s.name, QStringLiteral("K") + s.id);
    cmbImgStation2->setCurrentIndex(-1);
    cmbImgStation->clear();
    for (const auto& s : reports::stations(c, false))
        cmbImgStation->addItem(s.name, QStringLiteral("K") + s.id);
    // A combo box selects its first item when it is filled from empty. Without this the box would
    // show a station that strStationID does not hold.
    cmbImgStation->setCurrentIndex(-1);
    cmbRoomClass->clear();
    for (const auto& r : reports::roomClasses(c))
        cmbRoomClass->addItem(r.name, r.id);
    cmbRoomClass->setCurrentIndex(-1);
    cmbColor->clear();
    cmbColor->addItems({QStringLiteral("PINK"), QStringLiteral("BLUE"), QStringLiteral("WHITE")});
    cmbColor->setCurrentIndex(-1);
    optSelected->setChecked(true);
    // Goes with the emptied pickers; otherwise a print could use the station of an earlier showing
    // that no box displays any more.
    strStationID.clear();
    fraList->setTitle(QStringLiteral("Station Name"));
    grdList->clear();
    grdList->setRowCount(0);
    grdList->setColumnCount(0);
    // Tells grdList_Click() that the grid holds no list yet.
    m_loaded = false;
    txtSpecification->clear();
    txtDiagnosis->clear();
}

int frmStation::showModal()
{
    Form_Load();
    // Nothing in this class accepts the dialog, so its result does not tell whether something was
    // printed.
    setResult(QDialog::Rejected);
    setWindowState(windowState() | Qt::WindowMaximized);
    return suite::ui::execModal(this);
}

// Shows a record set in the grid, field f in grid column f + 1. The width lists therefore have 13
// entries: the fixed column and the 12 fields of a diet list. Replaces whatever list was there
// before.
void frmStation::showList(const suite::db::RecordSet& rs, const QList<int>& widths)
{
    grdList->clear();
    grdList->setColumnCount(rs.fieldCount() + 1); // column 0 is the fixed column
    grdList->setRowCount(rs.recordCount());
    QStringList headers{QString()};
    headers += rs.columnNames();
    grdList->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int col = 0; col < rs.fieldCount(); ++col)
            grdList->setItem(r, col + 1, new QTableWidgetItem(suite::db::RecordSet::displayText(rs.valueAt(r, col))));
    const int defaultWidth = grdList->horizontalHeader()->defaultSectionSize();
    for (int col = 0; col < grdList->columnCount(); ++col) {
        // A record set with more columns than the width list gets the default width for the extra
        // ones.
        const int w = col < widths.size() ? widths[col] : -1;
        // Called with false as well, because the grid is reused: a column hidden for one list may
        // be wanted in the next.
        grdList->setColumnHidden(col, w == 0);
        if (w != 0)
            grdList->setColumnWidth(col, w < 0 ? defaultWidth : suite::ui::twipsToPixels(w));
    }
    m_loaded = true;
}

void frmStation::cmbImgStation_Click(int index)
{
    if (index < 0)
        return;
    fraList->setTitle(cmbImgStation->itemText(index));
    // Stored before the query runs, so the pick counts for printing even if the list cannot be
    // read.
    strStationID = cmbImgStation->itemData(index).toString().trimmed().mid(1);
    dietary::trapped(QStringLiteral("frmStation.cmbImgStation_Click"), 10, [&] {
        BusyPointer busy;
        // The day is the server date held in the session, the same one printDietList() passes to
        // the report.
        showList(reports::dietListOfStation(dietary::currentConnection(), strStationID, dietary::session().dtServerDate.date()),
                 kStationWidths);
    });
}

void frmStation::cmbImgStation2_Click(int index)
{
    if (index < 0)
        return;
    fraList->setTitle(cmbImgStation2->itemText(index));
    // Writes the same member as the visible picker, so the later pick of the two decides which
    // station the meal cards are for.
    strStationID = cmbImgStation2->itemData(index).toString().trimmed().mid(1);
    dietary::trapped(QStringLiteral("frmStation.cmbImgStation2_Click"), 10, [&] {
        BusyPointer busy;
        showList(reports::dietListOfStation(dietary::currentConnection(), strStationID, QDate::currentDate()),
                 kActiveStationWidths);
    });
}

void frmStation::cmbRoomClass_Click(int index)
{
    if (index < 0)
        return;
    fraList->setTitle(cmbRoomClass->itemText(index));
    // Also the first parameter of the room-class meal cards in printMealCards().
    strRoomClassID = cmbRoomClass->itemData(index).toString();
    dietary::trapped(QStringLiteral("frmStation.cmbRoomClass_Click"), 10, [&] {
        BusyPointer busy;
        showList(reports::dietListOfRoomClass(dietary::currentConnection(), strRoomClassID), kColorWidths);
    });
}

void frmStation::cmbColor_Click(int index)
{
    if (index < 0)
        return;
    fraList->setTitle(cmbColor->itemText(index));
    // The list is asked for by first letter: "PINK" gives "P", "BLUE" gives "B", "WHITE" gives
    // "W".
    strColorCode = cmbColor->itemText(index).trimmed().left(1);
    dietary::trapped(QStringLiteral("frmStation.cmbColor_Click"), 10, [&] {
        BusyPointer busy;
        showList(reports::dietListOfColor(dietary::currentConnection(), strColorCode), kColorWidths);
    });
}

void frmStation::grdList_Click(int row)
{
    // Column 11 is the highest one read below, so a grid with fewer than 12 columns is left alone.
    if (!m_loaded || row < 0 || row >= grdList->rowCount() || grdList->columnCount() <= 11)
        return;
    auto cell = [&](int col) {
        // item() returns null for a cell that was never filled; such a cell reads as empty text.
        const QTableWidgetItem* item = grdList->item(row, col);
        return item ? item->text() : QString();
    };
    // Grid columns are one ahead of the fields: in the diet-list columns Specification is field 7
    // and Diagnosis field 10. Moving a column there means changing these numbers and the width
    // lists.
    txtSpecification->setText(cell(8));
    txtDiagnosis->setText(cell(11));
}

QString frmStation::mealLetter(bool forMealCard) const
{
    if (optBF->isChecked())
        return QStringLiteral("B");
    if (optLunch->isChecked())
        return QStringLiteral("L");
    // With no meal chosen, a meal card counts as dinner and a diet list gets "", which is passed
    // on as it is.
    if (optDinner->isChecked() || forMealCard)
        return QStringLiteral("D");
    return QString();
}

void frmStation::cmdPrint_Click()
{
    dietary::trapped(QStringLiteral("frmStation.cmdPrint_Click"), 10, [this] { printDietList(); });
}

void frmStation::printDietList()
{
    const QString today = dietary::session().dtServerDate.toString(QStringLiteral("MM/dd/yyyy"));
    const QString meal = mealLetter(false);
    // Asks for both a name shown in the visible picker and a stored id, since the report is given
    // the two side by side.
    const bool stationPicked = ValidateStation(cmbImgStation->currentText()) && !strStationID.isEmpty();
    if (optSelected->isChecked() && stationPicked) {
        // Prepared before the report is loaded, and with the same meal letter that the report
        // receives as its last parameter.
        reports::prepareCensusSummary(dietary::currentConnection(), meal);
        // The values go in by position, so their order has to match the parameters of the report
        // file. The report for all stations takes neither station name nor id.
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("DietListStation.RPT")),
                                {dietary::session().strHospitalName, cmbImgStation->currentText(), strStationID, today, employeeName(), meal});
        modGlobals::Show_Report(false, QStringLiteral("Diet List"));
    } else if (optAll->isChecked()) {
        reports::prepareCensusSummary(dietary::currentConnection(), meal);
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("DietListAll.RPT")),
                                {dietary::session().strHospitalName, today, employeeName(), meal});
        modGlobals::Show_Report(true, QStringLiteral("Diet List"));
    } else {
        // Also reached when "Print Selected Station" is checked but no station has been picked.
        suite::ui::message(QStringLiteral("Please select station"), QMessageBox::Ok, QString(), QMessageBox::Information, this);
    }
}

void frmStation::cmdPrintMealCard_Click()
{
    dietary::trapped(QStringLiteral("frmStation.cmdPrintMealCard_Click"), 10, [this] { printMealCards(); });
}

// Unlike printDietList(), this prepares no census summary. The room-class and all-station branches
// come before the test for a station, because neither needs one picked.
void frmStation::printMealCards()
{
    const QString meal = mealLetter(true);
    const QString employee = employeeName();
    if (optRoomClass->isChecked()) {
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("mealcard_roomclass.RPT")),
                                {strRoomClassID, dietary::session().strHospitalName, dietary::session().strHospitalAddress, employee, meal});
        modGlobals::Show_Report(false, QStringLiteral("Meal Card (By Room Clasification)"));
    } else if (optAll->isChecked()) {
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("mealcard_all.RPT")),
                                {dietary::session().strHospitalName, dietary::session().strHospitalAddress, employee, meal});
        modGlobals::Show_Report(false, QStringLiteral("Meal Card (By Room Clasification)"));
    } else if (strStationID.isEmpty()) {
        // Cards of no station would come out empty.
        suite::ui::message(QStringLiteral("Please select station"), QMessageBox::Ok, QString(), QMessageBox::Information, this);
    } else {
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("mealcard.RPT")),
                                {strStationID, dietary::session().strHospitalName, dietary::session().strHospitalAddress, employee, meal});
        modGlobals::Show_Report(false, QStringLiteral("Meal Card (by Station)"));
    }
}

// Qt routes Esc and a request to close the window here; with an empty body the dialog stays open.
// cmdClose goes past this by calling QDialog::reject() directly.
void frmStation::reject() {}
