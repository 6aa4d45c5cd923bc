#include "suite/ui/BoxLabels.h"
#include "suite/ui/Captions.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolTip>

#include <algorithm>

namespace suite::ui {

namespace {

// Furthest a label may stand to the left of the box it names.
constexpr int kLeftReach = 320;
// Furthest a heading may stand above the list or grid it names.
constexpr int kHeadingReach = 40;

// The words of a label, or of a check box's caption ("Shift Diet to [box]").
QString labelWords(const QWidget* caption)
{
    auto* label = qobject_cast<const QLabel*>(caption);
    if (!label)
        return withoutAccessKeys(static_cast<const QAbstractButton*>(caption)->text()).simplified();
    QString text = label->text();
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // Only a buddy's label reads "&X" as an access key.
    text = (label->buddy() ? withoutAccessKeys(text) : text).simplified();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

bool isCaptionless(const QAbstractButton* button)
{
    const QString text = button->text().trimmed();
    return text.isEmpty() || text == QLatin1String("...");
}

// A box a user types into or picks from; a line edit inside a combo box,
// spin box or grid editor belongs to its owner.
bool isBox(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w)) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
                return false;
        return true;
    }
    return qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w)
           || qobject_cast<QPlainTextEdit*>(w);
}

bool isListOrGrid(QWidget* w)
{
    auto* view = qobject_cast<QAbstractItemView*>(w);
    return view && !qobject_cast<QHeaderView*>(w) && !w->inherits("QComboBoxListView")
           && !qobject_cast<QComboBox*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
}

bool hasName(const QWidget* w)
{
    const QString name = w->accessibleName().trimmed();
    return !name.isEmpty() && name != QLatin1String("...");
}

struct Placed {
    QWidget* widget;
    QRect rect; // in the root's coordinates
};

QString groupTitleOf(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* group = qobject_cast<const QGroupBox*>(p)) {
            QString title = group->title();
            title.remove(QLatin1Char('&'));
            return title.trimmed();
        }
    return {};
}

// A group holding one box and no label of its own is that box's caption
// ("Religion", "Total Amount").
bool isOnlyBoxOfItsGroup(QWidget* box)
{
    auto* group = qobject_cast<QGroupBox*>(box->parentWidget());
    if (!group || group->title().trimmed().isEmpty() || !group->findChildren<QLabel*>().isEmpty())
        return false;
    int boxes = 0;
    for (QWidget* w : group->findChildren<QWidget*>())
        if (isBox(w) || isListOrGrid(w))
            ++boxes;
    return boxes == 1;
}

bool sameLine(const QRect& a, const QRect& b)
{
    const int centre = a.center().y();
    return (centre >= b.top() - 4 && centre <= b.bottom() + 4) || (b.center().y() >= a.top() && b.center().y() <= a.bottom());
}

bool overlapsAcross(const QRect& a, const QRect& b) { return a.left() <= b.right() && b.left() <= a.right(); }

// The label standing nearest to the left of `box` on its line, if any.
const Placed* labelLeftOf(const Placed& box, const QList<Placed>& labels)
{
    const Placed* best = nullptr;
    for (const Placed& label : labels) {
        if (label.widget->parentWidget() != box.widget->parentWidget() || !sameLine(label.rect, box.rect))
            continue;
        const int gap = box.rect.left() - label.rect.right();
        if (gap < -3 || gap > kLeftReach)
            continue;
        if (!best || label.rect.right() > best->rect.right())
            best = &label;
    }
    return best;
}

// The label standing nearest above `box`, across the same columns; a label
// that names the box on its own line is not a heading.
const Placed* labelAbove(const Placed& box, const QList<Placed>& labels, int reach, const QSet<QWidget*>& besideBoxes)
{
    const Placed* best = nullptr;
    for (const Placed& label : labels) {
        if (label.widget->parentWidget() != box.widget->parentWidget() || !overlapsAcross(label.rect, box.rect)
            || besideBoxes.contains(label.widget))
            continue;
        const int gap = box.rect.top() - label.rect.bottom();
        if (gap < -3 || gap > reach)
            continue;
        if (!best || label.rect.bottom() > best->rect.bottom())
            best = &label;
    }
    return best;
}

bool anyBoxBetween(const Placed& label, const Placed& box, const QList<Placed>& boxes)
{
    for (const Placed& other : boxes)
        if (other.widget != box.widget && other.widget->parentWidget() == box.widget->parentWidget()
            && sameLine(other.rect, box.rect) && other.rect.left() >= label.rect.right() - 3
            && other.rect.right() <= box.rect.left() + 3)
            return true;
    return false;
}

void nameAfter(QWidget* box, QWidget* caption, bool asBuddy)
{
    // A buddy turns "&X" into an access key; a label whose "&" shows as
    // itself ("Diet & Remarks") names its box instead.
    auto* label = qobject_cast<QLabel*>(caption);
    if (label && asBuddy && !label->buddy() && suite::ui::caption(label->text()) == label->text())
        label->setBuddy(box);
    else
        box->setAccessibleName(labelWords(caption));
}

