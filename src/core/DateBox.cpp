/*
 * Pairs a masked line edit with a drop-down calendar and stores no date of its own: date() parses
 * the edit's text afresh on each call, by the rules of m_kind. Typing, setDate() and a calendar
 * pick all go through that text, so its textChanged signal is the one source of dateChanged.
 * takeDate() and takeRange() build on date() and add the warning and the focus change.
 */
#include "core/DateBox.h"
#include "core/TypedDate.h"
#include "suite/ui/Dialogs.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace dietary {

namespace {

struct Shape {
    QString format; // as QDate writes it
    QString mask;
    QString typed; // as the user is asked to type it
};

Shape shapeOf(DateBox::Kind kind)
{
    switch (kind) {
    case DateBox::Kind::Month:
        return {QStringLiteral("MM/yyyy"), QStringLiteral("99/9999;_"), QStringLiteral("mm/yyyy")};
    case DateBox::Kind::Year:
        return {QStringLiteral("yyyy"), QStringLiteral("9999;_"), QStringLiteral("yyyy")};
    case DateBox::Kind::Day:
        break;
    }
    return {QStringLiteral("MM/dd/yyyy"), QStringLiteral("99/99/9999;_"), QStringLiteral("mm/dd/yyyy")};
}

} // namespace

DateBox::DateBox(QWidget* parent, Kind kind) : QWidget(parent), m_kind(kind)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("dateText"));
    m_edit->setInputMask(shapeOf(kind).mask);
    m_edit->setPlaceholderText(shapeOf(kind).typed);
    // The sample is one digit longer than a full date, and the width stays the same for each kind.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);

    // No parent is given because setDefaultWidget() hands the calendar to the action, which
    // belongs to the menu, which belongs to this box.
    m_calendar = new QCalendarWidget;
    m_calendar->setGridVisible(true);
    auto* menu = new QMenu(this);
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(m_calendar);
    menu->addAction(holder);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const QDate shown = date();
        // A half-typed date leaves the calendar on its earlier selection.
        if (shown.isValid())
            m_calendar->setSelectedDate(shown);
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, [this, menu](const QDate& picked) {
        // Rewriting the text is what emits dateChanged for a pick, through the textChanged
        // connection below.
        setDate(picked);
        menu->close();
        m_edit->setFocus();
    });

    m_calendarButton = new QToolButton(this);
    m_calendarButton->setObjectName(QStringLiteral("dateCalendar"));
    m_calendarButton->setArrowType(Qt::DownArrow);
    m_calendarButton->setPopupMode(QToolButton::InstantPopup);
    m_calendarButton->setMenu(menu);
    m_calendarButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }")); // the arrow says it
    m_calendarButton->setAccessibleName(QStringLiteral("Calendar"));
    m_calendarButton->setFocusPolicy(Qt::NoFocus); // Tab goes from box to box

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_calendarButton);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        const QDate typed = date();
        if (typed.isValid())
            emit dateChanged(typed);
    });
}

void DateBox::setKind(Kind kind)
{
    // Set before the clear, since clearing can fire textChanged, whose handler parses by m_kind.
    // Clearing before the new mask keeps old digits from being fitted into it.
    m_kind = kind;
    m_edit->clear();
    m_edit->setInputMask(shapeOf(kind).mask);
    m_edit->setPlaceholderText(shapeOf(kind).typed);
}

void DateBox::setDate(const QDate& date)
{
    // Only what the format holds survives: 03/15/2024 in a Month box becomes "03/2024", which
    // date() reads back as 03/01/2024.
    m_edit->setText(date.isValid() ? date.toString(shapeOf(m_kind).format) : QString());
}

QDate DateBox::date() const
{
    switch (m_kind) {
    case Kind::Month:
        return parseTypedMonth(m_edit->text());
    case Kind::Year:
        return parseTypedYear(m_edit->text());
    case Kind::Day:
        break;
    }
    return parseTypedDate(m_edit->text());
}

QString DateBox::text() const { return m_edit->text(); }

QDate DateBox::takeDate(QWidget* messageParent)
{
    const QDate typed = date();
    if (typed.isValid())
        return typed;
    suite::ui::message(notADateMessage(text(), shapeOf(m_kind).typed), QMessageBox::Ok, QString(), QMessageBox::Warning,
                       messageParent ? messageParent : window());
    m_edit->setFocus();
    m_edit->selectAll();
    return {};
}

bool DateBox::takeRange(DateBox* from, DateBox* to, QDate& begin, QDate& end, QWidget* messageParent)
{
    // Both outputs are meaningful only after true: begin is overwritten even on failure, and end
    // is left alone when the first box is refused.
    begin = from->takeDate(messageParent);
    if (!begin.isValid())
        return false;
    end = to->takeDate(messageParent);
    if (!end.isValid())
        return false;
    // Equal days pass, as a period of one day.
    if (begin <= end)
        return true;
    suite::ui::message(reversedRangeMessage(), QMessageBox::Ok, QString(), QMessageBox::Warning,
                       messageParent ? messageParent : from->window());
    from->lineEdit()->setFocus();
    from->lineEdit()->selectAll();
    return false;
}

void DateBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on show rather than in the constructor, as the label and its buddy link can be set up
    // after the box is built.
    nameTheTypedBox();
}

void DateBox::nameTheTypedBox()
{
    if (!m_edit->accessibleName().isEmpty())
        return;
    QString name = accessibleName();
    if (name.isEmpty())
        for (const QLabel* label : window()->findChildren<QLabel*>())
            if (label->buddy() == this) {
                name = label->text();
                break;
            }
    // "&Start date :" becomes "Start date :", then "Start date " once the colon is chopped, hence
    // the second trim below.
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    m_edit->setAccessibleName(name.isEmpty() ? QStringLiteral("Date") : name.trimmed());
}

} // namespace dietary
