/*
 * Runs the patient list window: it loads one kind of list at a time into the view, keeps the
 * session's picked admission in step with the selected row, and switches the shell's patient
 * commands on and off. LoadList fills the window and starts the timer that rereads the
 * new-admission panel. A plain search goes through SearchDispatch, which chooses the loader by the
 * session's patient type, and loaded rows reach the view through fillList. The list loaders let a
 * DbError pass up to their caller, where guarded shows it.
 */
#include "patients/frmList.h"
#include "core/AppErrors.h"
#include "core/EmployeeRights.h"
#include "core/Module1.h"
#include "core/PatientGates.h"
#include "core/Program.h"
#include "core/Session.h"
#include "core/clsDietGlobal.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "core/modGlobals.h"
#include "core/Polling.h"
#include "lookups/clsDietSearcher.h"
#include "patients/ListPictures.h"
#include "patients/PatientListMode.h"
#include "patients/PatientListQueries.h"
#include "patients/PatientListSelection.h"
#include "patients/frmListNewAdmitted.h"
#include "patients/frmMGHList.h"
#include "suite/ui/Captions.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <algorithm>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QStyle>
#include <QTimer>

using suite::db::DbError;
using suite::db::RecordSet;
using namespace patients::look;
namespace queries = patients::queries;

namespace {

// A newer window replaces an older one here, and the pointer turns null by itself once its window
// is destroyed.
QPointer<frmList> g_list;

// The key of this window's timer in the poll bookkeeping; failure, retry and success must all be
// reported under the same one.
const QString kRefreshTick = QStringLiteral("frmList.tmrNewAdmission");


// Every "enable" of a patient command asks for its right; mnuUpdate has none.
QString rightOf(const QString& command)
{
    static const QMap<QString, QString> rights{
        {QStringLiteral("update"), QStringLiteral("isUpdateDiet")},   {QStringLiteral("charge"), QStringLiteral("isPostCharge")},
        {QStringLiteral("mnuPostCharges"), QStringLiteral("isPostCharge")}, {QStringLiteral("diet"), QStringLiteral("isDietList")},
        {QStringLiteral("bfr"), QStringLiteral("isOFRepor")},          {QStringLiteral("daily"), QStringLiteral("isDailyCensus")},
        {QStringLiteral("current"), QStringLiteral("isAdminCensus")},  {QStringLiteral("view"), QStringLiteral("isViewResult")}};
    // A command without an entry gives an empty right, which enablePatientCommands takes as
    // needing none.
    return rights.value(command);
}

// The prefix alone decides where a command lives: "mnuPostCharges" is switched in the menu,
// "charge" on the toolbar.
bool isMenuItem(const QString& command) { return command.startsWith(QLatin1String("mnu")); }

void setCommandEnabled(const QString& command, bool on)
{
    dietary::Shell* main = dietary::shell();
    if (!main)
        return;
    if (isMenuItem(command))
        main->setMenuItemEnabled(command, on);
    else
        main->setToolbarButtonEnabled(command, on);
}

const QStringList kReportCommands{QStringLiteral("diet"), QStringLiteral("bfr"), QStringLiteral("daily"),
                                  QStringLiteral("current"), QStringLiteral("view")};

// Runs one step and shows its DbError under the given place and number, so the caller goes on with
// the next step. Whatever the step did before the error stays done, and other exceptions pass
// through.
template <class F>
void guarded(const QString& where, int line, F&& step)
{
    try {
        step();
    } catch (const DbError& e) {
        dietary::ShowApplicationError(e.description(), where, line);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The window

frmList::frmList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral("List of Patients"));
    g_list = this;
    ImageList1 = new ImageList(this);
    buildLayout();

    tmrNewAdmission = new QTimer(this);
    tmrNewAdmission->setObjectName(QStringLiteral("tmrNewAdmission"));
    // Thirty seconds between ticks; the timer does not run until LoadList starts it.
    tmrNewAdmission->setInterval(30000);
    connect(tmrNewAdmission, &QTimer::timeout, this, &frmList::refreshNewAdmissions);
    ListView1->rows()->setIcons(ImageList1->icon(QStringLiteral("patient")), ImageList1->icon(QStringLiteral("di")));
    connect(ListView1, &PatientListView::selectedRowChanged, this, &frmList::followSelection);
    suite::ui::nameControls(this);
}

frmList::~frmList()
{
    // A list being rebuilt or closed shows no patient picked.
    disconnect(ListView1, nullptr, this, nullptr);
    // When a newer window has taken over g_list, the picked admission belongs to that window and
    // must stay.
    if (g_list == this)
        dietary::session().selectedAdmission.clear();
}

// Makes the session's picked admission mirror the selected row. Column 1 holds the admission
// number and column 0 the hospital number, handed over in that order.
void frmList::followSelection()
{
    const int row = ListView1->selectedRow();
    if (row < 0)
        dietary::session().selectedAdmission.clear();
    else
        dietary::session().selectedAdmission.pick(ListView1->text(row, 1), ListView1->text(row, 0));
}

// followSelection is called outright because the view signals only a real change: with nothing
// selected, selectRow(-1) alone would leave the session untouched.
void frmList::dropSelection()
{
    ListView1->selectRow(-1);
    followSelection();
}

frmList* frmList::instance() { return g_list; }

// The marker's visibility is also what enableReceivableCharging and lblReceivableEntry_Click test,
// so hiding it here closes receivable entry in the open window as well.
void frmList::showReceivableMarker(bool visible)
{
    frmList* list = g_list;
    if (!list)
        return;
    list->Shape2->setVisible(visible);
    list->lblReceivableEntry->setVisible(visible);
}

// One function shared by the whole program, returned by reference so that it can be set from
// outside. While it is empty, popupPatientMenu falls back to the shell's own menu.
std::function<void(const QPoint&)>& frmList::popupMenuHandler()
{
    static std::function<void(const QPoint&)> handler;
    return handler;
}

// ---------------------------------------------------------------------------
// Set-up

void frmList::LoadList()
{
    // Each read is guarded on its own or catches its own error, so one that fails shows its
    // message and the rest of the window still loads.
    const QString where = QStringLiteral("frmList.LoadList");
    const QString employee = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeCode() : QString();
    guarded(where, 10, [&] { LoadReceivableSetting(employee); });
    guarded(where, 20, [&] { lblUserName->setText(Module1::GetEmployeeName(employee)); });

    ListView1->clear();
    // Not left to the view's signal: Qt's selection model sends none when a model reset clears the
    // selection.
    followSelection();
    setUpColumns();

    optOut->setVisible(dietary::session().settings.isAllowViewOutPatient);
    const QString client = dietary::session().strClientCode;
    pctNewLisAdmitted->setVisible(client == QLatin1String("PQZ") || client == QLatin1String("KVX") ||
                                  client == QLatin1String("YXQNV"));
    showMode(PatientListMode::rebuilt());
    // Calls the in-patient loader directly, not SearchDispatch, so the window opens on in-patients
    // whatever type the session holds.
    guarded(where, 80, [&] { LoadInPatientData(); });
    Load_Station();
    Load_NewAdmission();
    Load_TotalAdmission();
    Load_TotalAdmitted();
    guarded(where, 110, [&] { LoadImgComboStation(); });
    tmrNewAdmission->start();
}

void frmList::LoadReceivableSetting(const QString& EmpID)
{
    // The right is not kept in a member: the visibility of the marker is its only record in this
    // window.
    const bool granted = queries::holdsReceivableEntry(dietary::currentConnection(), EmpID);
    Shape2->setVisible(granted);
    lblReceivableEntry->setVisible(granted);
}

void frmList::LoadImgComboStation()
{
    const QList<queries::Station> stations = queries::activeStationsByReportOrder(dietary::mainConnection());
    const QIcon icon = stationIcon();
    cmbImgStation->clear();
    // The empty item data becomes an empty station id in cmbImgStation_Click, which the query
    // takes as every station.
    cmbImgStation->addItem(icon, QStringLiteral("ALL STATION"), QString());
    // The combo box keeps this item current while others go in above it: with three stations it
    // ends at index 3 and is still the one shown.
    cmbImgStation->setCurrentIndex(0);
    // The stations go before "ALL STATION", in their report order.
    for (int r = 0; r < stations.size(); ++r)
        cmbImgStation->insertItem(r, icon, stations[r].name, QStringLiteral("K") + stations[r].id);
}

void frmList::Load_Station()
{
    const QString where = QStringLiteral("frmList.Load_Station");
    QList<queries::Station> stations;
    guarded(where, 10, [&] { stations = queries::activeStationsByName(dietary::currentConnection()); });
    // Item 0 stays and the rest goes, so a reload adds no station twice. After a failed read the
    // list is empty and only item 0 is left.
    while (cboStation->count() > 1)
        cboStation->removeItem(1);
    for (const queries::Station& station : stations)
        cboStation->addItem(station.id + QStringLiteral(" - ") + station.name, station.id);
}

// ---------------------------------------------------------------------------
// List loaders

queries::SearchBoxes frmList::searchBoxes() const
{
    // The fourth box, the station name, is not part of this; loadByStationName reads it.
    return {txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text()};
}

void frmList::clearList()
{
    ListView1->clear();
    followSelection();
}

// Matches the list's columns to the query's by name, hands the rows to the model, then restores
// the sort and widens the columns. The matching is finished before the view is touched, so a
// missing column throws with the view as it was and its updates still on.
void frmList::fillList(PatientListRows rs, Fill fill, Icons icons)
{
    const QList<Column>& columns = listColumns();
    PatientListModel::Layout layout;
    layout.source.fill(-1, columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        // A skipped column keeps source -1, which means no value from the query. Fill::Six takes
        // columns 0 to 5, and Fill::Out takes all but 12, the watcher.
        if (columns[c].field.isEmpty() || (fill == Fill::Six && c > 5) || (fill == Fill::Out && c == 12))
            continue;
        const int index = rs.indexOf(columns[c].field);
        if (index < 0)
            throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)")
                              .arg(columns[c].field));
        layout.source[c] = index;
    }
    // Only lists that choose their icon by DIDate must bring that column; for the others its
    // absence is no error.
    if (icons == Icons::ByDIDate) {
        layout.instructionDate = rs.indexOf(QStringLiteral("DIDate"));
        if (layout.instructionDate < 0)
            throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (DIDate)"));
    }

    // The rows go to the list as read: no copy, and no text made before a
    // row is seen.
    ListView1->setUpdatesEnabled(false);
    ListView1->rows()->setRows(std::move(rs), std::move(layout));
    followSelection(); // the rebuilt list has no row selected
    // The sort picked by a header click outlives a reload. A negative column means that no header
    // was clicked yet.
    if (m_sortColumn >= 0)
        ListView1->sortByColumn(m_sortColumn, m_sortOrder);
    // The columns that matter most read whole, however long their values.
    // Measured from the longest texts alone: asking the view for each row's
    // size hint costs more than reading the list.
    const int padding = ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) * 2 + 12;
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].whole) {
            // Several long texts are measured because the one with the most characters need not be
            // the widest: "WWW" can take more room than "iiiii".
            int widest = 0;
            for (const QString& text : ListView1->rows()->longestTexts(c, 24))
                widest = qMax(widest, ListView1->textWidth(text));
            // Column 0 needs room for the icon too: its width plus 4, or 20 when the view has no
            // icon size set.
            if (c == 0)
                widest += ListView1->iconSize().width() > 0 ? ListView1->iconSize().width() + 4 : 20;
            // Never narrower than the column's own width. With a width of 120 and a padding of 16,
            // a text of 140 gives 156, while a text of 90 leaves 120.
            ListView1->setColumnWidth(c, qMax(columns[c].width, widest + padding));
        }
    ListView1->setUpdatesEnabled(true);
}

