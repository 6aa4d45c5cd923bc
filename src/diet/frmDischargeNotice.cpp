/*
 * Shows two lists in a fixed-size dialog, the discharge notices and the may-go-home patients, with
 * an icon on each row for cleared or not cleared. Both lists are filled at the end of construction
 * and again on Refresh, each in its own trapped query. The dialog's answer lives in m_idNum and
 * m_valid: loading the notices or pressing Close resets the pair, and Select sets it from the
 * picked notice. showModal reads the pair once the modal run is over, so the caller gets an
 * admission number only when a notice was selected.
 */
#include "diet/frmDischargeNotice.h"
#include "diet/DietForm.h"
#include "diet/DietQueries.h"

#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "core/modGlobals.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace dietary;
using suite::db::RecordSet;
using suite::ui::twipsToPixels;

namespace {

// Puts the row's state in column 0 twice: as the icon the user sees and as the key "clear" or
// "open" under Qt::UserRole, so code can read the state without comparing icons.
void fillStatus(QTreeWidgetItem* item, bool cleared)
{
    item->setIcon(0, diet::statusIcon(cleared));
    item->setData(0, Qt::UserRole, cleared ? QStringLiteral("clear") : QStringLiteral("open"));
}

} // namespace

frmDischargeNotice::frmDischargeNotice(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDischargeNotice"));
    setWindowTitle(QStringLiteral("Discharge Notice"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A twip is 1/1440 inch, so at 96 dots per inch 13935 by 6510 twips come to 929 by 434 pixels.
    setFixedSize(twipsToPixels(13935), twipsToPixels(6510));

    auto heading = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    auto list = [this](const char* name) {
        auto* view = new QTreeWidget(this);
        view->setObjectName(QString::fromLatin1(name));
        view->setRootIsDecorated(false);
        view->setUniformRowHeights(true);
        view->setFixedSize(twipsToPixels(11550), twipsToPixels(2400));
        return view;
    };
    lvwRequest = list("lvwRequest");
    lvwMGHList = list("lvwMGHList");

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them; with this off, Enter in a list presses none.
        b->setAutoDefault(false);
        return b;
    };
    cmdPrint = button("cmdPrint", QStringLiteral("&Print"));
    cmdSelect = button("cmdSelect", QStringLiteral("&Select"));
    cmdRefresh = button("cmdRefresh", QStringLiteral("&Refresh"));
    cmdClose = button("cmdClose", QStringLiteral("&Close"));

    imgClear = new QLabel(this);
    imgClear->setObjectName(QStringLiteral("imgClear"));
    imgOpen = new QLabel(this);
    imgOpen->setObjectName(QStringLiteral("imgOpen"));

    auto* legend = new QHBoxLayout;
    legend->addStretch();
    legend->addWidget(new QLabel(QStringLiteral("Legend :"), this));
    legend->addWidget(imgClear);
    legend->addWidget(new QLabel(QStringLiteral("Cleared"), this));
    legend->addWidget(imgOpen);
    legend->addWidget(new QLabel(QStringLiteral("Not Cleared"), this));

    auto* lists = new QVBoxLayout;
    lists->addLayout(legend);
    lists->addWidget(heading(QStringLiteral("Discharge Notice")));
    lists->addWidget(lvwRequest);
    lists->addWidget(heading(QStringLiteral("May go home list")));
    lists->addWidget(lvwMGHList);

    auto* buttons = new QVBoxLayout;
    buttons->addSpacing(40);
    for (QPushButton* b : {cmdPrint, cmdSelect, cmdRefresh, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(cmdPrint, &QPushButton::clicked, this, &frmDischargeNotice::cmdPrint_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmDischargeNotice::cmdSelect_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        LoadDischargeNoticeList();
        LoadMGH();
    });
    connect(cmdClose, &QPushButton::clicked, this, &frmDischargeNotice::cmdClose_Click);

    LoadDischargeNoticeList();
    LoadMGH();
}

void frmDischargeNotice::LoadDischargeNoticeList()
{
    // Resetting the answer with the rows keeps Valid() false until Select is pressed on a row of
    // the new list.
    m_idNum.clear();
    m_valid = false;
    diet::setListColumns(lvwRequest,
                         {QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Admission No."),
                          QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time"), QStringLiteral("Staff Who Cleared")},
                         {3000, -1, -1, 3000, 2400, 3000});
    // Emptied before the query, so a failed load leaves an empty list and not rows from the last
    // one.
    lvwRequest->clear();
    diet::trapped(QStringLiteral("frmDischargeNotice.LoadDischargeNoticeList"), 30, [this] {
        const diet::WaitCursor hourglass;
        const RecordSet rs = diet::queries::dischargeNotices(currentConnection());
        for (int i = 0; i < rs.recordCount(); ++i) {
            auto* item = new QTreeWidgetItem(lvwRequest);
            item->setText(0, rs.textAt(i, QStringLiteral("PatientName")));
            item->setText(1, rs.textAt(i, QStringLiteral("RoomID")));
            item->setText(2, rs.textAt(i, QStringLiteral("IdNum")));
            item->setText(3, rs.textAt(i, QStringLiteral("DischargeNurse")));
            item->setText(4, RecordSet::displayText(rs.valueAt(i, QStringLiteral("NoticeDate"))));
            item->setText(5, rs.textAt(i, QStringLiteral("DTStaffCleared")));
            // A non-null ClearDate alone makes a notice cleared; the staff name in column 5 plays
            // no part. A row with a name but a null ClearDate still shows as open.
            fillStatus(item, !rs.valueAt(i, QStringLiteral("ClearDate")).isNull());
        }
    });
    imgClear->setPixmap(diet::statusIcon(true).pixmap(16, 16));
    imgOpen->setPixmap(diet::statusIcon(false).pixmap(16, 16));
}

void frmDischargeNotice::LoadMGH()
{
    lvwMGHList->clear();
    diet::setListColumns(lvwMGHList,
                         {QStringLiteral("Patient"), QStringLiteral("Billing Date"), QStringLiteral("Room"), QStringLiteral("Idnum"),
                          QStringLiteral("NoticeDate Date"), QStringLiteral("Staff Who Cleared")},
                         {3000, 2500, 800, 800, 2500, 3000});
    diet::trapped(QStringLiteral("frmDischargeNotice.LoadMGH"), 20, [this] {
        const diet::WaitCursor hourglass;
        const RecordSet rs = diet::queries::mayGoHomePatients(*session().dbMainConnection);
        for (int i = 0; i < rs.recordCount(); ++i) {
            auto* item = new QTreeWidgetItem(lvwMGHList);
            item->setText(0, rs.textAt(i, QStringLiteral("Patient")));
            item->setText(1, RecordSet::displayText(rs.valueAt(i, QStringLiteral("BilledDate"))));
            item->setText(2, rs.textAt(i, QStringLiteral("Room")));
            item->setText(3, rs.textAt(i, QStringLiteral("IdNum")));
            item->setText(4, RecordSet::displayText(rs.valueAt(i, QStringLiteral("ClearanceDate"))));
            item->setText(5, rs.textAt(i, QStringLiteral("DTStaffCleared")));
            // The state comes from ClearanceDate here, the counterpart of ClearDate in the notices
            // query; the same value fills column 4.
            fillStatus(item, !rs.valueAt(i, QStringLiteral("ClearanceDate")).isNull());
        }
    });
}

// Leaves the answer untouched, so after printing the caller gets Valid() false. The result of
// trapped() is not looked at: the window closes after a failed report too.
void frmDischargeNotice::cmdPrint_Click()
{
    // The hourglass over this window (not the viewer) until the viewer closes.
    setCursor(Qt::WaitCursor);
    diet::trapped(QStringLiteral("frmDischargeNotice.cmdPrint_Click"), 10, [] {
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("DischargeNoticeReport.rpt")),
                                {session().strHospitalName, session().strHospitalAddress});
        modGlobals::Show_Report(false, QString());
    });
    unsetCursor();
    close();
}

void frmDischargeNotice::cmdSelect_Click()
{
    QTreeWidgetItem* item = lvwRequest->currentItem();
    // The current row can be unselected, for instance after Ctrl+click on it, so both are checked.
    // With no picked row the window stays open.
    if (!item || !item->isSelected())
        return;
    // Column 2 holds IdNum as LoadDischargeNoticeList filled it, so a change in column order must
    // be made in both places.
    m_idNum = item->text(2);
    m_valid = true;
    accept();
}

void frmDischargeNotice::cmdClose_Click()
{
    m_idNum.clear();
    m_valid = false;
    close();
}

DischargeNoticeResult frmDischargeNotice::showModal(const NoInput&)
{
    frmDischargeNotice window(shellWindow());
    suite::ui::execModal(&window);
    // Read from the window after the modal run, not from the dialog's result code; closing by the
    // title bar therefore gives false and an empty number, as Close does.
    return {window.Valid(), window.IdNum()};
}
