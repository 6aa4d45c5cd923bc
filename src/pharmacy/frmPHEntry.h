#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "Pharmacy Request Entry": requests of drugs and supplies for one admission
// typed into an entry grid and posted to the nursing logbook, with the
// admission's pending and processed requests. One modeless instance.
class frmPHEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmPHEntry(QWidget* parent = nullptr);
    ~frmPHEntry() override;

    // Opens the form for an admission: brings it to the front when it is
    // open for the same one; for another, asks before dropping typed rows.
    static frmPHEntry* open(const QString& idNum);
    static frmPHEntry* instance();
    static void closeInstance();

    void setIdNum(const QString& idNum) { m_idNum = idNum; }
    QString idNum() const { return m_idNum; }
    QString hospNum() const { return m_strHospNum; }

    void Form_Load();
    void LoadPatientInfo();
    void RefreshForm();
    void LoadRequests();

    // The entry grid. Rows are the grid's rows from 0; "#" shows them from 1.
    void LoadClearGrid();
    void PutTextBox(int column, int row);
    bool ExcemptCol(int column) const;
    bool CompleteRow(int row) const;
    bool QualifiedRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    bool Check_Code(const QString& code) const;
    int entryRowCount() const;
    QString cellText(int row, int column) const;

    QTabWidget* SSTab1 = nullptr;
    QTableWidget* mshflexEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdMedOption[4] = {};
    QTableWidget* mshflexProcessed[2] = {};
    QLabel* lblReports3 = nullptr;
    QLineEdit *txtSname = nullptr, *txtFname = nullptr, *txtMname = nullptr, *txtAdmNo = nullptr,
              *txtHospNo = nullptr, *txtRoomNo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void setCell(int row, int column, const QString& text);
    void clearCells(int row, int fromColumn, int toColumn);
    void appendEntryRow();
    void renumber();
    void moveTo(int row, int column);
    void enterCell();
    void leaveCell(int row, int column);
    void setHint(int column);
    bool editorKey(class QKeyEvent* key);
    void enterPressed();
    bool codeStep(int row);
    bool dosageStep(int row);
    bool quantityStep(int row);
    bool amountStep(int row);
    bool stockTest(int row);
    void GetOnHand(const QString& itemCode, const QString& location);
    void fillList(QTableWidget* grid, bool pending);
    bool hasTypedRows() const;

    void cmdMedOption_Click(int index);
    void Save();
    void deleteClicked();
    void cancelRequest(int row);
    void printRequests();
    void trappedError(const QString& description, const QString& procedure);

    QString m_idNum;
    QString m_strHospNum;
    // The identity of the post being made, the same for every try until it
    // lands; a new post after it gets a new one.
    QString m_saveToken;
    QString m_strOnHand = QStringLiteral("0");
    int m_intRowCount = 0;
    bool m_descriptionFixed = false; // the first item code fixes "Item Description" for good
    bool m_moving = false;
};