// Serves every loader that takes the three search boxes; they differ only in query, columns shown
// and icons. The returned count is what reportEmptySearch needs.
int frmList::loadBoxes(PatientListRows (*read)(suite::db::Connection&, const queries::SearchBoxes&), Fill fill, Icons icons)
{
    PatientListRows rs = read(dietary::currentConnection(), searchBoxes());
    // Counted now, since the rows are moved away below.
    const int rows = rs.rowCount();
    // No rows empties the list: an old row must never stand for a patient
    // the search did not find.
    fillList(std::move(rs), fill, icons);
    return rows;
}

int frmList::LoadInPatientData()
{
    return loadBoxes(queries::inPatients, Fill::All, Icons::ByDIDate);
}

int frmList::LoadOutPatientData()
{
    return loadBoxes(queries::outPatients, Fill::Out, Icons::Patient);
}

int frmList::LoadPreviousOutPatientData()
{
    return loadBoxes(queries::previousOutPatients, Fill::Six, Icons::Patient);
}

int frmList::LoadConfinedPatientData()
{
    return loadBoxes(queries::confinedPatients, Fill::Six, Icons::Patient);
}

int frmList::LoadWalkInPatientData()
{
    return loadBoxes(queries::walkInPatients, Fill::Six, Icons::Patient);
}

