// Every window of the program opened offscreen on a 1366×768 screen, on the
// demo hospital, and read as a screen reader and a sighted user read it:
// every box, list, grid, picker and check box is announced by the text beside
// it (not by nothing, nor by the title of its group), a box that takes no
// typing says it is read-only, the tab order is the one the window promises,
// and no caption, label, button text or column heading is cut; a cut grid
// value reads whole in its tooltip.
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "app/frmDietary.h"
#include "admin/frmProgramSetting.h"
#include "admin/frmUserSearching.h"
#include "admin/frmUserSetting.h"
#include "app/frmAbout.h"
#include "app/frmStandBy.h"
#include "assessment/frmCashWalkInPatient.h"
#include "diet/frmProcessDoctorsMeal.h"
#include "diet/frmProcessRequest.h"
#include "lookups/frmEmployeesList.h"
#include "patients/frmListNewAdmitted.h"
#include "suite/ui/Dialogs.h"
#include "lookups/clsDietSearcher.h"
#include "lookups/frmSearch.h"
#include "patients/frmList.h"
#include "suite/db/Connection.h"
#include "suite/components/CodePickList.h"
#include "suite/components/LoginDialog.h"
#include "suite/ui/Captions.h"
#include "support/OpenForPatient.h"
#include "support/ScriptedDialogs.h"
#include "support/SignIn.h"
#include "support/StartupComponents.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using suite::db::Connection;
using testing_support::TestDatabase;

// SetUp pins the program's clock to this day and asks for the demo hospital of the same day, so
// ages, stays and open requests come out alike whenever the test runs.
const QDate kToday(2026, 12, 17);
// The size a window must fit into. The test stops at once if the offscreen screen differs, because
// the measured widths depend on it.
const QSize kScreen(1366, 768);

QString describe(const QWidget* w)
{
    // The result is also the key of the walk: faults and spoken names are filed under it, and a
    // window whose name was met before is not walked again. Two unnamed windows of one class
    // therefore count as one.
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    return name;
}

// A combo box speaks its current value as its name on some platforms and
// gets its label through the "labelled by" relation instead.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return {};
    // A name set on the combo itself wins over the label relation. With neither, the result is
    // empty, which walkPage reports as a missing name rather than accepting the current value as
    // one.
    if (qobject_cast<QComboBox*>(w)) {
        if (!w->accessibleName().trimmed().isEmpty())
            return w->accessibleName().trimmed();
        for (const auto& [label, relation] : iface->relations(QAccessible::Label))
            if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
                return label->text(QAccessible::Name).trimmed();
        return {};
    }
    return iface->text(QAccessible::Name).trimmed();
}

QString groupTitle(const QWidget* w)
{
    // The nearest enclosing group box decides, even if its title is empty. Access keys and outer
    // blanks are dropped so that the title can be compared with the spoken name directly.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* group = qobject_cast<const QGroupBox*>(p))
            return suite::ui::withoutAccessKeys(group->title()).trimmed();
    return {};
}

// The boxes a user types into, picks from or ticks; a line edit that is part
// of a combo box, spin box or grid editor is announced through its owner.
bool isEntryBox(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // The whole chain of parents is searched, because a cell editor is a child of the grid's
        // viewport and not of the grid itself.
        for (QWidget* p = line->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
                return false;
        return true;
    }
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w)
        || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        return true;
    // Headers are no entry boxes, and the drop-down list of a combo box belongs to its combo. That
    // list sits in a popup container, so the combo is looked for two parents up; the class name
    // catches Qt's private list class as well.
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
        return !qobject_cast<QHeaderView*>(view) && !qobject_cast<QComboBox*>(view->parentWidget() ? view->parentWidget()->parentWidget() : nullptr)
               && !view->inherits("QComboBoxListView");
    // A button with words on it announces itself. One with no text, or with just "...", tells a
    // listener nothing, so it must get a name from elsewhere like a text box does.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return suite::ui::withoutAccessKeys(button->text()).trimmed().isEmpty() || button->text() == QLatin1String("...");
    return false;
}

