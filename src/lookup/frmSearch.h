#pragma once

#include "platform/db/Statement.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
class KeyPreview;
}

namespace lookup {

// The statement a code search runs: the caller's statement with every "##" inside its text values
// replaced by the criteria. The criteria stays a bound value, so whatever the clerk types is only
// ever compared, never read as part of the statement.
db::Statement searchStatement(const db::Statement &query, const QString &criteria);

// The code search dialog: lists the rows of the caller's statement, narrows them as the clerk types
// and returns the code (second column) of the chosen row. One instance serves the whole program
// (instance()); its results stay readable after it closed.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(QWidget *parent = nullptr);
    ~frmSearch() override;

    static frmSearch &instance();

    // "LIST OF BARANGAYS" and "LIST OF COLLECTORS" (in any letter case) also fill the extra results.
    void setSearchCaption(const QString &caption) { m_searchCaption = caption; }
    // The statement template: its text values "##" (or holding "##") take the criteria.
    void setQuery(const db::Statement &query) { m_query = query; }
    void setCriteria(const QString &criteria) { m_criteria = criteria; }
    void setDisableSearch(bool disable) { m_disableSearch = disable; }

    QString ResultCode() const { return m_resultCode; }
    bool Valid() const { return m_valid; }
    QString CollectorID() const { return m_collectorID; }
    QString Barangay() const { return m_barangay; }
    QString CollectorName() const { return m_collectorName; }
    QString FunctionType() const { return m_functionType; }
    QString Criteria() const { return m_criteria; }

    // Loads the list with the caller's values and shows the dialog modally; true when a row was
    // picked. A database error while loading reaches the caller.
    bool showModal();
    // Loading without showing (the first list of a showing).
    void Form_Load();

    QLineEdit *searchBox() const { return m_search; }
    ui::FlexGrid *list() const { return m_grid; }
    QPushButton *selectButton() const { return m_select; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillList();
    void Pick();
    int firstVisibleRow() const;
    bool hasRows() const;
    QString cell(int row, int col) const;

    QString m_searchCaption;
    QString m_criteria;
    db::Statement m_query;
    bool m_disableSearch = false;
    bool m_valid = false;
    QString m_resultCode;
    QString m_barangay;
    QString m_collectorID;
    QString m_collectorName;
    QString m_functionType;
    bool m_filling = false;

    QLabel *m_sTitle;
    QLabel *m_title;
    QLineEdit *m_search;
    ui::FlexGrid *m_grid;
    QPushButton *m_select;
    QPushButton *m_cancel;
    ui::KeyPreview *m_keys;
};

} // namespace lookup
