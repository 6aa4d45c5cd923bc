#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace suite::db { class RecordSet; }

// The diet list by station: lists the picked station's patients for today,
// shows a clicked patient's specification and diagnosis, and prints the diet
// list or the meal cards of the picked station or of all stations for a
// meal. Modal, maximised, closed only through Close.
class frmStation : public QDialog {
    Q_OBJECT
public:
    explicit frmStation(QWidget* parent = nullptr);

    static bool ValidateStation(const QString& Station);

    int showModal();
    void cmbImgStation_Click(int index);
    void grdList_Click(int row);
    void cmdPrint_Click();
    void cmdPrintMealCard_Click();
    void cmbImgStation2_Click(int index);
    void cmbRoomClass_Click(int index);
    void cmbColor_Click(int index);

    // "B", "L", "D" for the chosen meal; "" (Print) or "D" (Meal Card) when none.
    QString mealLetter(bool forMealCard) const;

    QComboBox* cmbImgStation = nullptr;
    QGroupBox* fraList = nullptr;
    QTableWidget* grdList = nullptr;
    QLineEdit* txtSpecification = nullptr;
    QLineEdit* txtDiagnosis = nullptr;
    QRadioButton* optSelected = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optRoomClass = nullptr; // hidden
    QRadioButton* optColor = nullptr;     // hidden
    QRadioButton* optBF = nullptr;
    QRadioButton* optLunch = nullptr;
    QRadioButton* optDinner = nullptr;
    QComboBox* cmbImgStation2 = nullptr; // hidden: the active stations
    QComboBox* cmbRoomClass = nullptr;   // hidden
    QComboBox* cmbColor = nullptr;     // hidden
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrintMealCard = nullptr;
    QPushButton* cmdClose = nullptr;

    QString strStationID;
    QString strRoomClassID;
    QString strColorCode;

public slots:
    void reject() override; // Esc does not close the window

private:
    void Form_Load();
    void showList(const suite::db::RecordSet& rs, const QList<int>& widths);
    void printDietList();  // Print, under the error trap
    void printMealCards(); // Meal Card, under the error trap
    bool m_loaded = false;
};
