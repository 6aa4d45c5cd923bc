#pragma once
#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>

namespace suite::db {
class Connection;
class RecordSet;
}

class QTreeWidget;

// A small read-only window with one framed list of admissions, filled from
// one stored procedure when the window is created. The first column shows
// the admission date; the others show further columns of the row as text.
class AdmissionListDialog : public QDialog {
    Q_OBJECT
public:
    struct Column {
        QString header;
        int width; // pixels
        QString field;
    };
    struct Design {
        QString formName;
        QString caption;
        QString frameCaption;
        QSize windowSize;
        QString listName;
        QSize listSize;
        suite::db::RecordSet (*procedure)(suite::db::Connection&); // the list's stored procedure
        QList<Column> columns; // the first is the admission date
    };

    AdmissionListDialog(const Design& design, QWidget* parent);

    QTreeWidget* list() const { return m_list; }
    int rowCount() const;

private:
    void loadRows(); // the window's load step
    Design m_design;
    QTreeWidget* m_list = nullptr;
};
