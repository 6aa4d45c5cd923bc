#pragma once
// The modal pick list. In code mode it lists the candidates of a code lookup
// (the list command with the filter text in the place of "##"), follows the
// text typed in its search box, and hands back the code of the chosen row
// (ResultCode, Valid). In remarks mode it lists the diet remarks and writes
// the chosen one into the two boxes it was given.
//
// There is one window object for the whole run (frmSearch::instance()); its
// inputs and outputs keep their values from one showing to the next, while
// Form_Load() starts the controls afresh. It is shown through
// suite::ui::execModal only.
#include "lookups/LookupCommand.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class frmSearch : public QDialog {
    Q_OBJECT
public:
    static frmSearch& instance();

    // Inputs, set before Form_Load.
    void setSearchCaption(const QString& caption) { m_caption = caption; }
    void setQuery(const LookupCommand& query) { m_query = query; }
    void setCriteria(const QString& criteria) { m_criteria = criteria; }
    QString SearchCaption() const { return m_caption; }
    LookupCommand Query() const { return m_query; }
    QString Criteria() const { return m_criteria; }

    // Outputs.
    QString ResultCode() const { return m_resultCode; }
    bool Valid() const { return m_valid; }

    // Remarks mode; Select and Cancel set it back to false.
    bool blnSearchRemarks = false;
    // Where a remarks-mode pick writes the remark's code and text (the diet
    // update's txtRemarkCode and txtNewRemark).
    void setRemarkTargets(QLineEdit* txtRemarkCode, QPlainTextEdit* txtNewRemark);

    // The load step: titles, the list, the current row. A failing list
    // command throws DbError and the window is not to be shown. With
    // `boxText`, that text is left in the search box afterwards instead of
    // the current row's name.
    void Form_Load(const std::optional<QString>& boxText = std::nullopt);

    // DietRemarksPick: lists the diet remarks and, on a pick, writes the
    // chosen remark into the two boxes. Database errors propagate.
    static void DietRemarksPick(QLineEdit* txtRemarkCode, QPlainTextEdit* txtNewRemark);

    // The grid read as the list's rows: row 0 is the heading row, rows 1 to
    // gridRows() - 1 the listed records; column 1 the name, column 2 the code.
    int gridRows() const;
    int gridRow() const;          // the current row; 0 when none is current
    void setGridRow(int row);     // makes a row current (as the user would)
    QString gridText(int row, int column) const;
    int topVisibleRow() const;

    void SearchRecords(); // the list step
    void cmdSelect_Click();
    void cmdCancel_Click();

    QLabel* lblTitle = nullptr;
    QLabel* lblSTitle = nullptr;
    QLabel* lblHospital = nullptr;
    QLineEdit* txtSearchStr = nullptr;
    QGroupBox* fraDispWinFrame = nullptr;
    QTableWidget* grdDispWindow = nullptr;
    QLabel* lblTotalCap = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblHelpTip = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override; // the window closes only through Select or Cancel

private:
    explicit frmSearch(QWidget* parent = nullptr);
    void buildLayout();
    void bindRows(const QStringList& headings, const suite::db::RecordSet& rs);
    void currentRowChanged();
    void searchTextChanged();
    void finish(int result);

    QString m_caption;
    LookupCommand m_query;
    QString m_criteria;
    QString m_resultCode;
    bool m_valid = false;
    bool m_typed = false;   // a key was pressed in the search box
    bool m_binding = false; // rows are being bound: no row-change reaction
    QStringList m_headings;  // of the columns the grid shows
    QPointer<QLineEdit> m_remarkCode;
    QPointer<QPlainTextEdit> m_remarkText;
};