void frmList::LoadReceivableData()
{
    PatientListRows rs = queries::receivables(dietary::currentConnection());
    // With nothing receivable the view is disabled as well as emptied, and charging goes off
    // because there is no row to charge.
    if (rs.isEmpty()) {
        clearList();
        ListView1->setEnabled(false);
        disablePatientCommands({QStringLiteral("charge"), QStringLiteral("mnuPostCharges")});
        return;
    }
    // An earlier empty result may have disabled the view.
    ListView1->setEnabled(true);
    fillList(std::move(rs), Fill::All, Icons::ByDIDate);
}

void frmList::LoadReceivableDatabyLastName()
{
    fillList(queries::receivablesByLastName(dietary::currentConnection(), txtSearch[0]->text()), Fill::All, Icons::ByDIDate);
}

void frmList::LoadReceivableDatabyIdNum()
{
    fillList(queries::receivablesByIdNum(dietary::currentConnection(), txtSearch[2]->text()), Fill::All, Icons::ByDIDate);
}

void frmList::LoadInPatientDatabyStation()
{
    // An entry that starts with "All" gives an empty id, which the query takes as every station;
    // any other gives the id stored with the item.
    const QString station =
        cboStation->currentText().startsWith(QLatin1String("All")) ? QString() : cboStation->currentData().toString();
    PatientListRows rs = queries::inPatientsOfStation(dietary::currentConnection(), searchBoxes(), station);
    // Only disables the view and leaves its rows alone, so a caller has to empty the list
    // beforehand.
    if (rs.isEmpty()) {
        ListView1->setEnabled(false);
        return;
    }
    ListView1->setEnabled(true);
    fillList(std::move(rs), Fill::Six, Icons::ByDIDate);
}

