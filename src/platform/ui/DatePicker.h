#pragma once

#include <QDateEdit>
#include <QTimeEdit>

namespace ui {

// The one date box of the program: MM/dd/yyyy with a calendar drop-down. Every window that takes a
// date uses it.
//
// Typing: digits fill the month, the day and the year in turn; a month or day moves on by itself after
// its second digit, and "/" (or "-", ".") moves to the next section, except right after such a move,
// where it is taken as the separator already passed. A month or a day that cannot be (13,
// 45, 00, the 30th of February) leaves the section at the value it had before the clerk typed into
// it. The year changes once its four digits are typed. Arrows, the mouse and the calendar work as in
// any date box.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);
    DatePicker(const QString &objectName, QWidget *parent);

protected:
    // Tab and Shift+Tab leave the box, as they leave any other box: the arrows and the typing move
    // between its parts.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    enum Part { Month, Day, Year };

    void typeDigit(int digit);
    void typeSeparator();
    void moveTo(Part part);
    void resetTyping();
    Part partNow() const;
    int valueOf(Part part) const;
    bool apply(int year, int month, int day);
    void restart();

    Part m_part = Month;
    QString m_typed;        // digits typed into m_part since it was entered
    int m_before = 0;       // m_part's value when typing into it began
    int m_pendingDay = 0;   // a day typed that fits only once the year is known (February 29)
    bool m_justMoved = false;
};

// The time box that goes with it: "hh:mm AP", left by Tab and Shift+Tab as the date box is.
class TimeBox : public QTimeEdit {
    Q_OBJECT
public:
    TimeBox(const QString &objectName, QWidget *parent);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace ui