// Width the text of a button needs, and the width its style shows it in.
bool buttonTextCut(QAbstractButton* button, QString& why)
{
    const QString text = suite::ui::withoutAccessKeys(button->text());
    if (text.trimmed().isEmpty() || button->width() <= 0)
        return false;
    const QFontMetrics fm = button->fontMetrics();
    // A caption of several lines needs the width of its widest line, not the sum of them.
    int needed = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        needed = qMax(needed, fm.horizontalAdvance(line.trimmed()));
    QStyleOptionButton option;
    option.initFrom(button);
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // An icon takes width from the text only when it stands beside it.
    if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() != Qt::ToolButtonTextBesideIcon)
        iconWidth = 0; // text under the icon, or the text alone
    if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    int shown = 0;
    // A tool button is measured from its own contents rectangle less 6 pixels; the other kinds ask
    // the style for the area it reserves for the contents.
    if (qobject_cast<QToolButton*>(button))
        shown = button->contentsRect().width() - 6;
    else
        shown = button->style()->subElementRect(contents, &option, button).width();
    // The text of a check box or radio button can't use the width of the indicator and the gap
    // after it. With a button 100 pixels wide, an indicator of 13 and a gap of 6, at most 87
    // pixels count as shown.
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        shown = qMin(shown, button->width() - button->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, button)
                                    - button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button));
    if (needed + iconWidth <= shown)
        return false;
    why = QStringLiteral("\"%1\" needs %2 px, shows %3").arg(text).arg(needed + iconWidth).arg(shown);
    return true;
}

// Reduces the text to what is visible, then judges a wrapping label by its height and any other by
// its widest line and its number of lines. `why` is filled only when the result is true.
bool labelTextCut(QLabel* label, QString& why)
{
    if (label->text().trimmed().isEmpty() || label->width() <= 0)
        return false;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    QString plain = label->text();
    const bool rich = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(plain));
    if (rich) {
        // Markup takes no room on the screen, so a rich text is measured by the words left once
        // its tags are gone.
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setHtml(plain);
        plain = doc.toPlainText();
    }
    // Without a buddy the "&" is drawn as a character, so it stays in the text and counts towards
    // the width.
    plain = label->buddy() ? suite::ui::withoutAccessKeys(plain) : plain;
    const QFontMetrics fm = label->fontMetrics();
    // Wrapping trades width for height, so the question here is whether the lines at the present
    // width fit the label from top to bottom.
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed <= label->height())
            return false;
        why = QStringLiteral("\"%1\" wraps to %2 px, shows %3").arg(plain).arg(needed).arg(label->height());
        return true;
    }
    int needed = 0;
    const QStringList lines = plain.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        needed = qMax(needed, fm.horizontalAdvance(line.trimmed())); // blanks around show nothing
    if (needed > room.width() - label->indent()) {
        why = QStringLiteral("\"%1\" needs %2 px, shows %3").arg(plain).arg(needed).arg(room.width());
        return true;
    }
    const int height = fm.height() * int(lines.size()) - fm.leading();
    // Two pixels too many are tolerated. With no leading, three lines of 15 pixels need 45: a room
    // of 43 passes and one of 42 is a fault.
    if (height > room.height() + 2) {
        why = QStringLiteral("\"%1\" needs %2 px high, shows %3").arg(plain).arg(height).arg(room.height());
        return true;
    }
    return false;
}

bool groupTitleCut(QGroupBox* group, QString& why)
{
    const QString title = suite::ui::withoutAccessKeys(group->title());
    if (title.trimmed().isEmpty())
        return false;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const int needed = group->fontMetrics().horizontalAdvance(title);
    // Sixteen pixels are set aside for the frame beside the title, so a group 200 pixels wide
    // shows a title of up to 184.
    const int shown = group->width() - 16;
    if (needed <= shown)
        return false;
    why = QStringLiteral("\"%1\" needs %2 px, shows %3").arg(title).arg(needed).arg(shown);
    return true;
}

