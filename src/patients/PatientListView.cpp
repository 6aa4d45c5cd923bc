#include "patients/PatientListView.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <QKeyEvent>
#include <QMouseEvent>

PatientListView::PatientListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QString PatientListView::cutTextAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() && isCut(index) ? index.data(Qt::DisplayRole).toString() : QString();
}

bool PatientListView::isCut(const QModelIndex& index) const
{
    // The room the delegate leaves for the text: the column less its margins
    // and, in a cell with a picture, the picture.
    int room = columnWidth(index.column()) - 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    if (!index.data(Qt::DecorationRole).isNull())
        room -= (iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this))
                + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString()) > room;
}

bool PatientListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = cutTextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(indexAt(help->pos())));
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

void PatientListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // The row under the pointer becomes the selected and current row before
    // anything acts on "the selected patient".
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item) {
        setCurrentItem(item);
        item->setSelected(true);
    }
    event->accept();
    emit rightButtonDown(event->position().toPoint(), item != nullptr);
}

void PatientListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit picked();
}

void PatientListView::keyPressEvent(QKeyEvent* event)
{
    QTreeWidgetItem* before = currentItem();
    const bool wasSelected = before && before->isSelected();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem* after = currentItem();
    if (after && (after != before || (!wasSelected && after->isSelected())))
        emit picked();
}

void PatientListItem::setValue(int column, const QVariant& value, const QString& text)
{
    setText(column, text);
    setData(column, SortRole, value);
}

namespace {

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A value as a number when it is one or is text that reads wholly as one.
bool asNumber(const QVariant& v, double& out)
{
    if (isNumberType(v)) {
        out = v.toDouble();
        return true;
    }
    if (v.typeId() != QMetaType::QString)
        return false;
    bool ok = false;
    out = v.toString().trimmed().toDouble(&ok);
    return ok;
}

// A value as a date when it is one or is "MM/dd/yyyy" text (with a time).
bool asDateTime(const QVariant& v, QDateTime& out)
{
    if (v.typeId() == QMetaType::QDateTime) {
        out = v.toDateTime();
        return out.isValid();
    }
    if (v.typeId() == QMetaType::QDate) {
        out = v.toDate().startOfDay();
        return out.isValid();
    }
    if (v.typeId() != QMetaType::QString)
        return false;
    const QString s = v.toString().trimmed();
    if (s.size() < 10 || s.at(2) != QLatin1Char('/'))
        return false;
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        return false;
    QTime t(0, 0);
    if (s.size() > 10) {
        t = QTime::fromString(s.mid(11), QStringLiteral("h:mm:ss AP"));
        if (!t.isValid())
            t = QTime::fromString(s.mid(11), QStringLiteral("h:mmAP"));
        if (!t.isValid())
            t = QTime(0, 0);
    }
    out = QDateTime(d, t);
    return true;
}

bool isBlank(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Text in alphabetical order, case ignored, with runs of digits compared as
// numbers ("ROOM 2" before "ROOM 10").
int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            const QString na = a.mid(i, ei - i), nb = b.mid(j, ej - j);
            const int c = sign(na.toDouble() - nb.toDouble());
            if (c != 0)
                return c;
            i = ei;
            j = ej;
            continue;
        }
        const int c = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return sign(c);
        ++i;
        ++j;
    }
    return sign(double(a.size() - i) - double(b.size() - j));
}

} // namespace

int PatientListItem::compareValues(const QVariant& a, const QVariant& b)
{
    // Empty values come first.
    const bool blankA = isBlank(a), blankB = isBlank(b);
    if (blankA || blankB)
        return blankA == blankB ? 0 : (blankA ? -1 : 1);
    QDateTime da, db;
    if (asDateTime(a, da) && asDateTime(b, db))
        return da < db ? -1 : (db < da ? 1 : 0);
    double na = 0, nb = 0;
    if (asNumber(a, na) && asNumber(b, nb))
        return sign(na - nb);
    return naturalCompare(a.toString(), b.toString());
}

bool PatientListItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    QVariant mine = data(column, SortRole);
    QVariant theirs = other.data(column, SortRole);
    if (!mine.isValid())
        mine = text(column);
    if (!theirs.isValid())
        theirs = other.text(column);
    const int c = compareValues(mine, theirs);
    if (c != 0)
        return c < 0;
    // Equal values keep a stable, sensible order: by admission number.
    return text(1) < other.text(1);
}
