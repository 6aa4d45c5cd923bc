#pragma once
#include "core/FormInputs.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Discharge Notice": the wards' discharge notices (cleared or not) and the
// may-go-home list. Select hands the picked notice's admission to the caller.
class frmDischargeNotice : public QDialog {
    Q_OBJECT
public:
    explicit frmDischargeNotice(QWidget* parent = nullptr);

    QString IdNum() const { return m_idNum; }
    bool Valid() const { return m_valid; }

    void LoadMGH();
    void LoadDischargeNoticeList();

    QTreeWidget* lvwRequest = nullptr;
    QTreeWidget* lvwMGHList = nullptr;
    QLabel* imgClear = nullptr;
    QLabel* imgOpen = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;

    // Shows the window modally; returns {Valid, IdNum}.
    static dietary::DischargeNoticeResult showModal(const dietary::NoInput&);

private:
    void cmdPrint_Click();
    void cmdSelect_Click();
    void cmdClose_Click();

    QString m_idNum;
    bool m_valid = false;
};