// The tooltip a view shows over one cell.
QString tooltipAt(QAbstractItemView* view, const QModelIndex& index)
{
    QToolTip::hideText();
    // Item views answer tooltip requests on their viewport, so the event goes there with a
    // position in viewport coordinates. It is delivered before sendEvent returns, so the tooltip
    // can be read at once without hovering or waiting.
    const QPoint at = view->visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Gathers what is wrong in the windows instead of failing at the first fault, so one run reports
// them all. walk() takes a window through its states and walkPage() checks the controls visible in
// each; the test asserts on the collected faults at the end.
struct Walk {
    QMap<QString, QStringList> faults; // per window
    QMap<QString, QString> spokenNames; // "window/control" -> its name, without a closing colon
    QSet<QString> walked;
    QStringList tabOrderFaults;

    // The entry of a window comes into being with its first fault, so the size of the map is the
    // number of windows with faults, not of windows walked.
    void fault(const QString& window, const QString& what) { faults[window] << what; }

    // Reads the window as it opens, then the tab pages behind the front one, then its boxes once
    // more after Edit. The order matters: Edit may change or close the window, so it comes last.
    void walk(QWidget* window)
    {
        const QString name = describe(window);
        if (walked.contains(name))
            return;
        // Marked before anything is clicked. A click on Edit can open a modal form, which comes
        // back into this method through WalkingDialogs, and a window already under way must not
        // start again.
        walked.insert(name);
        if (!window->isVisible())
            window->show();
        // Showing a window leaves layout requests in the queue. Without handling them first, the
        // controls would be measured at sizes no user sees.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The height includes the window's frame, and so its title bar; the width is that of the
        // window without it.
        if (window->width() > kScreen.width() || window->frameGeometry().height() > kScreen.height())
            fault(name, QStringLiteral("window %1×%2 does not fit %3×%4")
                            .arg(window->width()).arg(window->height()).arg(kScreen.width()).arg(kScreen.height()));
        walkPage(window, name);
        // To look at the windows as a user sees them: DIETARY_WALK_SHOTS=folder.
        if (const QString shots = qEnvironmentVariable("DIETARY_WALK_SHOTS"); !shots.isEmpty())
            window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
        // Pages of a tab widget that are not in front.
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            // Tab widgets that can't be seen at the moment, such as one on a page behind, are not
            // turned.
            if (!tabs->isVisibleTo(window))
                continue;
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                // The page in front was read with the window itself, and a user can't reach a
                // disabled one.
                if (i == current || !tabs->isTabEnabled(i))
                    continue;
                // walkPage skips controls that are not visible, so a page has to be in front
                // before it can be read.
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                walkPage(tabs->widget(i), name);
            }
            // Puts the first page shown back, so the search for an Edit button sees the window as
            // it opened.
            tabs->setCurrentIndex(current);
        }
        // A window that opens for viewing is read again after its Edit:
        // what is white must take typing now.
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            // The whole caption must be "Edit" in any case of letters, once access keys and blanks
            // are gone: "&Edit" matches, "Edit Diet" does not.
            if (suite::ui::withoutAccessKeys(button->text()).trimmed().compare(QLatin1String("Edit"), Qt::CaseInsensitive) != 0
                || !button->isEnabled() || !button->isVisibleTo(window))
                continue;
            // The click runs the program's own code, which may close or delete the window; the
            // guard turns null if it is deleted.
            const QPointer<QWidget> guard(window);
            button->click();
            QCoreApplication::processEvents();
            if (!guard || !window->isVisible())
                break;
            // Only the check that depends on editing is repeated. Its faults are filed under the
            // name with " (Edit)" added, so the report tells the two states apart.
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->isVisibleTo(window) && isEntryBox(w))
                    checkReadOnly(w, name + QStringLiteral(" (Edit)"));
            // One usable Edit button is enough; the list of buttons may be out of date after the
            // click.
            break;
        }
    }

    void walkPage(QWidget* page, const QString& name)
    {
        // `page` may be a window or one page of a tab widget, but visibility and positions are
        // always taken relative to the whole window.
        QWidget* window = page->window();
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
                continue;
            const QString what = describe(w);
            if (isEntryBox(w)) {
                const QString spoken = accessibleName(w);
                const QString title = groupTitle(w);
                QString bare = spoken;
                // Labels often end in a colon, with or without a blank before it. Both "Code:" and
                // "Code :" become "Code", the form the expected names of the test use.
                while (bare.endsWith(QLatin1Char(':')))
                    bare = bare.chopped(1).trimmed();
                spokenNames.insert(name + QLatin1Char('/') + what, bare);
                // Sharing the group's title is a fault only if the box has no accessible name of
                // its own; a name given on purpose may be the same as the title.
                if (spoken.isEmpty())
                    fault(name, QStringLiteral("%1 has no accessible name").arg(what));
                else if (!title.isEmpty() && spoken == title && w->accessibleName().isEmpty())
                    fault(name, QStringLiteral("%1 is announced by its group's title \"%2\"").arg(what, title));
                checkReadOnly(w, name);
            }
            // Shared by the three text checks below. Each writes it just before returning true, so
            // a fault never carries the words of an earlier check.
            QString why;
            // A label that holds a picture has no text to cut.
            if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull() && labelTextCut(label, why))
                fault(name, QStringLiteral("label %1 is cut: %2").arg(what, why));
            // "&X" marks an access key only on a label with a buddy; without
            // one the user reads the "&".
            static const QRegularExpression accessKey(QStringLiteral("(^|[^&])&[A-Za-z0-9]"));
            // The pattern wants a single "&" right before a letter or digit. "&Name" matches;
            // "Salt & Pepper" does not, nor does "A&&B", where the doubled mark stands for one
            // printed "&".
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->buddy() && label->textFormat() != Qt::RichText
                && !Qt::mightBeRichText(label->text()) && accessKey.match(label->text()).hasMatch())
                fault(name, QStringLiteral("label %1 shows its access-key mark: \"%2\"").arg(what, label->text()));
            if (auto* button = qobject_cast<QAbstractButton*>(w); button && buttonTextCut(button, why))
                fault(name, QStringLiteral("button %1 is cut: %2").arg(what, why));
            if (auto* group = qobject_cast<QGroupBox*>(w); group && groupTitleCut(group, why))
                fault(name, QStringLiteral("group %1's title is cut: %2").arg(what, why));
            if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QHeaderView*>(w))
                checkView(view, name);
            // In an editable box a user can move the cursor along to read the rest, so a long
            // value is checked in read-only boxes alone.
            if (auto* line = qobject_cast<QLineEdit*>(w); line && line->isReadOnly() && isEntryBox(w))
                checkBoxValue(line, name);
        }
        checkTabOrder(page, name);
    }

    // Where a window promises an order of its controls, Tab follows it;
    // elsewhere Tab never goes back up a column or back left along a line,
    // against the reading order.
    void checkTabOrder(QWidget* page, const QString& name)
    {
        // Keyed by window name, with object names in the order Tab must visit them. A window
        // without an entry gets an empty list, so the first loop below does nothing for it.
        static const QMap<QString, QStringList> promised{
            {QStringLiteral("frmProcessRequest"), {QStringLiteral("cmdCancel"), QStringLiteral("cmdRevoke"), QStringLiteral("cmdAccept")}},
        };
        const QStringList order = promised.value(name);
        QWidget* window = page->window();
        // A control counts as a stop when Tab may focus it and it is both visible and enabled; the
        // focus chain itself also holds labels, frames and hidden controls.
        const auto tabStop = [window](QWidget* w) {
            return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled();
        };
        for (int i = 0; i + 1 < order.size(); ++i) {
            auto* from = page->findChild<QWidget*>(order[i]);
            // The control may be on another page of the window, so its absence here is no fault.
            if (!from)
                continue;
            QWidget* next = from->nextInFocusChain();
            // The chain is a ring. If no other control can take the focus, the search comes back
            // to `from` and ends there instead of running on for ever.
            while (next != from && !tabStop(next))
                next = next->nextInFocusChain();
            if (next->objectName() != order[i + 1])
                fault(name, QStringLiteral("Tab from %1 goes to %2, not %3").arg(order[i], describe(next), order[i + 1]));
        }
        QList<QWidget*> chain;
        QWidget* first = nullptr;
        // Goes once round the ring, ending at the window or at the first control met, whichever
        // comes first.
        for (QWidget* w = window->nextInFocusChain(); w && w != window && w != first; w = w->nextInFocusChain()) {
            if (!first)
                first = w;
            // Stops outside the page are left out, so for a tab page the order is judged among its
            // own controls.
            if (tabStop(w) && page->isAncestorOf(w))
                chain << w;
        }
        for (int i = 0; i + 1 < chain.size(); ++i) {
            // The controls may have different parents, so their corners are brought into window
            // coordinates before they are compared.
            const QRect from(chain[i]->mapTo(window, QPoint()), chain[i]->size());
            const QRect to(chain[i + 1]->mapTo(window, QPoint()), chain[i + 1]->size());
            // A promised step is exempt from the reading order below. In frmProcessRequest,
            // cmdCancel to cmdRevoke goes from index 0 to 1 and may lead up or left; cmdCancel to
            // cmdAccept goes from 0 to 2 and gets no exemption.
            const bool promisedStep = order.indexOf(chain[i]->objectName()) >= 0
                                      && order.indexOf(chain[i + 1]->objectName()) == order.indexOf(chain[i]->objectName()) + 1;
            // Going up is a fault only within a column, that is when the two controls overlap from
            // side to side. Moving from the foot of one column to the top of the next one is
            // normal reading order and passes.
            if (to.bottom() < from.top() && to.left() < from.right() && from.left() < to.right() && !promisedStep)
                fault(name, QStringLiteral("Tab goes back up from %1 to %2").arg(describe(chain[i]), describe(chain[i + 1])));
            // Controls on a line seldom share the same top edge, so the next one counts as on this
            // line when its middle lies between the top and bottom of the one before.
            const bool sameLine = to.center().y() >= from.top() && to.center().y() <= from.bottom();
            if (sameLine && to.right() <= from.left() && !promisedStep)
                fault(name, QStringLiteral("Tab goes back left from %1 to %2").arg(describe(chain[i]), describe(chain[i + 1])));
        }
    }

    // A box that ignores typing must say so: a screen reader user otherwise
    // types into it in vain.
    void checkReadOnly(QWidget* w, const QString& name)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        // A box already announced as read-only keeps its word, and a disabled one takes no focus,
        // so neither needs the typing test.
        if (!iface || iface->state().readOnly || !w->isEnabled())
            return;
        auto* line = qobject_cast<QLineEdit*>(w);
        auto* plain = qobject_cast<QPlainTextEdit*>(w);
        auto* rich = qobject_cast<QTextEdit*>(w);
        // Typing is tried in text boxes alone; combo boxes, spin boxes, lists and buttons leave
        // here.
        if (!line && !plain && !rich)
            return;
        const auto text = [&] { return line ? line->text() : plain ? plain->toPlainText() : rich->toPlainText(); };
        const QString before = text();
        const QPointer<QWidget> guard(w);
        // Selecting everything makes the typed character replace the value. Otherwise a box filled
        // to its maximum length would refuse it and look as if it ignored typing.
        w->setFocus();
        if (line)
            line->selectAll();
        else if (plain)
            plain->selectAll();
        else
            rich->selectAll();
        QTest::keyClicks(w, QStringLiteral("7"));
        // Typing runs the program's handlers, and one of them may delete the box.
        if (!guard)
            return;
        // A box holding "12" reads "7" afterwards if it takes typing. One that held "7" already
        // looks the same either way, so nothing is concluded from it. A box may also refuse digits
        // yet take letters, so it is a fault only if "A" changes nothing either.
        if (text() == before && before != QLatin1String("7")) {
            QTest::keyClicks(w, QStringLiteral("A"));
            if (guard && text() == before)
                fault(name, QStringLiteral("%1 ignores typing but is announced as editable").arg(describe(w)));
        }
        if (!guard)
            return;
        // Puts the old value back without the box's signals, so the window does not take the
        // restoring for another edit by the user.
        const QSignalBlocker quiet(w);
        if (line)
            line->setText(before);
        else if (plain)
            plain->setPlainText(before);
        else
            rich->setPlainText(before);
    }

    // A read-only box too short for its value shows the value whole in a tooltip.
    void checkBoxValue(QLineEdit* box, const QString& name)
    {
        // Eight pixels of the contents width are left for the space inside the box: at a width of
        // 108, a value of up to 100 pixels passes without a tooltip.
        if (box->fontMetrics().horizontalAdvance(box->text()) <= box->contentsRect().width() - 8)
            return;
        QToolTip::hideText();
        const QPoint at = box->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, box->mapToGlobal(at));
        QCoreApplication::sendEvent(box, &help);
        // A tooltip set on the box is taken first. Failing that, the one on show after the event
        // counts, since a handler may put it up only when asked.
        const QString tip = box->toolTip().isEmpty() ? (QToolTip::isVisible() ? QToolTip::text() : QString()) : box->toolTip();
        if (!tip.contains(box->text()))
            fault(name, QStringLiteral("%1 shows \"%2\" cut with no tooltip").arg(describe(box), box->text()));
    }

    void checkView(QAbstractItemView* view, const QString& name)
    {
        // Stays null for a plain list, which has no headings; the check of the cells below then
        // runs alone.
        QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(view))
            header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<QTreeView*>(view))
            header = tree->header();
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        if (header && header->isVisibleTo(view->window())) {
            const int margin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            // A heading over a selected cell is drawn bold where the header highlights.
            QFont headingFont = header->font();
            headingFont.setBold(headingFont.bold() || header->highlightSections());
            for (int col = 0; col < model->columnCount(); ++col) {
                // A hidden column, or one of no width, is not there to be read.
                if (header->isSectionHidden(col) || header->sectionSize(col) <= 0)
                    continue;
                // As drawn: blanks around a centred heading push its words out too.
                const QString heading = model->headerData(col, Qt::Horizontal).toString();
                // The style keeps a margin at both ends of a heading. With a header margin of 4, a
                // heading of 70 pixels needs 78, and a column of 76 is a fault.
                const int needed = QFontMetrics(headingFont).horizontalAdvance(heading) + margin;
                if (!heading.trimmed().isEmpty() && needed > header->sectionSize(col))
                    fault(name, QStringLiteral("%1 heading \"%2\" needs %3 px, shows %4")
                                    .arg(describe(view), heading).arg(needed).arg(header->sectionSize(col)));
            }
        }
        // Values cut in their cells must read whole in a tooltip.
        const int rows = qMin(model->rowCount(), 40);
        // Qt's styles keep the focus frame margin plus one pixel free on each side of a cell's
        // text: a margin of 2 takes 6 pixels from the cell in all.
        const int textMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        // Three faults per view are enough to show the trouble; a single narrow column would
        // otherwise fill the report with a line for each row.
        int reported = 0;
        for (int row = 0; row < rows && reported < 3; ++row)
            for (int col = 0; col < model->columnCount() && reported < 3; ++col) {
                const QModelIndex index = model->index(row, col);
                const QString value = index.data(Qt::DisplayRole).toString();
                const QRect cell = view->visualRect(index);
                if (value.isEmpty() || cell.width() <= 0 || (header && header->isSectionHidden(col)))
                    continue;
                QFont font = view->font();
                // A cell may bring its own font, such as a bold one, which needs more width than
                // the view's.
                if (const QVariant own = index.data(Qt::FontRole); own.isValid())
                    font = own.value<QFont>();
                int iconWidth = index.data(Qt::DecorationRole).isValid() ? view->iconSize().width() + 4 : 0;
                // A check box in the cell is reckoned at 20 pixels, added to the icon if there is
                // one.
                if (!index.data(Qt::CheckStateRole).isNull())
                    iconWidth += 20;
                const int needed = QFontMetrics(font).horizontalAdvance(value) + textMargin + iconWidth;
                if (needed <= cell.width())
                    continue;
                // The tooltip is asked for only where the value is cut. It may say more than the
                // value, but must contain it whole.
                const QString tip = tooltipAt(view, index);
                if (!tip.contains(value)) {
                    fault(name, QStringLiteral("%1 cell (%2, %3) \"%4\" is cut with no tooltip")
                                    .arg(describe(view)).arg(row).arg(col).arg(value));
                    ++reported;
                }
            }
    }
};

