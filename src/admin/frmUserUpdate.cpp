/*
 * Builds a fixed-size dialog that searches audit lines by up to three filters and shows them in a
 * grid, with the current line's remark below. The check boxes decide which filters count: search()
 * turns their states into a code and passes it with the three texts to Load_Grid(), which binds
 * the rows found to the model. Moving to another grid line runs showRemarks(), which reads the
 * remark from a hidden column of that model. newSearch() returns the filters to their opening
 * state and blanks the grid until the next search.
 */
#include "admin/frmUserUpdate.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "admin/AdminRules.h"
#include "core/AppErrors.h"
#include "core/ListRowsModel.h"
#include "suite/db/DbError.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace dietary::admin {

using suite::ui::twips;

namespace {

const QColor kOn(0xFF, 0xFF, 0xFF);
const QColor kOff(0xE0, 0xE0, 0xE0);
// Index of the "Remarks " entry in kColumns; the two must move together, or the box below the grid
// shows another column.
constexpr int kRemarksColumn = 5;

// Widths are in twips, and a width of 0 marks a column that Grid_Init() hides.
struct Column {
    const char* title;
    Qt::Alignment align;
    int width;
};
// The order must be that of the rows the search returns, since titles, widths and alignments are
// matched to the data by position alone.
const Column kColumns[] = {{"Hospital # ", Qt::AlignLeft, 2200},   {"Admission# ", Qt::AlignLeft, 2200},
                           {"Patient Name ", Qt::AlignLeft, 2800}, {"Transaction Date ", Qt::AlignHCenter, 2600},
                           {"User Name ", Qt::AlignLeft, 2900},    {"Remarks ", Qt::AlignLeft, 0},
                           {"Module ", Qt::AlignLeft, 1000},       {"Version", Qt::AlignLeft, 1000}};

const QStringList& headings()
{
    static const QStringList titles = [] {
        QStringList list;
        for (const Column& column : kColumns)
            list << QString::fromLatin1(column.title);
        return list;
    }();
    return titles;
}

QList<Qt::Alignment> alignments()
{
    QList<Qt::Alignment> list;
    for (const Column& column : kColumns)
        list << (column.align | Qt::AlignVCenter);
    return list;
}

// Sets both colour roles because a label draws its background with Window and a line edit with
// Base, so one helper serves both.
void paint(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

} // namespace

frmUserUpdate::frmUserUpdate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmUserUpdate"));
    setWindowTitle(QStringLiteral("User Update"));
    setFixedSize(twips(0, 0, 15400, 9000).size());

    lblTitle = new QLabel(QStringLiteral("User Updates"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twips(0, 0, 15400, 600));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblTitle->setStyleSheet(QStringLiteral("background: #004080; color: white; padding-left: 8px;"));

    // Builds one filter column at the given left edge. The widgets come back through the reference
    // parameters, so each member pointer is set before the click handler copies it.
    auto filter = [this](const char* boxName, const char* caption, const char* textName, const char* labelText, int left,
                         QCheckBox*& box, QLabel*& label, QLineEdit*& text) {
        box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setGeometry(twips(left, 720, 2400, 330));
        label = new QLabel(QString::fromLatin1(labelText), this);
        label->setGeometry(twips(left, 1110, 1500, 330));
        text = new QLineEdit(this);
        text->setObjectName(QString::fromLatin1(textName));
        text->setGeometry(twips(left + 1500, 1110, 2700, 330));
        text->setMaxLength(20);
        // The clicked signal follows a user's click but not setChecked(), so code that ticks a box
        // must call showFilter() itself.
        connect(box, &QCheckBox::clicked, this, [this, box, label, text] { showFilter(box, label, text); });
    };
    filter("chkbyHospNum", "Hospital Number", "txtHospNum", "Hosp. Number :", 240, chkbyHospNum, lblHospNum, txtHospNum);
    filter("chkbyIDnum", "ID Number", "txtIDNum", "ID Number :", 4800, chkbyIDnum, lblIDNum, txtIDNum);
    filter("chkbyUserID", "User ID", "txtUserID", "User ID:", 9360, chkbyUserID, lblUserID, txtUserID);
    auto* lblDefault = new QLabel(QStringLiteral("( Defualt Filter )"), this);
    lblDefault->setGeometry(twips(6480, 720, 1800, 330));

    grdLog = new QTableView(this);
    m_lines = new ListRowsModel(0, grdLog);
    m_lines->clear(headings(), 0); // no rows until the first search
    m_lines->setHeadingAlignments(alignments()); // kept through every search
    grdLog->setModel(m_lines);
    grdLog->setObjectName(QStringLiteral("grdLog"));
    grdLog->setAccessibleName(QStringLiteral("Updates"));
    grdLog->setGeometry(twips(240, 1620, 14920, 4800));
    grdLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLog->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLog->verticalHeader()->hide();
    // The view gets its selection model from setModel(), so this connection has to come after it;
    // setting another model later would leave the connection on the old selection model.
    connect(grdLog->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showRemarks(); });

