#pragma once

#include "platform/db/Money.h"
#include "platform/db/Statement.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
class KeyPreview;
}

namespace lookup {

// The charge search dialog: lists the posted charges the caller's statement returns (date or other
// first column, then item code, item name, quantity, amount, document number, room, requesting
// doctor and account) and returns the chosen one. One instance serves the whole program.
class frmChargeSearcher : public QDialog {
    Q_OBJECT
public:
    explicit frmChargeSearcher(QWidget *parent = nullptr);
    ~frmChargeSearcher() override;

    static frmChargeSearcher &instance();

    void setQuery(const db::Statement &query) { m_query = query; }
    // Kept; it does not change the list.
    void setCriteria(const QString &criteria) { m_criteria = criteria; }
    void setSearchCaption(const QString &caption) { m_searchCaption = caption; }

    QString ItemID() const { return m_itemID; }
    QString ItemName() const { return m_itemName; }
    bool Valid() const { return m_valid; }
    int Quantity() const { return m_quantity; }
    db::Money Amount() const { return m_amount; }
    QString Refnum() const { return m_refnum; }
    QString RoomID() const { return m_roomID; }
    QString RequestDocID() const { return m_requestDocID; }
    QString AccountNum() const { return m_accountNum; }

    bool showModal();
    void Form_Load();

    ui::FlexGrid *list() const { return m_grid; }
    QPushButton *selectButton() const { return m_select; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Pick();
    bool hasRows() const;

    db::Statement m_query;
    QString m_criteria;
    QString m_searchCaption;
    bool m_valid = false;
    // What the clerk has typed in the list: the first posted line whose item code (else name)
    // begins with it is the current one.
    QString m_typed;
    bool findTyped(const QString &text);
    QString m_itemID;
    QString m_itemName;
    int m_quantity = 0;
    db::Money m_amount;
    QString m_refnum;
    QString m_roomID;
    QString m_requestDocID;
    QString m_accountNum;

    QLabel *m_sTitle;
    QLabel *m_title;
    ui::FlexGrid *m_grid;
    QPushButton *m_select;
    QPushButton *m_cancel;
    ui::KeyPreview *m_keys;
};

} // namespace lookup
