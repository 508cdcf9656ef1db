#include "DatePicker.h"

namespace ui {

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    setCalendarPopup(true);
}

DatePicker::DatePicker(const QString &objectName, QWidget *parent) : DatePicker(parent) { setObjectName(objectName); }

} // namespace ui