    auto* lblChanges = new QLabel(QStringLiteral("Changes:"), this);
    lblChanges->setGeometry(twips(240, 6540, 1500, 300));
    txtChanges = new QPlainTextEdit(this);
    txtChanges->setObjectName(QStringLiteral("txtChanges"));
    txtChanges->setGeometry(twips(240, 6840, 11000, 1900));
    txtChanges->setReadOnly(true);

    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, 8100, 1200, 450));
        // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter in
        // a filter box could press one of them.
        b->setAutoDefault(false);
        return b;
    };
    cmdNewSearch = button("cmdNewSearch", "New Search", 11520);
    cmdSearch = button("cmdSearch", "Search", 12780);
    cmdExit = button("cmdExit", "Exit", 14040);
    connect(cmdNewSearch, &QPushButton::clicked, this, [this] { newSearch(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    Grid_Init();
    // Ticked before the three showFilter() calls, which read the box states: the ID number filter
    // opens enabled and white, the other two disabled and grey.
    chkbyIDnum->setChecked(true);
    showFilter(chkbyHospNum, lblHospNum, txtHospNum);
    showFilter(chkbyIDnum, lblIDNum, txtIDNum);
    showFilter(chkbyUserID, lblUserID, txtUserID);
}

void frmUserUpdate::showFilter(QCheckBox* box, QLabel* label, QLineEdit* text)
{
    // Only colour and enabled state follow the box. The text stays in an unticked filter, so
    // ticking it again brings back what was typed.
    const bool on = box->isChecked();
    paint(label, on ? kOn : kOff);
    paint(text, on ? kOn : kOff);
    text->setEnabled(on);
}

void frmUserUpdate::Grid_Init()
{
    // Column 5 has width 0 and is hidden, while the others are shown at their converted widths.
    // Hiding affects the view only, so the model still supplies the remark text.
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        grdLog->setColumnHidden(c, kColumns[c].width == 0);
        if (kColumns[c].width > 0)
            grdLog->setColumnWidth(c, suite::ui::twipsToPixels(kColumns[c].width));
    }
    grdLog->horizontalHeader()->show();
}

void frmUserUpdate::search()
{
    // All three texts are passed whatever the boxes say; the code tells which of them count. The
    // two empty strings are the start and end dates, for which this window has no fields.
    const int code = auditSearchCode(chkbyHospNum->isChecked(), chkbyIDnum->isChecked(), chkbyUserID->isChecked());
    Load_Grid(QString(), QString(), txtUserID->text().trimmed(), txtHospNum->text().trimmed(), code,
              txtIDNum->text().trimmed());
    grdLog->setFocus();
}

void frmUserUpdate::Load_Grid(const QString& strStartDate, const QString& strEndDate, const QString& strUserID,
                              const QString& strHospnum, int strType, const QString& strIdnum)
{
    // Starts as an empty result. If the search throws a DbError, the error is shown and this empty
    // result is still bound, so lines of an earlier search don't remain under the new filters.
    auto lines = std::make_shared<TypedRows>();
    try {
        *lines = searchUserUpdates(currentConnection(), strStartDate, strEndDate, strUserID, strHospnum, strType, strIdnum);
    } catch (const suite::db::DbError& e) {
        ShowApplicationError(e.description(), QStringLiteral("frmUserUpdate.Load_Grid"), 10);
    }
    grdLog->setEnabled(true);
    // An empty search leaves one blank row.
    m_lines->bind(std::move(lines), headings());
    // Needed after each search because newSearch() hides the headings, and this shows them again.
    Grid_Init();
    // Moves to the first row. The explicit showRemarks() below refreshes the box even when this
    // move raises no change signal.
    grdLog->setCurrentIndex(m_lines->index(0, 0));
    showRemarks();
}

void frmUserUpdate::showRemarks()
{
    const QModelIndex current = grdLog->currentIndex();
    txtChanges->setPlainText(current.isValid() ? m_lines->text(current.row(), kRemarksColumn) : QString());
}

void frmUserUpdate::newSearch()
{
    txtHospNum->clear();
    txtIDNum->clear();
    txtUserID->clear();
    // Back to the filter the window calls its default, as at opening.
    chkbyHospNum->setChecked(false);
    // setChecked() raises no clicked signal, hence the three showFilter() calls that follow to
    // bring colours and enabled states into line.
    chkbyIDnum->setChecked(true);
    chkbyUserID->setChecked(false);
    showFilter(chkbyHospNum, lblHospNum, txtHospNum);
    showFilter(chkbyIDnum, lblIDNum, txtIDNum);
    showFilter(chkbyUserID, lblUserID, txtUserID);
    // Two blank rows and no titles until the next search; the remark box
    // keeps its text.
    const QSignalBlocker block(grdLog->selectionModel());
    // Runs with the selection signals blocked, so that replacing the rows can't call showRemarks()
    // and overwrite the remark box.
    m_lines->clear(headings(), 2);
    grdLog->horizontalHeader()->hide();
}

} // namespace dietary::admin
