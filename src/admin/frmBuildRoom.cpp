/*
 * Assigns a diet room class to an existing room. The list and LoadRecord bring up a room, the
 * class is typed or picked through the shared diet searcher, and Save writes only the class ID for
 * that room code. The class name beside the ID is for display and is not saved. Enter in the ID
 * box and the "..." button lead to the same picker, with different criteria.
 */
#include "admin/frmBuildRoom.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "lookups/clsDietSearcher.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace dietary::admin {

using suite::ui::twips;

frmBuildRoom::frmBuildRoom(QWidget* parent)
    : CodeTableEditor({"frmBuildRoom", QStringLiteral("Room Classification"), QStringLiteral("Room Classification"),
                       QStringLiteral("Description:"), true},
                      parent)
{
    QWidget* entry = txtCode->parentWidget();
    chkNew = new QCheckBox(QStringLiteral("New "), entry);
    chkNew->setObjectName(QStringLiteral("chkNew"));
    chkNew->setGeometry(txtCode->geometry().translated(txtCode->width() + 12, 0));
    chkNew->setEnabled(false);
    txtCode->setMaxLength(20);
    // The description is only shown here; Save does not pass it on.
    txtName->setReadOnly(true);

    lblClass = new QLabel(QStringLiteral("Classification:"), entry);
    lblClass->setGeometry(twips(240, 1380, 1400, 300));
    txtDietRoomClassID = new QLineEdit(entry);
    txtDietRoomClassID->setObjectName(QStringLiteral("txtDietRoomClassID"));
    txtDietRoomClassID->setGeometry(twips(1680, 1350, 1200, 330));
    txtDietRoomClassID->setMaxLength(10);
    keepEnter(txtDietRoomClassID);
    // Routes the key presses of this box through eventFilter, where Enter opens the picker.
    txtDietRoomClassID->installEventFilter(this);
    cmdDietRoomClass = new QPushButton(QStringLiteral("..."), entry);
    cmdDietRoomClass->setObjectName(QStringLiteral("cmdDietRoomClass"));
    cmdDietRoomClass->setGeometry(twips(2940, 1350, 420, 330));
    cmdDietRoomClass->setAutoDefault(false);
    txtDietRoomClass = new QLineEdit(entry);
    txtDietRoomClass->setObjectName(QStringLiteral("txtDietRoomClass"));
    txtDietRoomClass->setGeometry(twips(3420, 1350, 5100, 330));
    txtDietRoomClass->setReadOnly(true);
    // The button searches with empty criteria, while Enter in the ID box passes the typed text.
    connect(cmdDietRoomClass, &QPushButton::clicked, this, [this] { pickClass(QString()); });

    LoadList();
    setColumnWidths({200, 1500, 3000, 3000});
}

suite::db::RecordSet frmBuildRoom::listRows(const QString& search) { return listRooms(currentConnection(), search); }

void frmBuildRoom::firstShown()
{
    selectTab(0);
    LoadList();
}

void frmBuildRoom::ClearEntry()
{
    // The base clears its own fields; the two class boxes belong to this form and have to be
    // cleared here.
    CodeTableEditor::ClearEntry();
    txtDietRoomClassID->clear();
    txtDietRoomClass->clear();
}

void frmBuildRoom::New() { startNewEntry(QString(), true); }

void frmBuildRoom::LoadRecord(const QString& code)
{
    guarded("LoadRecord", [&] {
        const std::optional<RoomRecord> room = findRoom(currentConnection(), code);
        if (!room) {
            say(QStringLiteral("Room not found."), QMessageBox::Warning);
            return;
        }
        txtCode->setText(room->code);
        txtName->setText(room->description);
        txtDietRoomClassID->setText(room->dietRoomClassId);
        // The name of the room loaded before must not stay beside this one.
        txtDietRoomClass->clear();
        // The searcher is a shared object that keeps its last result, so the class name is read
        // from it only after a successful search.
        clsDietSearcher& searcher = objDietSearcher();
        if (searcher.SearchListing(room->dietRoomClassId, stDietRoomClass, false))
            txtDietRoomClass->setText(searcher.DietRoomClass().DietRoomClass());
        // Focus goes to the class ID, the field that is edited here.
        showForEditing(txtDietRoomClassID);
    });
}

void frmBuildRoom::pickClass(const QString& criteria)
{
    guarded("cmdDietRoomClass_Click", [&] {
        clsDietSearcher& searcher = objDietSearcher();
        // ID and name are replaced together, and only on a successful search; otherwise the former
        // pair stays.
        if (searcher.SearchListing(criteria, stDietRoomClass, true)) {
            txtDietRoomClassID->setText(searcher.DietRoomClass().DietRoomClassID());
            txtDietRoomClass->setText(searcher.DietRoomClass().DietRoomClass());
        }
    });
}

void frmBuildRoom::Save()
{
    // Keeps two outcomes apart: guarded returning false means the update itself failed, while
    // found staying false means it ran but matched no room.
    bool found = false;
    if (!guarded("cmdSave_Click", [&] { found = updateRoomClass(currentConnection(), txtCode->text(), txtDietRoomClassID->text()); }))
        return;
    // The room is only classified here, never created.
    if (!found) {
        say(QStringLiteral("Room not found."), QMessageBox::Warning);
        return;
    }
    entrySaved(QStringLiteral("Entry has been updated."));
}

bool frmBuildRoom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtDietRoomClassID && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickClass(txtDietRoomClassID->text());
            // Returning true consumes the key, so neither the box nor the dialog acts on it.
            return true;
        }
    }
    // Everything else goes to the base filter, which would otherwise miss events of the objects it
    // watches.
    return CodeTableEditor::eventFilter(watched, event);
}

void frmBuildRoom::closeEvent(QCloseEvent* event)
{
    // The window's own close box unloads without a question.
    event->accept();
    // Ends the dialog with Rejected directly, without passing the event to the base class.
    done(QDialog::Rejected);
}

} // namespace dietary::admin
