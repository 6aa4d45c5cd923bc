#pragma once
#include <QIcon>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "patients/PatientListView.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class ImageList;
class PatientListMode;
namespace suite::db { class Connection; class RecordSet; }
namespace station { struct PatientListSearch; }
namespace patients::queries { using SearchBoxes = station::PatientListSearch; }

// "List of Patients": the working screen. Its selected row is the current
// patient of nearly every command (see PatientListSelection). It lists the
// patients of one patient type, in-patients by default, all or by station,
// and keeps the new admissions and the admission counts up to date.
class frmList : public QWidget {
    Q_OBJECT
public:
    explicit frmList(QWidget* parent = nullptr);
    ~frmList() override;

    // The one patient list, or nullptr before it was first shown.
    static frmList* instance();
    // Shows or hides the receivable-entry marker, creating the list first.
    static void showReceivableMarker(bool visible);

    // Public members, in the order of the window's interface.
    void UpdateDiet();
    // Each loader returns the number of rows it listed.
    int LoadInPatientData();
    void LoadInPatientDatabyStation();
    void Load_NewAdmission();
    void Load_TotalAdmission();
    void Load_TotalAdmitted();
    // The window's set-up: columns, options, the in-patients, the new
    // admissions and the station pickers.
    void LoadList();
    void LoadImgComboStation();

    // Shows the receivable-entry marker when the employee holds the right.
    void LoadReceivableSetting(const QString& EmpID);

    // What the user does on the window; each runs as the matching event.
    void ListView1_Click();                 // a row picked (click or keyboard)
    void dropSelection();                   // no row picked any more (sign-off)
    void ListView1_ColumnClick(int column); // sort
    void ListView1_RightButtonDown(const QPoint& globalPos, bool onRow);
    void cmdSearch_Click();
    void txtSearch_Enter(int index);
    void txtSearch_GotFocus(int index);
    void OptIn_Click();
    void optOut_Click();
    void lblReceivableEntry_Click(); // starts receivable-entry mode
    void cmbImgStation_Click(int index);
    void cboStation_Click();
    void Option1_Click(int index);
    void lblOptions_MouseDown(int index);
    void refreshNewAdmissions();
    void lblTotalAdmission_Click(); // prints the new-admission list
    void pctNewLisAdmitted_Click(); // opens the new-admitted pop-up

    // Where the patient pop-up menu is shown; tests replace it. By default
    // the main window's patient menu.
    static std::function<void(const QPoint&)>& popupMenuHandler();

    // Controls, by their names.
    QLabel* Label6_0 = nullptr;
    QRadioButton* OptIn = nullptr;
    QRadioButton* optOut = nullptr;
    QLineEdit* txtSearch[4] = {};
    QPushButton* cmdSearch = nullptr;
    QLabel* Picture2 = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* lblReceivableEntry = nullptr;
    QLabel* lblTotalAdmitted = nullptr;
    QLabel* lblTotalAdmission = nullptr;
    QLabel* lblPrint = nullptr;
    QLabel* lblOptions[12] = {};
    QComboBox* cmbImgStation = nullptr;
    QComboBox* cboStation = nullptr;
    PatientListView* ListView1 = nullptr;
    ImageList* ImageList1 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QTableWidget* GrdNewAdmission = nullptr;
    QFrame* pctNewLisAdmitted = nullptr;
    QPushButton* cmdNewAdmission = nullptr;
    QLabel* lblHeading = nullptr;
    QLabel* lblUserName = nullptr;
    QRadioButton* Option1[8] = {};
    QTimer* tmrNewAdmission = nullptr;

    // The columns of ListView1: header, and the result column that fills it
    // ("" for the billing date, which nothing fills).
    struct Column {
        QString header;
        QString field;
        int width;          // pixels
        bool whole = false; // widened to show its longest value
    };
    static const QList<Column>& listColumns();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the program's selected admission equal to the selected row: the
    // row's admission, or none when no row is selected or the list was emptied.
    void followSelection();

    enum class Fill { All, Out, Six }; // columns 0-5 and 7-12, 0-5 and 7-11, 0-5
    enum class Icons { ByDIDate, Patient };

    void buildLayout();
    QWidget* buildLeftPanel();
    QWidget* buildMainPanel();
    void buildHiddenControls(QWidget* host);
    // The list's thirteen columns at their designed widths.
    void setUpColumns();

    void Load_Station();
    int LoadOutPatientData();
    int LoadPreviousOutPatientData();
    int LoadConfinedPatientData();
    int LoadWalkInPatientData();
    void LoadReceivableData();
    void LoadReceivableDatabyLastName();
    void LoadReceivableDatabyIdNum();

    // Runs a list loader with the three search boxes and
    // shows its rows; returns how many came back.
    int loadBoxes(PatientListRows (*read)(suite::db::Connection&, const patients::queries::SearchBoxes&), Fill fill, Icons icons);
    // Empties the list and shows the rows of `rs`, taken over as read.
    void fillList(PatientListRows rs, Fill fill, Icons icons);
    void clearList();
    patients::queries::SearchBoxes searchBoxes() const;
    // Runs the loader of the current patient type.
    int SearchDispatch();
    // Lists the station named in the hidden station-name box.
    int loadByStationName();
    // A search that found nothing says so.
    void reportEmptySearch(int rows);

    // The patient commands of the main window: enabled only within the
    // employee's rights; disabling needs none.
    void enablePatientCommands(const QStringList& names);
    void disablePatientCommands(const QStringList& names);
    void enableReceivableCharging();

    // The patient type and its list; the options that go with it.
    // Shows `mode` in the program-wide values and the type options.
    void showMode(const PatientListMode& mode);
    void showPatientType(const PatientListMode& mode, bool load);
    void setTypeControls(bool inPatient);
    void chooseTypeOption(bool inPatient);

    // Shows the "TotalAdmission" that `read` returns in `label`.
    void showCount(QLabel* label, const QString& procedure, std::optional<QString> (*read)(suite::db::Connection&));
    void setLinkHover(QLabel* label, bool over);
    void showNewAdmissionFailure(const QString& description, const QString& procedure, int line);
    void popupPatientMenu(const QPoint& globalPos);

    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_inRefreshTick = false;
    bool m_refreshFailed = false; // a read of this refresh tick failed
    QString m_stationCode;        // station last found by name in the hidden station-name box
};