// Shows every modal form to the walk, then closes it as Cancel would, so
// each form that opens another (a prompt, a pick list) is walked too.
class WalkingDialogs : public testing_support::ScriptedDialogs {
public:
    // Not owned. SetUp points it at the fixture's walk before a form can open, and execModal uses
    // it without a null check.
    Walk* walk = nullptr;
    // Replaces the scripted handlers of the base class, so `modalHandlers` has no effect here;
    // message boxes and text prompts are still answered by the base class. Walking a form can
    // press its Edit button, so this method may be entered again before it returns.
    int execModal(QDialog* dialog) override
    {
        modalNames << dialog->objectName();
        walk->walk(dialog);
        dialog->hide();
        // The caller takes its cancel path, so a form is read without its choice being acted on.
        return QDialog::Rejected;
    }
};


// Sets up the program as it stands after a sign-in, on a demo database of its own, and sends every
// window the test opens to one shared walk.
class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is pinned before the database is made and the employee signs in, so nothing in
        // the setup sees the real date.
        dietary::Session::pinClock(QDateTime(kToday, QTime(10, 0)));
        db = TestDatabase::withDemo(suite::db::Backend::SQLite, kToday);
        ASSERT_TRUE(testing_support::signInDemo(*db, QStringLiteral("DIET01")));
        // The suite's components, as the program creates them at start-up.
        testing_support::createEveryStartupComponent(db->connectionPtr());
        dialogs = std::make_unique<WalkingDialogs>();
        // A form opened out of its usual course may put up an error box. That does not fail this
        // test; the base class still records the message.
        dialogs->allowErrorBoxes = true;
        dialogs->walk = &walk;
        // As start-up does.
        suite::ui::nameControlsOfEveryWindow();
    }
    void TearDown() override
    {
        // Windows go first, while the session, the dialog seam and the database they may use on
        // closing still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                testing_support::disposeWindow(w);
        // A deferred deletion normally waits for an event loop, and none runs here, so it is
        // carried out by hand before the program state is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs.reset();
        // The session holds components on the database connection, so it is cleared before `db`
        // goes.
        dietary::resetProgramState();
        dietary::Session::unpinClock();
        db.reset();
    }

    // Walks what `open` shows: modal forms through the seam, the rest as
    // they stand once it returns.
    void walkWhatOpens(const std::function<void()>& open)
    {
        // Remembers what was on the screen so that only new windows are walked and disposed of;
        // those already open are left alone.
        QSet<QWidget*> shownBefore;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shownBefore.insert(w);
        // Modal forms are walked and hidden again inside this call, so the loop below meets only
        // windows left standing.
        open();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Menus and tooltips are top-level widgets to Qt too, but not windows to be read; the
            // tooltip's class is private, hence the test by name.
            if (!w->isVisible() || shownBefore.contains(w) || qobject_cast<QMenu*>(w) || w->inherits("QTipLabel"))
                continue;
            walk.walk(w);
            testing_support::disposeWindow(w);
        }
        // Deletes the closed windows now, so they can't turn up in the walk of the next form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<WalkingDialogs> dialogs;
    // Lives for the whole test, so a window reached by several ways is read once.
    Walk walk;
};