class CutValueTips : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // A read-only box shows a long value's start only.
            const int shown = box->contentsRect().width() - 8;
            if (!box->toolTip().isEmpty() || box->fontMetrics().horizontalAdvance(box->text()) <= shown)
                return false;
            QToolTip::showText(help->globalPos(), box->text(), box);
            return true;
        }
        auto* viewport = qobject_cast<QWidget*>(watched);
        auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
        if (!view)
            return false;
        const QModelIndex index = view->indexAt(help->pos());
        if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QString value = index.data(Qt::DisplayRole).toString();
        const QRect cell = view->visualRect(index);
        QFont font = view->font();
        if (const QVariant own = index.data(Qt::FontRole); own.isValid())
            font = own.value<QFont>();
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        int decoration = index.data(Qt::DecorationRole).isValid() ? view->iconSize().width() + 4 : 0;
        if (!index.data(Qt::CheckStateRole).isNull())
            decoration += 20;
        if (value.isEmpty() || QFontMetrics(font).horizontalAdvance(value) + margin + decoration <= cell.width())
            return false;
        QToolTip::showText(help->globalPos(), value, viewport, cell);
        return true;
    }
};

QObject* cutValueTips()
{
    static CutValueTips* tips = nullptr;
    if (!tips)
        tips = new CutValueTips(qApp);
    return tips;
}

} // namespace

void showCutValuesInTooltips(QAbstractItemView* view) { view->viewport()->installEventFilter(cutValueTips()); }

void nameBoxesByTheirLabels(QWidget* root)
{
    if (!root)
        return;
    QList<Placed> labels, checkCaptions, boxes, views, buttons;
    QList<QWidget*> named; // boxes the form or an earlier show named
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->size().isEmpty())
            continue;
        const Placed placed{w, QRect(w->mapTo(root, QPoint(0, 0)), w->size())};
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->pixmap().isNull() && !labelWords(label).isEmpty())
                labels << placed;
        } else if (isBox(w)) {
            if (auto* line = qobject_cast<QLineEdit*>(w); line && line->isReadOnly()) {
                line->installEventFilter(cutValueTips());
                // A long value shows from its start, as it is read.
                if (!line->hasFocus())
                    line->setCursorPosition(0);
            }
            boxes << placed;
        } else if (isListOrGrid(w)) {
            showCutValuesInTooltips(static_cast<QAbstractItemView*>(w));
            views << placed;
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            if (!labelWords(w).isEmpty())
                checkCaptions << placed;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && isCaptionless(button)) {
            buttons << placed;
        }
    }
    // A box may stand beside a label or beside a check box that governs it;
    // a list's heading is a label.
    const QList<Placed> captions = labels + checkCaptions;
    for (const Placed& label : labels)
        if (QWidget* buddy = static_cast<QLabel*>(label.widget)->buddy())
            named << buddy;
    const auto unnamed = [&](QWidget* w) { return !hasName(w) && !named.contains(w); };

    // Left to right, so the box next to a label becomes its buddy and the
    // ones further along the line take its words.
    std::sort(boxes.begin(), boxes.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    QSet<QWidget*> besideBoxes; // captions standing to the left of a box
    for (const Placed& box : boxes)
        if (const Placed* left = labelLeftOf(box, captions))
            besideBoxes.insert(left->widget);
    for (const Placed& box : boxes) {
        if (!unnamed(box.widget))
            continue;
        if (const Placed* left = labelLeftOf(box, captions)) {
            const bool nextToIt = !anyBoxBetween(*left, box, boxes);
            const Placed* heading = nextToIt ? nullptr : labelAbove(box, labels, root->height(), besideBoxes);
            // A box further along a row under a column heading: "Remarks (Diet ID 3)".
            if (heading)
                box.widget->setAccessibleName(QStringLiteral("%1 (%2)").arg(labelWords(heading->widget), labelWords(left->widget)));
            else
                nameAfter(box.widget, left->widget, nextToIt);
        } else if (const Placed* above = labelAbove(box, captions, root->height(), besideBoxes))
            nameAfter(box.widget, above->widget, false);
        else if (isOnlyBoxOfItsGroup(box.widget))
            box.widget->setAccessibleName(groupTitleOf(box.widget));
        named << box.widget;
    }
    for (const Placed& view : views) {
        if (!unnamed(view.widget))
            continue;
        if (const Placed* above = labelAbove(view, labels, kHeadingReach, besideBoxes))
            view.widget->setAccessibleName(labelWords(above->widget));
        else if (const QString title = groupTitleOf(view.widget); !title.isEmpty())
            view.widget->setAccessibleName(title);
        else if (!root->windowTitle().isEmpty())
            view.widget->setAccessibleName(root->windowTitle());
    }
    // A picker is named after the box beside it: "Search Code".
    for (const Placed& button : buttons) {
        if (hasName(button.widget))
            continue;
        const Placed* nearest = nullptr;
        for (const Placed& box : boxes)
            if (box.widget->parentWidget() == button.widget->parentWidget() && sameLine(box.rect, button.rect)
                && box.rect.right() <= button.rect.left() + 3
                && (!nearest || box.rect.right() > nearest->rect.right()))
                nearest = &box;
        QString target;
        if (nearest) {
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(nearest->widget))
                target = iface->text(QAccessible::Name).trimmed();
        } else if (const Placed* left = labelLeftOf(button, captions)) {
            target = labelWords(left->widget);
        }
        while (target.endsWith(QLatin1Char(':')))
            target.chop(1);
        if (!target.isEmpty())
            button.widget->setAccessibleName(QStringLiteral("Search ") + target);
    }
}

} // namespace suite::ui
