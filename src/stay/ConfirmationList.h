#pragma once

#include "platform/companions/UserRights.h"

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace stay {

// The account-confirmation list of a billing screen: rows of the stay's posted charges; a tick by
// the clerk (or Select All) stores that row's confirmation at once.
class ConfirmationList : public QObject {
public:
    // save: what a tick saves under (the screen's confirmation tab's).
    ConfirmationList(QTreeWidget &list, QCheckBox &selectAll, std::function<QString()> idNum, companions::Save save, QObject *parent = nullptr);

    void initialize();
    void load();
    void itemCheck(QTreeWidgetItem *item);
    void columnClick(int column);
    void selectAllClick();

private:
    QTreeWidget &m_list;
    QCheckBox &m_selectAll;
    std::function<QString()> m_idNum;
    companions::Save m_save;
};

} // namespace stay
