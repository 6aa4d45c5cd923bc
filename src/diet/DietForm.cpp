/*
 * Serves the diet windows with the steps they share: filling lists and grids, drawing the small
 * icons, looking up patients and diets, and signing an employee in again. The lookups ask the
 * program's diet searcher, then copy its answer into a plain struct or return std::nullopt.
 * reLogin and findConfinedPatient work over the connection that is already open. The last four
 * functions pass the call on to the main window when there is one.
 */
#include "diet/DietForm.h"

#include "core/AppErrors.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "diet/DietQueries.h"
#include "lookups/clsDietSearcher.h"
#include "lookups/frmSearch.h"
#include "suite/ui/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QTreeWidget>

namespace diet {

using suite::db::RecordSet;

// Qt keeps override cursors on a stack, so nested WaitCursors each undo their own, and the pointer
// comes back on an early return or an exception too.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

void setListColumns(QTreeWidget* list, const QStringList& headers, const QList<int>& widthsTwips)
{
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    for (int i = 0; i < headers.size(); ++i) {
        // A list of widths shorter than the headers is allowed: value() then gives -1, which
        // leaves the column visible at its default width.
        const int width = widthsTwips.value(i, -1);
        list->setColumnHidden(i, width == 0);
        if (width > 0)
            list->setColumnWidth(i, suite::ui::twipsToPixels(width));
    }
}

void bindGrid(QTableWidget* grid, const RecordSet& rs, bool fixedColumn)
{
    const int offset = fixedColumn ? 1 : 0;
    // clear() drops items and headers but keeps the grid's dimensions, so both counts are set
    // again below; an empty result still shows its column names over no rows.
    grid->clear();
    grid->setColumnCount(rs.fieldCount() + offset);
    QStringList headers;
    if (fixedColumn)
        headers << QString();
    headers += rs.columnNames();
    grid->setHorizontalHeaderLabels(headers);
    grid->setRowCount(rs.recordCount());
    // With the fixed column, field c lands in column c + 1 and column 0 gets no items, so item(r,
    // 0) is null until someone sets it.
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            grid->setItem(r, c + offset, new QTableWidgetItem(RecordSet::displayText(rs.valueAt(r, c))));
}

namespace {

QIcon dot(const QColor& colour, const QString& letter)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker());
    // The inset of one pixel keeps the smoothed outline inside the 16-pixel square.
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

} // namespace

QIcon statusIcon(bool cleared)
{
    return cleared ? dot(QColor(0, 140, 0), QStringLiteral("\u2713")) : dot(QColor(200, 0, 0), QStringLiteral("!"));
}

QIcon requestIcon(const QString& key)
{
    if (key == QStringLiteral("New"))
        return dot(QColor(0, 100, 200), QStringLiteral("N"));
    if (key == QStringLiteral("Transfer"))
        return dot(QColor(200, 120, 0), QStringLiteral("T"));
    // Any other key, not just "Change", ends up here.
    return dot(QColor(0, 140, 0), QStringLiteral("C"));
}

std::optional<Inpatient> findInpatient(const QString& idNum)
{
    clsDietSearcher& searcher = dietary::objDietSearcher();
    // A blank number is turned away before the searcher is asked.
    if (idNum.trimmed().isEmpty() || !searcher.PatientListing(idNum.trimmed(), stInpatient, true))
        return std::nullopt;
    const clsInpatientSearch& p = searcher.Inpatient();
    return Inpatient{p.IDNumber(),
                     p.HospitalNumber(),
                     p.RoomID(),
                     p.LastName() + QStringLiteral(", ") + p.FirstName() + QLatin1Char(' ') + p.MiddleName(),
                     p.AttendingDr(),
                     p.Age(),
                     p.Nationality(),
                     p.Religion(),
                     p.AdmDate(),
                     p.DcrDate()};
}

std::optional<Diet> findDiet(const QString& text)
{
    clsDietSearcher& searcher = dietary::objDietSearcher();
    if (!searcher.SearchListing(text, stDiet, true))
        return std::nullopt;
    const clsDietSearch& d = searcher.Diet();
    return Diet{d.DietID(), d.Diet(), d.Remark()};
}

void pickDietRemark(QLineEdit* remarkCode, QPlainTextEdit* remark) { frmSearch::DietRemarksPick(remarkCode, remark); }

RecordSet findConfinedPatient(const QString& idNum)
{
    // The lookup serves only as a gate here: its answer is dropped, and the row returned comes
    // from the second query.
    if (!findInpatient(idNum))
        return RecordSet();
    return queries::confinedPatient(dietary::currentConnection(), idNum);
}

bool reLogin(QWidget* parent)
{
    // Without a current user there is no connection to borrow for the sign-in.
    if (!dietary::session().objCurrentUser)
        return false;
    // A login object of its own over the open connection: the program's
    // current user changes only when the sign-in succeeds.
    auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
    user->PasswordDeptCode = QStringLiteral("12");
    user->hwndParentForm = parent;
    user->useConnection(dietary::session().objCurrentUser->SQLConnection());
    user->ShowMain();
    // ShowMain returns nothing that is used; Connected() tells whether the sign-in went through.
    // Leaving here drops the new login object and keeps the session's user.
    if (!user->Connected())
        return false;
    Module1::SignInAs(user);
    return true;
}

bool accessCodeVerified()
{
    return dietary::showForm(dietary::forms::frmTransaction_UserValidation).blnUserVerifies;
}

void refreshPatientList()
{
    if (dietary::Shell* s = dietary::shell())
        s->refreshPatientList();
}

void refreshPendingAlert()
{
    if (dietary::Shell* s = dietary::shell())
        s->refreshPendingAlert();
}

void resumePendingMonitor()
{
    if (dietary::Shell* s = dietary::shell())
        s->resumePendingMonitor();
}

void resumeDoctorMealMonitor()
{
    if (dietary::Shell* s = dietary::shell())
        s->resumeDoctorMealMonitor();
}

} // namespace diet
