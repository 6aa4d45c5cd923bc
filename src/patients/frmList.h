#pragma once
#include <QWidget>

class QFrame;
class QLabel;
class QTreeWidget;

// "List of Patients": the working screen. Its selected row is the current
// patient of nearly every command.
class frmList : public QWidget {
    Q_OBJECT
public:
    explicit frmList(QWidget* parent = nullptr);
    ~frmList() override;

    // The one patient list, or nullptr before it was first shown.
    static frmList* instance();
    // Shows or hides the receivable-entry marker, creating the list first.
    static void showReceivableMarker(bool visible);

    // The window's set-up: columns, options, the in-patients, new admissions
    // and the station picker.
    void LoadList();
    void LoadInPatientData();

    QTreeWidget* ListView1 = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* lblReceivableEntry = nullptr;
    QLabel* lblUserName = nullptr;

private:
    void buildLayout();
};
