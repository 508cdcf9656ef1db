/*
 * Makes a date box that takes digits field by field: typeDigit fills the month and the day (two
 * digits each) and the year (four), moving on by itself, and a '/', '-' or '.' jumps to the next
 * field. The typing state (the digits so far, the field and its value before typing, a day waiting
 * for its year, and whether a field was just left) lives in the picker. A click, focus coming in,
 * or any other key that is not a modifier clears it. A value that no date allows puts back the
 * value from before typing. TimeBox is the matching time box; both let Tab leave the box.
 */
#include "DatePicker.h"

#include "Keyboard.h"

#include <QKeyEvent>

namespace ui {

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    setCalendarPopup(true);
}

DatePicker::DatePicker(const QString &objectName, QWidget *parent) : DatePicker(parent) { setObjectName(objectName); }

// Any section other than the day and the year is taken as the month.
DatePicker::Part DatePicker::partNow() const
{
    switch (currentSection()) {
    case QDateTimeEdit::DaySection:
        return Day;
    case QDateTimeEdit::YearSection:
        return Year;
    default:
        return Month;
    }
}

int DatePicker::valueOf(Part part) const
{
    const QDate d = date();
    return part == Month ? d.month() : part == Day ? d.day() : d.year();
}

// Forgets all typing, a waiting day included; restart only begins a field afresh and keeps any
// waiting day.
void DatePicker::resetTyping()
{
    m_typed.clear();
    m_justMoved = false;
    m_pendingDay = 0;
}

void DatePicker::restart()
{
    m_part = partNow();
    m_typed.clear();
    m_before = valueOf(m_part);
}

// Sets both the current and the selected section, so the next digit replaces the whole field.
void DatePicker::moveTo(Part part)
{
    m_part = part;
    m_typed.clear();
    m_before = valueOf(part);
    const QDateTimeEdit::Section section = part == Month ? QDateTimeEdit::MonthSection
                                           : part == Day ? QDateTimeEdit::DaySection
                                                         : QDateTimeEdit::YearSection;
    setCurrentSection(section);
    setSelectedSection(section);
}

// A waiting day is put back once the month allows it, and a day past the month's end is cut to its
// last day. Worked: 29 typed in February 2023 waits; when 2024 is typed, lastDay is 29 and the
// date becomes 29 February 2024. Dates outside the box's range are refused and leave the date as
// it was.
bool DatePicker::apply(int year, int month, int day)
{
    const int lastDay = QDate(year, month, 1).daysInMonth();
    if (m_pendingDay && m_pendingDay <= lastDay) {
        day = m_pendingDay;
        m_pendingDay = 0;
    }
    const QDate candidate(year, month, std::min(day, lastDay));
    if (!candidate.isValid() || candidate < minimumDate() || candidate > maximumDate())
        return false;
    setDate(candidate);
    return true;
}

void DatePicker::typeDigit(int digit)
{
    if (m_typed.isEmpty())
        restart();
    m_justMoved = false;
    m_typed.append(QChar(u'0' + digit));
    const int value = m_typed.toInt();
    const QDate now = date();
    bool complete = false;

    switch (m_part) {
    case Month:
        complete = m_typed.size() == 2;
        // A first digit 1 shows January at once and "12" shows December; "13" completes the field
        // but puts back the month from before, and a lone "0" waits.
        if (value >= 1 && value <= 12) {
            if (!apply(now.year(), value, now.day()))
                apply(now.year(), m_before, now.day());
        } else if (complete) {
            apply(now.year(), m_before, now.day());
        }
        break;
    case Day: {
        complete = m_typed.size() == 2;
        // A day no year gives this month is refused; one that only a leap year gives waits for the year.
        const int mostDays = QDate(2000, now.month(), 1).daysInMonth();
        if (value >= 1 && value <= mostDays) {
            if (value <= now.daysInMonth()) {
                m_pendingDay = 0;
                if (!apply(now.year(), now.month(), value))
                    apply(now.year(), now.month(), m_before);
            } else {
                apply(now.year(), now.month(), m_before);
                m_pendingDay = value;
            }
        } else if (complete) {
            m_pendingDay = 0;
            apply(now.year(), now.month(), m_before);
        }
        break;
    }
    case Year:
        complete = m_typed.size() == 4;
        // The year is applied only once four digits are in, and a waiting day is dropped either
        // way.
        if (complete) {
            if (value >= 1)
                apply(value, now.month(), now.day());
            m_pendingDay = 0;
        }
        break;
    }

    if (complete) {
        // After the year the box stays on the year, ready for a new one.
        if (m_part == Year) {
            m_typed.clear();
            m_before = valueOf(Year);
            setSelectedSection(QDateTimeEdit::YearSection);
        } else {
            moveTo(m_part == Month ? Day : Year);
            // Marks the move so a separator typed right after, as in "12/", does not skip the day.
            m_justMoved = true;
        }
    } else {
        setSelectedSection(currentSection());
    }
}

void DatePicker::typeSeparator()
{
    if (m_justMoved) {
        m_justMoved = false;
        return;
    }
    if (m_typed.isEmpty())
        m_part = partNow();
    // On the year, a separator does nothing.
    if (m_part != Year)
        moveTo(m_part == Month ? Day : Year);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Shift and the keypad flag are ignored, so shifted or keypad digits and signs still count.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (text.size() == 1 && mods == Qt::NoModifier) {
        const QChar c = text.at(0);
        if (c.isDigit()) {
            typeDigit(c.digitValue());
            event->accept();
            return;
        }
        if (c == u'/' || c == u'-' || c == u'.') {
            typeSeparator();
            event->accept();
            return;
        }
        if (c.isPrint() && !c.isSpace()) {
            event->accept(); // letters and other signs have no place in a date
            return;
        }
    }
    // Any other key except a lone modifier ends the typing before the box handles it.
    if (!isModifierKey(event->key()))
        resetTyping();
    QDateEdit::keyPressEvent(event);
}

// QWidget's own version lets Tab leave the box instead of stepping through its sections.
bool DatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void DatePicker::focusInEvent(QFocusEvent *event)
{
    resetTyping();
    QDateEdit::focusInEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent *event)
{
    resetTyping();
    QDateEdit::mousePressEvent(event);
}

TimeBox::TimeBox(const QString &objectName, QWidget *parent) : QTimeEdit(parent)
{
    setObjectName(objectName);
    // Shows twelve-hour time with AM/PM.
    setDisplayFormat(QStringLiteral("hh:mm AP"));
}

bool TimeBox::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

} // namespace ui
