/*
 * Builds the dialogs' drawn title and names report files. addTitle makes a bold title four points
 * larger plus a hidden shadow; setTitle later finds both by object name, so it renames only labels
 * that addTitle made.
 */
#include "AdminSupport.h"

#include "core/Globals.h"

#include <QBoxLayout>
#include <QLabel>

namespace admin {

QLabel *addTitle(QWidget *dialog, QBoxLayout *layout, const QString &text)
{
    auto *title = new QLabel(text, dialog);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    title->setFont(font);
    // The shadow joins no layout; as a child of the dialog it is still found by setTitle.
    auto *shadow = new QLabel(text, dialog);
    shadow->setObjectName(QStringLiteral("lblSTitle"));
    shadow->setVisible(false);
    layout->addWidget(title);
    // The window is titled as its heading.
    dialog->setWindowTitle(text);
    return title;
}

void setTitle(QWidget *dialog, const QString &text)
{
    for (const char *name : {"lblTitle", "lblSTitle"})
        if (auto *l = dialog->findChild<QLabel *>(QLatin1String(name)))
            l->setText(text);
    dialog->setWindowTitle(text);
}

QString reportFile(const QString &name) { return core::g().ReportsPath + QStringLiteral("\\") + name; }

} // namespace admin
