#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <utility>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Connection;
}

namespace ui {
class FlexGrid;
class KeyPreview;
} // namespace ui

namespace lookup {

// The login component's shared connection, on which every look-up runs.
db::Connection &sharedConnection();


// Key filter of the search boxes: a typed letter becomes a capital; every other key, the apostrophe
// included, goes in as typed.
int typedInCapitals(int code);

// The parts every pick list shares: its grid of rows, the Select and Cancel buttons at its foot, and
// the key preview in which Escape cancels and the search box types in capitals.
ui::FlexGrid *addRecordGrid(QWidget *parent, QBoxLayout *layout, const char *name);
std::pair<QPushButton *, QPushButton *> addSelectCancel(QDialog *dialog, QBoxLayout *layout, const char *selectName,
                                                        const char *cancelName);
ui::KeyPreview *pickListKeys(QDialog *dialog, QLineEdit *search);

// The one instance of a pick-list window for the whole program: created on first use, kept between
// uses so that its results can be read after it closed, destroyed when the program quits.
template <typename Dialog>
Dialog &programInstance()
{
    static QPointer<Dialog> instance;
    if (!instance) {
        instance = new Dialog;
        if (auto *app = QCoreApplication::instance()) {
            Dialog *created = instance;
            QObject::connect(app, &QCoreApplication::aboutToQuit, created, [created] { delete created; });
        }
    }
    return *instance;
}

} // namespace lookup
