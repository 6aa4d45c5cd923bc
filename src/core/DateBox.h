#pragma once
// A date box for "mm/dd/yyyy": the user types into a masked box or picks from
// a calendar. What was typed stays as typed; date() reads it strictly, so a
// day that does not exist ("02/30/2021") is refused instead of turning into
// another day.
#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace dietary {

class DateBox : public QWidget {
    Q_OBJECT
public:
    // What the box asks for: a day (mm/dd/yyyy), a month (mm/yyyy) or a year
    // (yyyy).
    enum class Kind { Day, Month, Year };

    explicit DateBox(QWidget* parent = nullptr, Kind kind = Kind::Day);
    // Asks for another kind from now on (the box is emptied).
    void setKind(Kind kind);

    // Shows `date` (an invalid date empties the box).
    void setDate(const QDate& date);
    // The typed day (the first of the month or year typed), or an invalid
    // QDate when the text names none.
    QDate date() const;
    // The text as typed, mask blanks included.
    QString text() const;

    // The typed day for an Ok or a Save: when the text names no day, says so
    // ("... is not a date ..."), puts the focus back in the box and returns
    // an invalid QDate.
    QDate takeDate(QWidget* messageParent = nullptr);

    // A period for an Ok: both days typed and the first not after the last;
    // otherwise says what is wrong, puts the focus on the box to mend and
    // returns false.
    static bool takeRange(DateBox* from, DateBox* to, QDate& begin, QDate& end, QWidget* messageParent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_calendarButton; }

protected:
    void showEvent(QShowEvent* event) override;

signals:
    void dateChanged(const QDate& date); // the typed text names another day

private:
    // The typed box is announced by what names the date box: its accessible
    // name, else the label whose buddy it is.
    void nameTheTypedBox();

    Kind m_kind = Kind::Day;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_calendarButton = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace dietary