// Chooses the loader by the session's patient type and returns its row count. The caller handles
// errors, as nothing is caught here.
int frmList::SearchDispatch()
{
    const QString type = dietary::session().GetPatientType;
    if (type == QLatin1String("I"))
        return LoadInPatientData();
    if (type == QLatin1String("O"))
        return LoadOutPatientData();
    if (type == QLatin1String("P"))
        return LoadPreviousOutPatientData();
    if (type == QLatin1String("W"))
        return LoadWalkInPatientData();
    // "C" ends here, and so does an empty or unknown type.
    return LoadConfinedPatientData();
}

int frmList::loadByStationName()
{
    // A name that is no station keeps the station found before.
    if (const auto code = dietary::objDietGlobal().GetStation(txtSearch[3]->text()))
        m_stationCode = *code;
    PatientListRows rs = queries::patientsOfStationNamed(dietary::currentConnection(), m_stationCode);
    // Taken before the rows are moved into the list.
    const int rows = rs.rowCount();
    fillList(std::move(rs), Fill::Six, Icons::Patient);
    return rows;
}

// A failed query throws before it gets here, so the message means that the search ran and found
// nobody.
void frmList::reportEmptySearch(int rows)
{
    if (rows == 0)
        suite::ui::message(QStringLiteral("No patient matches the search."), QMessageBox::Ok, QString(),
                           QMessageBox::Information, this);
}

// ---------------------------------------------------------------------------
// Patient commands of the main window

void frmList::enablePatientCommands(const QStringList& names)
{
    if (!dietary::shell())
        return;
    // The rights are read once a call, for all the names together.
    const dietary::EmployeeRights rights =
        dietary::readEmployeeRights(dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeCode() : QString());
    for (const QString& name : names) {
        const QString right = rightOf(name);
        // This can also switch a command off: one whose right the employee lacks is disabled, even
        // if it was on before.
        setCommandEnabled(name, right.isEmpty() || rights.has(right));
    }
}

void frmList::disablePatientCommands(const QStringList& names)
{
    for (const QString& name : names)
        setCommandEnabled(name, false);
}

// Tests isHidden because it tells only whether the marker itself was hidden; isVisible would also
// be false while the window is not on screen.
void frmList::enableReceivableCharging()
{
    // Receivable entry belongs to the employees who see its marker, that is
    // who hold the receivable-entry right.
    const bool holder = !Shape2->isHidden();
    // Both are set either way, so an employee without the right loses charging here even if it was
    // on.
    setCommandEnabled(QStringLiteral("charge"), holder);
    setCommandEnabled(QStringLiteral("mnuPostCharges"), holder);
}

// ---------------------------------------------------------------------------
// Selection, sort and the pop-up menu

void frmList::ListView1_Click()
{
    const int row = ListView1->selectedRow();
    // A click can come from the empty part of the list; the session then keeps its current
    // patient.
    if (row < 0)
        return;
    dietary::session().strCurrentIdNum = ListView1->text(row, 1);
    guarded(QStringLiteral("frmList.ListView1_Click"), 30, [&] {
        Module1::Load_UserSetting(dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeCode() : QString());
    });
    // In receivable-entry mode a pick leaves only charging open: diet update and the reports go
    // off, and charging follows the employee's right.
    if (dietary::session().blnReceivableEntry) {
        disablePatientCommands(QStringList{QStringLiteral("update")} + kReportCommands);
        enableReceivableCharging();
    }
}

void frmList::ListView1_ColumnClick(int column)
{
    // The first click on a column sorts it ascending and each further one turns the order round.
    // Column 3 clicked twice is descending; a click on column 5 then starts ascending again. The
    // members keep the choice for fillList.
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->sortByColumn(m_sortColumn, m_sortOrder);
}

void frmList::ListView1_RightButtonDown(const QPoint& globalPos, bool onRow)
{
    // The row under the pointer is already selected: it becomes the current
    // patient before any command of the menu can act on it.
    if (onRow)
        ListView1_Click();
    popupPatientMenu(globalPos);
}

