/*
 * Finds employees by ID or last name and copies the chosen one into the rights editor. Both
 * searches go through fill, which resets the table, runs the query it is given and shows the rows.
 * select writes the ID and name straight into the editor's own fields and closes with Accepted;
 * the editor reads them once the dialog has returned. Cancelling leaves those fields alone.
 */
#include "admin/frmUserSearching.h"
#include "core/Program.h"

#include "admin/frmUserSetting.h"
#include "core/AppErrors.h"
#include "suite/db/DbError.h"
#include "suite/ui/EnterMovesFocus.h"
#include "suite/ui/Twips.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace dietary::admin {

using suite::ui::twips;

// The editor is both the Qt parent and the target of the result. It is not owned here, and it must
// not be null because the constructor reads its search box.
frmUserSearching::frmUserSearching(frmUserSetting* editor)
    : QDialog(editor, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_editor(editor)
{
    setObjectName(QStringLiteral("frmUserSearching"));
    setWindowTitle(QStringLiteral("  User Searching"));
    setFixedSize(twips(0, 0, 8200, 6400).size());

    auto* lblID = new QLabel(QStringLiteral("Search Employee ID"), this);
    lblID->setGeometry(twips(240, 270, 2000, 300));
    txtSearchID = new QLineEdit(this);
    txtSearchID->setObjectName(QStringLiteral("txtSearchID"));
    txtSearchID->setGeometry(twips(2280, 240, 3000, 330));
    txtSearchID->setMaxLength(20);
    auto* lblName = new QLabel(QStringLiteral("Search Last Name"), this);
    lblName->setGeometry(twips(240, 690, 2000, 300));
    txtSearchName = new QLineEdit(this);
    txtSearchName->setObjectName(QStringLiteral("txtSearchName"));
    txtSearchName->setGeometry(twips(2280, 660, 3000, 330));
    txtSearchName->setMaxLength(60);
    for (QLineEdit* box : {txtSearchID, txtSearchName}) {
        // Marks the boxes as handling Enter themselves, so the key starts a search instead of
        // moving the focus.
        box->setProperty(dietary::kKeepsEnter, true);
        box->installEventFilter(this);
    }

    MSHFlexList = new QTableWidget(this);
    MSHFlexList->setObjectName(QStringLiteral("MSHFlexList"));
    MSHFlexList->setGeometry(twips(240, 1140, 7720, 4400));
    MSHFlexList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexList->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSHFlexList->setSelectionMode(QAbstractItemView::SingleSelection);
    MSHFlexList->verticalHeader()->hide();
    connect(MSHFlexList, &QTableWidget::cellDoubleClicked, this, [this] { select(); });

    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setGeometry(twips(5160, 5760, 1320, 450));
    cmdSelect->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips(6640, 5760, 1320, 450));
    cmdClose->setAutoDefault(false);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { select(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // Takes over what was typed in the editor and searches at once, so the dialog opens with its
    // first result. The text is treated as an ID.
    txtSearchID->setText(m_editor->txtSeach->text());
    Load_Search();
}

void frmUserSearching::Load_Search() { SearchByID(txtSearchID->text()); }

void frmUserSearching::SearchByID(const QString& id)
{
    // The lambda captures by reference, which holds because fill calls it before returning.
    fill([&] { return employeesById(currentConnection(), id); });
}

void frmUserSearching::SearchByLastName(const QString& lastName)
{
    fill([&] { return employeesByLastName(currentConnection(), lastName); });
}

// Takes the query as a callable, so both searches share the table setup and the error handling.
void frmUserSearching::fill(const std::function<QList<EmployeeRow>()>& find)
{
    // clear removes the header texts along with the cells, so the headers are set again for each
    // search.
    MSHFlexList->clear();
    MSHFlexList->setColumnCount(3);
    MSHFlexList->setHorizontalHeaderLabels({QStringLiteral("  "), QStringLiteral("EMPLOYEEID.# "), QStringLiteral("EMPLOYEE NAME  ")});
    MSHFlexList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column 0 stays hidden and empty; the ID is in column 1 and the name in column 2.
    MSHFlexList->setColumnHidden(0, true);
    MSHFlexList->setColumnWidth(1, suite::ui::twipsToPixels(1700));
    MSHFlexList->setColumnWidth(2, suite::ui::twipsToPixels(6000));
    // One blank row remains when nothing is found or the query fails, so row 0 exists for the
    // selection below.
    MSHFlexList->setRowCount(1);
    QList<EmployeeRow> found;
    try {
        found = find();
    } catch (const suite::db::DbError& e) {
        // After an error, found is still empty and the table shows just the blank row.
        ShowApplicationError(e.description(), QStringLiteral("frmUserSearching.Load_Search"), 10);
    }
    if (!found.isEmpty())
        MSHFlexList->setRowCount(int(found.size()));
    for (int r = 0; r < found.size(); ++r) {
        // The table takes ownership of the items and deletes them when it is cleared.
        MSHFlexList->setItem(r, 1, new QTableWidgetItem(found[r].id));
        MSHFlexList->setItem(r, 2, new QTableWidgetItem(found[r].name));
    }
    MSHFlexList->setCurrentCell(0, 1);
}

void frmUserSearching::select()
{
    // currentRow is -1 when no cell is current; the first row is used then.
    const int row = MSHFlexList->currentRow() < 0 ? 0 : MSHFlexList->currentRow();
    auto cell = [&](int column) {
        const QTableWidgetItem* item = MSHFlexList->item(row, column);
        // Choosing the blank row gives empty texts, which leaves the editor with no employee
        // chosen.
        return item ? item->text() : QString();
    };
    m_editor->txtSeach->setText(cell(1));
    m_editor->txtEmpID->setText(cell(1));
    m_editor->txtEmpName->setText(cell(2));
    done(QDialog::Accepted);
}

bool frmUserSearching::eventFilter(QObject* watched, QEvent* event)
{
    // The cast gives null for anything that is not a line edit, and null matches neither box.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == txtSearchID || box == txtSearchName) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (box == txtSearchID)
                    SearchByID(box->text());
                else
                    SearchByLastName(box->text());
                // Consumes Enter, so the dialog does not react to it as well.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
            // Trims when the focus leaves the box, but not when the whole window loses activation,
            // so switching to another program does not alter half-typed text.
            box->setText(box->text().trimmed());
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dietary::admin
