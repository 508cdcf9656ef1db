#pragma once

#include <QString>

#include <exception>

class QDialog;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

namespace ui {
class FlexGrid;
}

namespace notices {

// A button of the certificate windows: named, never the dialog's default.
QPushButton *certificateButton(const QString &caption, const char *name);

// A named text box of the certificate windows.
QLineEdit *certificateBox(const char *name);

// What a failed save or print says: the database's own description, else the failure's text.
QString certificateErrorText(const std::exception &e);

// Lays out a certificate search window: the search row (box and find button) over the list in a
// frame with the given caption. Returns the window's layout, for what comes below the list.
QVBoxLayout *layOutSearchWindow(QDialog *window, QLineEdit *search, QPushButton *find, ui::FlexGrid *grid,
                                const QString &listCaption);

// Sets up a list of the notice windows in report style: rows chosen whole, headers that take a click
// and show no sort arrow of their own, the last column kept at its width.
void setUpReportList(QTreeWidget *list);

} // namespace notices
