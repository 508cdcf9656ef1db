/*
 * Builds the pieces shared by the certificate windows: buttons that do not become the default,
 * named line edits, the text of an error, the search-window layout and the setup of report lists.
 */
#include "CertificateWindows.h"

#include "grid/FlexGrid.h"
#include "platform/db/DbError.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace notices {

QPushButton *certificateButton(const QString &caption, const char *name)
{
    // Created without a parent; adding it to a layout reparents it to the window.
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps focus on the button from making it the default, so Enter in a box does not click it.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *certificateBox(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QString certificateErrorText(const std::exception &e)
{
    // A DbError gives the database's description; other exceptions give their what() text.
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->description();
    return QString::fromUtf8(e.what());
}

QVBoxLayout *layOutSearchWindow(QDialog *window, QLineEdit *search, QPushButton *find, ui::FlexGrid *grid,
                                const QString &listCaption)
{
    window->setWindowTitle(QStringLiteral("Search"));
    // Both names are fixed here, replacing any name the caller gave.
    search->setObjectName(QStringLiteral("txtSearch"));
    grid->setObjectName(QStringLiteral("grdCertificate"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *layout = new QVBoxLayout(window);
    auto *searchFrame = new QGroupBox;
    auto *searchRow = new QHBoxLayout(searchFrame);
    auto *label = new QLabel(QStringLiteral("Search"));
    label->setBuddy(search);
    searchRow->addWidget(label);
    searchRow->addWidget(search, 1);
    searchRow->addWidget(find);
    layout->addWidget(searchFrame);
    auto *listFrame = new QGroupBox(listCaption);
    auto *listLayout = new QVBoxLayout(listFrame);
    listLayout->addWidget(grid);
    // Stretch 1 gives the list all extra height; the layout is returned so the caller can add its
    // buttons below.
    layout->addWidget(listFrame, 1);
    return layout;
}

void setUpReportList(QTreeWidget *list)
{
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    // Headers take clicks but show no sort indicator, and the last column keeps its own width.
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    list->header()->setStretchLastSection(false);
}

} // namespace notices