void frmList::popupPatientMenu(const QPoint& globalPos)
{
    if (const auto& handler = popupMenuHandler()) {
        handler(globalPos);
        return;
    }
    if (dietary::Shell* main = dietary::shell())
        main->popupPatientMenu(globalPos);
}

// ---------------------------------------------------------------------------
// Search

void frmList::cmdSearch_Click()
{
    guarded(QStringLiteral("frmList.cmdSearch_Click"), 10, [&] {
        // Emptied before the query runs, so a search that fails leaves no earlier patient
        // selected.
        clearList();
        // The station name counts only when the other three boxes are empty; with text in one of
        // them the search goes by patient type.
        const bool byStationName = txtSearch[0]->text().isEmpty() && txtSearch[1]->text().isEmpty() &&
                                   txtSearch[2]->text().isEmpty() && !txtSearch[3]->text().isEmpty();
        reportEmptySearch(byStationName ? loadByStationName() : SearchDispatch());
    });
}

void frmList::txtSearch_Enter(int index)
{
    // The station-name box, index 3, is served by eventFilter.
    if (index < 0 || index > 2)
        return;
    guarded(QStringLiteral("frmList.txtSearch_KeyPress"), 10, [&] {
        int rows = 0;
        // In receivable-entry mode box 0 searches by last name and box 2 by the id number, each
        // with its own query. Box 1 has none and goes the usual way.
        if (dietary::session().blnReceivableEntry && index == 0) {
            LoadReceivableDatabyLastName();
            // These two loaders return nothing, so the count is taken from the filled view.
            rows = ListView1->rowCount();
        } else if (dietary::session().blnReceivableEntry && index == 2) {
            LoadReceivableDatabyIdNum();
            rows = ListView1->rowCount();
        } else {
            rows = SearchDispatch();
        }
        reportEmptySearch(rows);
        // A disabled widget cannot take the focus.
        if (ListView1->isEnabled())
            ListView1->setFocus(Qt::OtherFocusReason);
        // Reached after an empty search too, but not after a failed one, since the error leaves
        // the block.
        enablePatientCommands({QStringLiteral("update"), QStringLiteral("charge"), QStringLiteral("mnuUpdate"),
                               QStringLiteral("mnuPostCharges")});
    });
}

void frmList::txtSearch_GotFocus(int index)
{
    // The entry at an index lists the boxes emptied when that box gains the focus. Entering box 1
    // clears 0, 2 and 3 and keeps its own text; entering box 0 clears 0, 1 and 2, its own text
    // included.
    static const QList<QList<int>> emptied{{0, 1, 2}, {0, 2, 3}, {0, 1, 3}};
    if (index < 0 || index > 2)
        return;
    for (int box : emptied[index])
        txtSearch[box]->clear();
}

// ---------------------------------------------------------------------------
// Patient type options and receivable-entry mode

void frmList::showMode(const PatientListMode& mode)
{
    mode.apply();
    auto* group = OptIn->group();
    // Blocked so that marking the options to match the mode is not taken for a choice by the user.
    const QSignalBlocker blockIn(OptIn), blockOut(optOut);
    if (group)
        group->setExclusive(false); // so that neither option may show as marked
    OptIn->setChecked(mode.inPatientMarked());
    optOut->setChecked(mode.outPatientMarked());
    // Exclusive again, so the user's next click on one option unmarks the other.
    if (group)
        group->setExclusive(true);
}

void frmList::showPatientType(const PatientListMode& mode, bool load)
{
    // The mode goes first because SearchDispatch chooses its query by the session's patient type.
    showMode(mode);
    clearList(); // never another type's rows under the new type
    if (load)
        SearchDispatch();
}

// Diet update (label 0) and the station picker are for in-patients only; dietary instructions
// (label 8) stay open for either type.
void frmList::setTypeControls(bool inPatient)
{
    lblOptions[0]->setEnabled(inPatient);
    cboStation->setEnabled(inPatient);
    lblOptions[8]->setEnabled(true);
}

void frmList::chooseTypeOption(bool inPatient)
{
    guarded(inPatient ? QStringLiteral("frmList.OptIn_Click") : QStringLiteral("frmList.optOut_Click"), 10, [&] {
        // A station without patients or an empty receivables list may have left the view disabled.
        ListView1->setEnabled(true);
        // The old name and id number must not narrow the new type's list. Box 1 keeps its text,
        // which still goes with the search.
        txtSearch[0]->clear();
        txtSearch[2]->clear();
        showPatientType(PatientListMode::chosen(inPatient ? QStringLiteral("I") : QStringLiteral("O")), true);
        setTypeControls(inPatient);
        // Comes after the load, so when the query fails the commands stay as they were.
        enablePatientCommands(QStringList{QStringLiteral("update")} + kReportCommands);
    });
}

