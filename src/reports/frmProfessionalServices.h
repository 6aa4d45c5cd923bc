#pragma once
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The monthly professional-services sheet: meals served and dietary
// instructions typed by hand into two grids; the meals grid totals its rows
// and columns after each entry. Nothing is loaded, saved or printed.
class frmProfessionalServices : public QWidget {
    Q_OBJECT
public:
    explicit frmProfessionalServices(QWidget* parent = nullptr);
    ~frmProfessionalServices() override;

    // Opens the sheet as a child window of the main window's workspace (or
    // as a window of its own when there is none).
    static frmProfessionalServices* ShowWindow(QWidget* mainWindow);

    QTableWidget* FG1 = nullptr;
    QLineEdit* T1 = nullptr;
    QTableWidget* FG2 = nullptr;
    QLineEdit* T2 = nullptr;
    QLineEdit* txtNumPatientServe[5] = {};
    QLineEdit* txtNumMealsServed[3] = {};
    QDateEdit* dtpDate = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdProfServices[2] = {}; // 0 "&Exit", 1 "&Save/Print"

    void ShowCellEditor(QTableWidget* grid);
    void AdvanceCell(QTableWidget* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Sheet;
    Sheet* sheetOf(QObject* o);
    void LayoutMealsGrid();
    void LayoutInstructionsGrid();
    void enterCell(Sheet& s, int row, int col, int oldRow, int oldCol);
    void commitEditor(Sheet& s);
    void computeTotals();
    QList<Sheet*> m_sheets;
};
