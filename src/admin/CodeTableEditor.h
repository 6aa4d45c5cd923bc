#pragma once
// The pattern of the code-table editors: a list tab with a search box and a
// grid, a command column (New, Edit, Refresh, Close), and an entry tab with
// the code and name boxes, Save and Cancel. Each editor says what differs.
//
// The grid shows the list's columns from grid column 1 on; column 0 is the
// grid's empty fixed column. Column 1 holds the code.
#include "suite/db/RecordSet.h"

#include <QDialog>
#include <QMessageBox>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace dietary::admin {

class CodeTableEditor : public QDialog {
    Q_OBJECT
public:
    QLabel* lblHead = nullptr;
    QGroupBox* fraOptions = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QTabWidget* tabBuild = nullptr;
    QLabel* lblSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTableWidget* grdTable = nullptr;
    QLabel* lblCode = nullptr;
    QLineEdit* txtCode = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QCheckBox* chkNew = nullptr; // null on the remarks editor
    QCheckBox* chkActive = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Fills the grid from the list for the search text.
    void LoadList();
    // The code in grid column 1 of the current row; "" when there is none.
    QString currentCode() const;

protected:
    struct Look {
        const char* objectName;
        QString caption;
        QString head;
        QString nameLabel;
        bool hasControlBox = false;
    };
    CodeTableEditor(const Look& look, QWidget* parent);

    // What differs per editor.
    virtual suite::db::RecordSet listRows(const QString& search) = 0;
    virtual void afterList() {}
    virtual void New() = 0;
    virtual void Edit();
    virtual void Save() = 0;
    virtual void Cancel();
    virtual void Close();
    virtual void LoadRecord(const QString&) {}
    // The first showing of the window.
    virtual void firstShown() {}
    // The window became active again from another window (not from one of
    // its own message boxes).
    virtual void reactivated() {}

    // How the search box reloads the list: typed letters in upper case and
    // a reload only after typing (the pattern), or every change as it is.
    enum class SearchStyle { TypedUpperCase, EveryChangeUpperCase, EveryChangeAsTyped };
    void setSearchStyle(SearchStyle style) { m_searchStyle = style; }

    // Empties the code and name boxes (and what an editor adds).
    virtual void ClearEntry();
    // A new entry on the entry tab: the boxes cleared, "new" ticked, `code`
    // in the code box (typed by the user when `codeTyped`, else given by the
    // numbering) and the cursor where the user types first.
    void startNewEntry(const QString& code, bool codeTyped);
    // An entry loaded from the list on the entry tab: not new, its code
    // fixed, the cursor in `firstBox`.
    void showForEditing(QWidget* firstBox);
    // After a save: `message`, then the entry emptied and the list shown
    // again with what was saved.
    void entrySaved(const QString& message);
    void selectTab(int index);
    void setColumnWidths(const QList<int>& twips);
    // A message box of the editor; its closing does not count as coming
    // back to the window.
    QMessageBox::StandardButton say(const QString& text, QMessageBox::Icon icon,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok, const QString& title = QString());
    // Runs `step`; a database failure shows the error box. False on failure.
    bool guarded(const char* procedure, const std::function<void()>& step);
    // Stops the shared Enter-moves-focus rule for a widget that uses Enter.
    static void keepEnter(QWidget* widget);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

    Look m_look;

private:
    SearchStyle m_searchStyle = SearchStyle::TypedUpperCase;
    bool m_typed = false;
    bool m_shown = false;
    bool m_inOwnBox = false;     // one of its own message boxes is open
    bool m_leftElsewhere = false; // the user went to another window
};

} // namespace dietary::admin