void frmList::OptIn_Click() { chooseTypeOption(true); }

void frmList::optOut_Click() { chooseTypeOption(false); }

void frmList::lblReceivableEntry_Click()
{
    if (Shape2->isHidden() || lblReceivableEntry->isHidden())
        return; // only the holders of the right see the marker
    guarded(QStringLiteral("frmList.lblReceivableEntry_DragDrop"), 10, [&] {
        showMode(PatientListMode::current().receivables());
        disablePatientCommands(QStringList{QStringLiteral("update")} + kReportCommands);
        // Has to come before the load: LoadReceivableData switches charging off again when there
        // are no receivables.
        enableReceivableCharging();
        LoadReceivableData();
    });
}

// ---------------------------------------------------------------------------
// Station pickers

void frmList::cmbImgStation_Click(int index)
{
    if (index < 0 || index >= cmbImgStation->count())
        return;
    // The first character is the "K" that LoadImgComboStation puts before the id: "K12" gives
    // "12", and the empty data of "ALL STATION" stays empty.
    const QString station = cmbImgStation->itemData(index).toString().trimmed().mid(1);
    // The pick lists in-patients and marks Inpatient: the type and the mode
    // follow, so a command on a picked row treats it as an in-patient.
    const PatientListMode inPatients = PatientListMode::chosen(QStringLiteral("I"));
    // Compared before showMode puts the new mode in force; afterwards the two would be equal.
    const bool modeChanged = !(PatientListMode::current() == inPatients);
    showMode(inPatients);
    // Going from station to station within the in-patient mode leaves the controls and commands as
    // they are.
    if (modeChanged) {
        setTypeControls(true);
        enablePatientCommands(QStringList{QStringLiteral("update")} + kReportCommands);
    }
    guarded(QStringLiteral("frmList.cmbImgStation_Click"), 30, [&] {
        // Text in the three search boxes still narrows the station's list.
        PatientListRows rs = queries::inPatientsOfStation(dietary::currentConnection(), searchBoxes(), station);
        if (rs.isEmpty()) {
            ListView1->setEnabled(false);
            clearList();
        } else {
            ListView1->setEnabled(true);
            fillList(std::move(rs), Fill::All, Icons::ByDIDate);
        }
    });
    unsetCursor();
}

void frmList::cboStation_Click()
{
    guarded(QStringLiteral("frmList.cboStation_Click"), 10, [&] {
        // Must come first, because LoadInPatientDatabyStation leaves old rows in place when it
        // finds none.
        clearList();
        LoadInPatientDatabyStation();
    });
}

// ---------------------------------------------------------------------------
// The hidden options and command labels

void frmList::Option1_Click(int index)
{
    guarded(QStringLiteral("frmList.Option1_Click"), 10, [&] {
        switch (index) {
        case 0:
        case 1:
            showPatientType(PatientListMode::current().withType(index == 0 ? QStringLiteral("I") : QStringLiteral("O")), true);
            setTypeControls(index == 0);
            break;
        case 2:
        case 3:
            // These two types only empty the list; their patients are read when a search is made.
            showPatientType(PatientListMode::current().withType(index == 2 ? QStringLiteral("C") : QStringLiteral("P")), false);
            lblOptions[8]->setEnabled(true);
            break;
        case 4:
            // Walk-ins load at once, but the station and label controls keep the state the last
            // type gave them.
            showPatientType(PatientListMode::current().withType(QStringLiteral("W")), true);
            break;
        default:
            break;
        }
    });
}

// The index is the label's place in lblOptions. Of the 0 to 11 that eventFilter passes on, 4, 7
// and 11 have no action.
void frmList::lblOptions_MouseDown(int index)
{
    const QString type = dietary::session().GetPatientType;
    switch (index) {
    case 0:
        if (dietary::patientTypeGate(type).tell(this))
            UpdateDiet();
        break;
    case 1:
        dietary::patientTypeGate(type).tell(this);
        break;
    case 2:
        dietary::patientTypeGate(type, true).tell(this);
        break;
    case 3:
        close();
        break;
    case 5:
        // Goes by the row selected now. Cases 8 and 9 use strCurrentIdNum instead, which
        // ListView1_Click sets and which is not cleared with the selection.
        dietary::showForm(dietary::forms::frmPatientsDiet, {.IdNum = dietary::session().selectedAdmission.idNum()});
        break;
    case 6:
        dietary::showForm(dietary::forms::frmTF);
        break;
    case 8:
        dietary::showForm(dietary::forms::frmDietaryInstructions, {.IdNum = dietary::session().strCurrentIdNum});
        break;
    case 9:
        dietary::showForm(dietary::forms::frmTubeFeeding, {.IdNum = dietary::session().strCurrentIdNum});
        break;
    case 10:
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("GLCard.rpt")),
                                {dietary::session().ServerDate});
        modGlobals::Show_Report(false, QStringLiteral("Diebetic Card"));
        break;
    default:
        break;
    }
}

