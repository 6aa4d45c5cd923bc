#pragma once
// The charge-line grid with its floating entry box: a grid of text cells and
// one line edit laid over the current cell whenever that cell may be edited.
// The engine owns what every charge grid shares (layout from per-column
// rules, placing and hiding the entry box, key filters, moving on, reading
// amounts and the total); a policy gives a form its own column steps.
//
// Rows and columns are counted as the forms count them: row 0 is the
// heading row, lines are rows 1 to Rows() - 1, column 0 is the narrow fixed
// column. The heading row is the table's header, so table row r - 1 holds
// line r.
#include "core/Money.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace charges {

class ChargeEntryGrid;

// Columns of the charge lines, the same in every charge grid.
enum ChargeColumn {
    colFixed = 0,
    colDepartment = 1,
    colCode = 2,
    colDescription = 3,
    colPrice = 4,
    colQuantity = 5,
    colAmount = 6,
    colItems = 7,      // the department's WithItems; a stocked line's location
    colFlag = 8,
    colInventory = 9,  // "Y" when the department searches the inventory
    colLocation = 10,  // the department's stock location
    kChargeColumns = 11
};

// Key filters of the columns.
// kfQuantity also takes "/" for a fraction such as 1/2.
enum KeyFilterKind { kfNone = 0, kfUpper = 1, kfSigned = 2, kfUnsigned = 3, kfQuantity = 4 };

struct ChargeGridColumn {
    QString header;
    int widthTwips = 0; // 0 hides the column
    bool locked = false;
    bool validate = false;
    int keyFilter = kfNone;
};

// What makes one form's grid its own.
class ChargeGridPolicy {
public:
    virtual ~ChargeGridPolicy() = default;
    // The columns 0 to 10 and their initial rules.
    virtual QVector<ChargeGridColumn> columns() const = 0;
    // Enter in the entry box; the cell already holds the typed text.
    virtual void enterKey(ChargeEntryGrid& grid, int column) = 0;
    // The code step of a column whose validateCols is set.
    virtual void validateCode(ChargeEntryGrid& grid, const QString& code) = 0;
    // True when the cell is passed over instead of opened (the engine then
    // moves on and tries the next cell).
    virtual bool passOver(ChargeEntryGrid& grid, int row, int column);
    // True when leaving `column` goes to the next line; may lock columns.
    virtual bool leavesRow(ChargeEntryGrid& grid, int column);
    // A typed character after the column's filter; a null QChar drops it.
    virtual QChar filterChar(ChargeEntryGrid& grid, int column, QChar ch);
    // A key the engine does not handle itself (arrows); true when handled.
    virtual bool otherKey(ChargeEntryGrid& grid, int key);
    // The grid took the focus, before the entry box is placed.
    virtual void gotFocus(ChargeEntryGrid& grid);
    // The characters a filter kind lets through.
    virtual QString filterCharacters(int kind) const;
};

// A line of department "MD": a doctor's professional fee, its fee typed as
// the price.
bool isDoctorsFee(const ChargeEntryGrid& grid, int row);

// A department the department step found for a line.
struct FoundDepartment {
    QString id;
    QString name;
    QString withItems;  // "Y" when it is charged by item
    bool searchInventory = false;
    QString locationId;
};

// The legend above a charge grid: the first active departments, "code - name".
void showDepartmentLegend(QLabel* const (&labels)[4], const QList<QPair<QString, QString>>& departments);

class ChargeEntryGrid : public QObject {
    Q_OBJECT
public:
    ChargeEntryGrid(QTableWidget* grdTable, QLineEdit* txtEntry, ChargeGridPolicy& policy, QObject* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QLineEdit* entry() const { return m_entry; }

    // Per-column rules, rebuilt by InitGrid.
    QVector<bool> lockedCols;
    QVector<bool> validateCols;
    QVector<int> keyFilter;

    // Layout and rules from the policy; the heading row and one empty line.
    void InitGrid();
    // Empties every line and lays the grid out again.
    void clear() { InitGrid(); }

    int Rows() const;   // heading row included
    int row() const;    // current line, 1 based
    int col() const;
    void setCurrentCell(int row, int column); // without placing the entry box
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    void appendRow();

    // The entry box: EnterCell (place it over the current cell unless the
    // column is locked) and LeaveCell (hide it; the text stays in the cell).
    void placeEntry();
    void hideEntry();
    // The user leaves the cell without confirming it (Esc, a click on
    // another cell, Tab, an arrow, Save): whatever was typed is dropped and
    // the cell goes back to the value its column's step last confirmed, so
    // that price, amount, item and stock always agree with what is shown.
    void leaveCell();
    // Moves the cursor on: the next unlocked column to the right, or the
    // first unlocked column of the next line (appended when needed).
    void MoveNextCell();
    // Whether the engine is moving the cursor itself (not the user).
    bool movingItself() const { return m_moving; }
    // After Enter: the code step on a validating column, otherwise leave the
    // cell, move on and enter the next one.
    void commonStep();

    // True when another line (rows 1 to Rows() - 2, the current one left
    // out) holds the current line's department and `code`.
    bool Check_Code(const QString& code) const;

    // Writes a found department into `row` and gives the column the cursor
    // goes to: Amount for a department charged by amount alone (no items, no
    // stock, not the doctors'), while that column is open, else Code.
    int enterDepartment(int row, const FoundDepartment& department);

    Money amount(int row) const;     // the Amount cell read leniently
    Money ComputeTotal() const;      // sum of the Amount column over every line
    // Whether a line has anything typed in the columns the user fills.
    bool hasEntries(int row) const;

signals:
    // The entry box moved to another cell or was hidden.
    void entryMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressed(QKeyEvent* key, bool& consumed);
    void currentCellChanged(int row, int column, int previousRow, int previousColumn);

    QTableWidget* m_table = nullptr;
    QLineEdit* m_entry = nullptr;
    ChargeGridPolicy& m_policy;
    bool m_moving = false;  // the engine moves the cursor itself
    // The cell the entry box is open on and its text before any typing; a
    // refused Enter keeps it, an accepted one moves on or closes it.
    int m_openRow = -1;
    int m_openCol = -1;
    QString m_openText;
    int m_passDepth = 0;    // passOver chains never loop
};

} // namespace charges
