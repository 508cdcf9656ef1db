#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

namespace admin {

// The dialogs' drawn title: `lblTitle` over its shadow `lblSTitle` (kept hidden); returns the title.
QLabel *addTitle(QWidget *dialog, QBoxLayout *layout, const QString &text);
void setTitle(QWidget *dialog, const QString &text);

// A report file of the report folder, as the dialogs name it.
QString reportFile(const QString &name);

} // namespace admin