void frmList::UpdateDiet()
{
    // The discharge test reads the record of the patient on screen, looked
    // up now, not whatever admission a lookup found last.
    guarded(QStringLiteral("frmList.UpdateDiet"), 10, [&] {
        const PatientListSelection picked = PatientListSelection::current();
        clsDietSearcher& searcher = dietary::objDietSearcher();
        // The order matters: without a valid pick no lookup is made, and Inpatient() is read only
        // after PatientListing has found the record. A patient who is not found counts as not
        // discharged.
        const bool discharged = picked.valid && searcher.PatientListing(picked.IdNum, stInpatient, false)
                                && !searcher.Inpatient().DcrDate().isEmpty();
        if (!dietary::dischargedGate(discharged).tell(this))
            return;
        dietary::showForm(dietary::forms::frmUpdate, {.Listed = true, .AdmNum = dietary::session().selectedAdmission.idNum()});
    });
}

// ---------------------------------------------------------------------------
// New admissions panel

void frmList::showNewAdmissionFailure(const QString& description, const QString& procedure, int line)
{
    const QString where = QStringLiteral("frmList.") + procedure;
    // During a timer tick the error goes to the poll bookkeeping, and the flag keeps
    // refreshNewAdmissions from reporting success. Outside a tick, as when LoadList calls, it is
    // shown directly.
    if (m_inRefreshTick) {
        m_refreshFailed = true;
        dietary::pollFailed(kRefreshTick, description, where, line);
        return;
    }
    dietary::ShowApplicationError(description, where, line);
}

void frmList::Load_NewAdmission()
{
    static const QStringList headers{QString(),          QStringLiteral("Hosp #"),   QStringLiteral(" Adm.# "),
                                     QStringLiteral(" PatientName    "), QStringLiteral("AdmDate "),
                                     QStringLiteral("Room # "),  QStringLiteral("DIDate  "), QStringLiteral("Age "),
                                     QStringLiteral("Religion "), QStringLiteral("Nationality ")};
    // Widths that show each column whole at 1366 by 768.
    static const int widths[] = {0, 75, 65, 230, 165, 65, 90, 40, 120, 100};
    // clear takes the headers away along with the cells, so columns, headers and widths are set
    // again on each load.
    GrdNewAdmission->clear();
    GrdNewAdmission->setRowCount(0);
    GrdNewAdmission->setColumnCount(10);
    GrdNewAdmission->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 10; ++c)
        GrdNewAdmission->setColumnWidth(c, widths[c]);
    GrdNewAdmission->setColumnHidden(0, true);
    try {
        const RecordSet rs = queries::newAdmissions(dietary::currentConnection());
        // Column 0 is hidden and field c goes into column c + 1, so nine fields fill columns 1 to
        // 9 and any further ones are left out.
        const int columns = qMin(rs.fieldCount(), 9);
        // The rows must exist before setItem can place anything in them; the grid then owns the
        // items.
        GrdNewAdmission->setRowCount(rs.recordCount());
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < columns; ++c)
                GrdNewAdmission->setItem(r, c + 1, new QTableWidgetItem(RecordSet::displayText(rs.valueAt(r, c))));
        // Names and religions read whole, however long.
        for (const int c : {3, 8}) {
            GrdNewAdmission->resizeColumnToContents(c);
            // The names column stays at 230 or more and the religion column at 120 or more, even
            // when their texts are short.
            GrdNewAdmission->setColumnWidth(c, qMax(widths[c], GrdNewAdmission->columnWidth(c)));
        }
    } catch (const DbError& e) {
        // A failure part way leaves an empty grid, not a piece of the list.
        GrdNewAdmission->setRowCount(0);
        showNewAdmissionFailure(e.description(), QStringLiteral("Load_NewAdmission"), 40);
    }
}

// Shows the one value that read returns. When no row comes back or the read fails, the label keeps
// the count it had.
void frmList::showCount(QLabel* label, const QString& procedure, std::optional<QString> (*read)(suite::db::Connection&))
{
    try {
        if (const std::optional<QString> count = read(dietary::currentConnection()))
            label->setText(*count);
    } catch (const DbError& e) {
        showNewAdmissionFailure(e.description(), procedure, 20);
    }
}

void frmList::Load_TotalAdmission()
{
    showCount(lblTotalAdmission, QStringLiteral("Load_TotalAdmission"), queries::newAdmissionCount);
}

void frmList::Load_TotalAdmitted()
{
    showCount(lblTotalAdmitted, QStringLiteral("Load_TotalAdmitted"), queries::admittedCount);
}

