#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
class KeyPreview;
}

namespace lookup {

// The doctor's-bill pick list ("Professional Fee"): the bills of one doctor whose description
// begins with the search text. The chosen bill's identifier goes to the module-wide
// SelectedDoctorBillID; Cancel leaves it empty.
class frmLookupDocBill : public QDialog {
    Q_OBJECT
public:
    explicit frmLookupDocBill(QWidget *parent = nullptr);
    ~frmLookupDocBill() override;

    bool blnExactMatch = false;
    // The doctor's numeric code.
    void setLookupType(qint32 doctorCode) { m_lookupType = doctorCode; }
    qint32 lookupType() const { return m_lookupType; }
    QString SearchString() const { return m_searchString; }
    void setSearchString(const QString &text) { m_searchString = text; }
    QString DoctorID() const { return m_doctorID; }
    void setDoctorID(const QString &id) { m_doctorID = id; }

    void Form_Load();
    bool SearchDoctorBills(const QString &doctorCode, const QString &searchText);

    QLineEdit *searchBox() const { return m_search; }
    QPushButton *searchButton() const { return m_searchButton; }
    ui::FlexGrid *list() const { return m_grid; }
    QPushButton *selectButton() const { return m_select; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdSearch_Click();
    void SelectBill();
    void setListEnabled(bool on);
    bool listKey(int key, const QString &text);

    qint32 m_lookupType = 0;
    QString m_searchString;
    QString m_doctorID;
    db::Recordset m_records;

    QLineEdit *m_search;
    QPushButton *m_searchButton;
    ui::FlexGrid *m_grid;
    QPushButton *m_select;
    QPushButton *m_cancel;
    ui::KeyPreview *m_keys;
};

} // namespace lookup
