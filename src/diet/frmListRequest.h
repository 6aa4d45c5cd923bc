#pragma once
#include "core/FormInputs.h"

#include <QDialog>

class QAction;
class QToolBar;
class QTreeWidget;

// "Change of Diet": the wards' pending change-of-diet requests. Process
// opens one of them; Accept All accepts every request without an extra meal.
class frmListRequest : public QDialog {
    Q_OBJECT
public:
    explicit frmListRequest(QWidget* parent = nullptr);

    void LoadRequests();
    void ProcessSelectedRequest();
    void AcceptAllRequests();
    void PrintPendingMealCards();
    // A toolbar button by its key ("REFRESH", "PRINT", "PROCESS", "ACCEPT", "close").
    void Toolbar1_ButtonClick(const QString& key);

    QToolBar* Toolbar1 = nullptr;
    QTreeWidget* lvwRequest = nullptr;
    QAction* button(const QString& key) const;

    static void showModal(const dietary::NoInput&);

public slots:
    void reject() override; // Esc: the Close button's question

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override; // the close box: the same
};