void frmList::refreshNewAdmissions()
{
    // Nobody to read for while the lock is up or nobody is signed in; a tick
    // that fires inside the error box of this one waits for the next.
    if (m_inRefreshTick || !dietary::mayPoll())
        return;
    // A server connection lost during an outage stays broken: open it again
    // before this try.
    if (dietary::failingPolls().contains(kRefreshTick))
        dietary::session().objCurrentUser->SQLConnection()->reconnectIfBroken();
    // While this is set, a failing load reports as a failed poll. The three loads catch their own
    // DbError, so one failure neither stops the next load nor skips the reset below.
    m_inRefreshTick = true;
    m_refreshFailed = false;
    Load_NewAdmission();
    Load_TotalAdmission();
    Load_TotalAdmitted();
    m_inRefreshTick = false;
    // One failure among the three is enough to leave the poll counted as failing, so the next tick
    // tries to reconnect first.
    if (!m_refreshFailed)
        dietary::pollSucceeded(kRefreshTick);
}

void frmList::lblTotalAdmission_Click()
{
    const QString reportFile = modGlobals::reportPath(QStringLiteral("rptadmit.rpt"));
    guarded(QStringLiteral("frmList.lblTotalAdmission_DragDrop"), 10, [&] {
        const QString date =
            dietary::showForm(dietary::forms::frmSelectDate, {.ReportTitle = QStringLiteral("List of New Admission")}).SelectedDate;
        if (date.isEmpty())
            return; // cancelled
        modGlobals::Load_Report(QStringLiteral("STATION"), reportFile,
                                {dietary::session().strHospitalName, dietary::session().strHospitalAddress, date});
        modGlobals::Show_Report(false, QStringLiteral("List of New Admission"));
    });
}

void frmList::pctNewLisAdmitted_Click()
{
    // Read afresh at every click, so new admissions appear as they come.
    frmListNewAdmitted popup(this);
    // The rows are known once the popup is built, so it can be dropped unshown when there are
    // none.
    if (popup.rowCount() > 0)
        suite::ui::execModal(&popup);
    else
        suite::ui::message(QStringLiteral("NO DATA FOUND!"), QMessageBox::Ok, QStringLiteral("INFORMATION"),
                           QMessageBox::Information, this);
}

void frmList::setLinkHover(QLabel* label, bool over)
{
    setTextColour(label, over ? kLinkHover : kLinkAway);
    if (over)
        label->setCursor(Qt::PointingHandCursor);
    else
        label->unsetCursor();
    // lblPrint belongs to this link alone and is visible only while the pointer is over it.
    if (label == lblTotalAdmission)
        lblPrint->setVisible(over);
}

// ---------------------------------------------------------------------------
// Events

bool frmList::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, while false lets the control handle it as usual. The
    // search boxes are only watched and get false, so typing and focus keep working.
    const QEvent::Type type = event->type();
    for (int i = 0; i < 4; ++i) {
        if (watched != txtSearch[i])
            continue;
        if (type == QEvent::FocusIn) {
            // Coming back from a message box or another window is no entry.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason)
                txtSearch_GotFocus(i);
        } else if (i == 3 && type == QEvent::KeyPress) {
            // The hidden station-name box lists the station it names.
            guarded(QStringLiteral("frmList.txtSearch_KeyPress"), 20, [&] { loadByStationName(); });
        }
        return false;
    }
    if (watched == lblReceivableEntry || watched == lblTotalAdmission) {
        auto* label = static_cast<QLabel*>(watched);
        if (type == QEvent::Enter)
            setLinkHover(label, true);
        else if (type == QEvent::Leave)
            setLinkHover(label, false);
        else if (type == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Qt sends the release to the label that was pressed even when the pointer has left
            // it, so the position is checked: dragging off before letting go cancels the click.
            if (me->button() == Qt::LeftButton && label->rect().contains(me->position().toPoint())) {
                if (label == lblReceivableEntry)
                    lblReceivableEntry_Click();
                else
                    lblTotalAdmission_Click();
                return true;
            }
        }
        return false;
    }
    if (watched == pctNewLisAdmitted && type == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The same rule as for the links: only a left release inside the picture counts.
        if (me->button() == Qt::LeftButton && pctNewLisAdmitted->rect().contains(me->position().toPoint())) {
            pctNewLisAdmitted_Click();
            return true;
        }
        return false;
    }
    if (watched == lblHeading && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
        return true; // the heading has no action of its own
    if (type == QEvent::MouseButtonPress) {
        // The option labels act as soon as the button goes down, whereas the links above wait for
        // its release.
        for (int i = 0; i < 12; ++i)
            if (watched == lblOptions[i] && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                lblOptions_MouseDown(i);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
