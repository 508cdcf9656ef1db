#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Connection;
}

namespace computations {

// The user's connection and employee code, read at each use.
db::Connection &connection();
QString employeeCode();

// A named box with its label in a grid layout row; display-only boxes are disabled.
QLineEdit *addBox(QWidget *parent, QGridLayout *layout, int row, int col, const QString &label, const char *name,
                  bool displayOnly);
QPushButton *addButton(QWidget *parent, const QString &caption, const char *name);

// The description of a failure, as the database or the program worded it.
QString describe(const std::exception &e);

// The caption of the windows' messages.
inline const QString kMessage = QStringLiteral("Message");

} // namespace computations
