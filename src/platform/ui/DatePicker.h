#pragma once

#include <QDateEdit>

namespace ui {

// The one date box of the program: MM/dd/yyyy with a calendar drop-down. Every window that takes a
// date uses it.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);
    DatePicker(const QString &objectName, QWidget *parent);
};

} // namespace ui