TEST_F(EveryWindow, AnnouncesEveryBoxByItsLabelAndShowsEveryTextWholeAt1366x768)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), kScreen)
        << "the walk runs on an offscreen screen of 1366×768 (tests/windows/screen-1366x768.json)";
    // Takes the lowest IDNum without discharge or billing date. A null OkeyPH or OkeyDiet counts
    // as 1 and passes; a 0 in either one rules the patient out.
    const auto admission = db->connection().query(
        QStringLiteral("SELECT p.IDNum, p.HospNum FROM PATIENT_DATA..tbPatient p "
                       "JOIN PATIENT_DATA..tbpatient2 d ON d.IDNum = p.IDNum "
                       "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND COALESCE(p.OkeyPH, ?) <> ? "
                       "AND COALESCE(d.OkeyDiet, ?) <> ? ORDER BY p.IDNum LIMIT 1"),
        {1, 0, 1, 0});
    // The forms below are opened for this patient, so without one the test stops here.
    ASSERT_EQ(admission.rows().size(), 1);
    const QString idNum = admission.valueAt(0, 0).toString();
    const QString hospNum = admission.valueAt(0, 1).toString();

    // The main window with the patient list, as a user first sees it.
    {
        frmDietary main;
        // As the program starts it: the whole screen.
        main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        main.showMaximized();
        main.ShowPatientList();
        QCoreApplication::processEvents();
        walk.walk(&main);
        // The assistant's balloon, as it announces a discharge notice, covers
        // no heading of the lists.
        main.remindDischargeNotices();
        QCoreApplication::processEvents();
        for (QWidget* balloon : main.findChildren<QWidget*>(QStringLiteral("SpeechBalloon"))) {
            if (!balloon->isVisible())
                continue;
            // The balloon and the headers have different parents, so both rectangles are compared
            // in screen coordinates.
            const QRect covered(balloon->mapToGlobal(QPoint(0, 0)), balloon->size());
            for (QHeaderView* header : main.findChildren<QHeaderView*>())
                if (header->isVisible() && covered.intersects(QRect(header->mapToGlobal(QPoint(0, 0)), header->size())))
                    walk.fault(QStringLiteral("frmDietary"), QStringLiteral("the assistant's balloon covers the headings of %1")
                                                                 .arg(describe(header->parentWidget())));
        }
        main.close();
    }

    QStringList forms = dietary::registeredForms();
    // Sorted, so the forms open in the same order on each run and a fault that depends on an
    // earlier form can be repeated.
    forms.sort();
    for (const QString& form : forms) {
        // Set again for each form, since the one before may have left another patient in the
        // session.
        dietary::session().strCurrentIdNum = idNum;
        walkWhatOpens([&] { testing_support::showFormForPatient(form, {idNum, hospNum}); });
    }
    // Windows that only other windows open.
    walkWhatOpens([&] {
        // Takes the first request whose Status is null or empty. If there is none, nothing opens
        // and this window is missing from the printed list.
        const auto request = db->connection().query(
            QStringLiteral("SELECT EntryID, HospNum, IdNum FROM STATION..tbDietCommunication "
                           "WHERE COALESCE(Status, '') = '' ORDER BY EntryID LIMIT 1"));
        if (!request.rows().isEmpty())
            frmProcessRequest::ProcessRequest(request.valueAt(0, 0).toString(), request.valueAt(0, 1).toString(),
                                              request.valueAt(0, 2).toString(), nullptr);
    });
    walkWhatOpens([&] {
        const auto meal = db->connection().query(
            QStringLiteral("SELECT IDNum, SequenceNum FROM STATION..tbDoctorMeal WHERE COALESCE(Status, '') = '' "
                           "ORDER BY IDNum LIMIT 1"));
        if (!meal.rows().isEmpty())
            suite::ui::execModal(new frmProcessDoctorsMeal(meal.valueAt(0, 0).toString(), qint16(meal.valueAt(0, 1).toInt())));
    });
    // For windows created here on the heap: disposeWindow closes them, and the attribute turns
    // that close into their deletion.
    const auto walkOwn = [&](QWidget* window) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        walkWhatOpens([window] { window->show(); });
    };
    // The search window is given a pointer to the settings window, so the settings window is
    // created first and walked last; the other way round the search would hold a deleted one.
    auto* userSettings = new dietary::admin::frmUserSetting;
    walkOwn(new dietary::admin::frmUserSearching(userSettings));
    walkOwn(userSettings);
    walkOwn(new dietary::admin::frmProgramSetting);
    walkOwn(new frmCashWalkInPatient(hospNum));
    walkOwn(new frmEmployeesList);
    walkOwn(new frmListNewAdmitted);
    walkOwn(new frmAbout);
    // The dialog takes the signed-in user by reference, so this needs the sign-in made in SetUp.
    walkOwn(new HALVEX_User::LoginDialog(*dietary::session().objCurrentUser));
    // The pick list gets its rows from a function. This one ignores the search text and returns a
    // single row, so there is a value to measure without a query.
    walkOwn(new suite::components::CodePickList(
        QStringLiteral("frmDosagePick"), QStringLiteral("Dosage"), {QStringLiteral("Code"), QStringLiteral("Dosage")},
        [](const QString&) { return QVector<QStringList>{{QStringLiteral("TID"), QStringLiteral("THREE TIMES A DAY")}}; },
        QString()));
    walkOwn(new frmStandBy);
    // One shared instance, so it is shown directly and not given the delete-on-close attribute
    // that walkOwn sets.
    walkWhatOpens([] { frmSearch::instance().show(); });

    // The words beside a box, not its group's title: the boxes of the diet
    // update and its patient, a picker, the charge window, the main window.
    const QList<std::pair<const char*, const char*>> expectedNames{
        {"frmUpdate/txtNewDietID", "Code"},
        {"frmUpdate/cmdDietSearch", "Search Code"},
        {"frmUpdate/txtNewRemark", "Remarks"},
        {"frmUpdate/txtPatient", "Patient Name"},
        {"frmUpdate/txtAdmNum", "Admission No"},
        {"frmCharging/cmbSex", "Sex"},
        {"frmCharging/txtReligion", "Religion"},
        {"frmDietary/txtSearch_0", "Enter Lastname"},
        {"frmDietary/ListView1", "List of Patients"},
        {"frmHistory/flexHistory", "Diet History"},
    };
    // A control the walk never met gives an empty name, so this also fails when a window did not
    // open or a control was renamed.
    for (const auto& [control, name] : expectedNames)
        EXPECT_EQ(walk.spokenNames.value(QString::fromLatin1(control)), QString::fromLatin1(name)) << control;

    QStringList report;
    int count = 0;
    for (auto it = walk.faults.cbegin(); it != walk.faults.cend(); ++it) {
        report << it.key() + QLatin1Char(':');
        for (const QString& f : it.value())
            report << QStringLiteral("    ") + f;
        // Counts single faults, while the size of the map counts the windows that have them; the
        // message below gives both.
        count += int(it.value().size());
    }
    QStringList walked(walk.walked.begin(), walk.walked.end());
    walked.sort();
    // Printed on success as well, so a window that silently stopped opening can be noticed in the
    // output.
    std::printf("[ windows  ] %d windows walked: %s\n", int(walk.walked.size()), qPrintable(walked.join(QLatin1Char(' '))));
    // No faults would mean little if hardly a window had opened, so at least 41 different ones
    // must have been walked.
    EXPECT_GT(walk.walked.size(), 40);
    // A single check for all faults, with the report grouped by window as its message.
    EXPECT_EQ(count, 0) << count << " faults in " << walk.faults.size() << " windows:\n"
                        << report.join(QLatin1Char('\n')).toStdString();
}

} // namespace
