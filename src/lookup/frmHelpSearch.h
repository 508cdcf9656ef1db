#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
class KeyPreview;
}

namespace lookup {

// The classic Like operator, case as given: '*' any run of characters, '?' any one, '#' one digit,
// "[abc]", "[a-z]" and "[!abc]" one of (or none of) a set; any other character stands for itself
// (a '[' without its ']' too).
bool MatchesLike(const QString &text, const QString &pattern);

// The item pick list ("Help Search"): the rows of the caller's list statement, a search box that
// jumps to the first row whose description (second column) begins with the typed text, Select and
// Cancel. One instance serves the whole program; its results keep the outcome of its last use.
class frmHelpSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmHelpSearch(QWidget *parent = nullptr);
    ~frmHelpSearch() override;

    static frmHelpSearch &instance();

    bool isSelectOk() const { return m_selectOk; }
    void setSelectOk(bool ok) { m_selectOk = ok; }
    QString GetCaption() const { return m_caption; }
    void setGetCaption(const QString &caption) { m_caption = caption; }
    db::Statement SQL_Command() const { return m_command; }
    void setSQL_Command(const db::Statement &command) { m_command = command; }
    QString Code() const { return m_code; }
    void setCode(const QString &code) { m_code = code; }
    QString Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QString SearchString() const { return m_searchString; }
    void setSearchString(const QString &text) { m_searchString = text; }

    // The list statement's rows, or nothing when it has none.
    std::optional<db::Recordset> Load_GridRecord();

    // Loads the list and shows the dialog modally; isSelectOk() tells the outcome.
    bool showModal();
    void Form_Load();

    QLineEdit *searchBox() const { return m_search; }
    ui::FlexGrid *list() const { return m_grid; }

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Search(const QString &text);
    void SelectItem();
    void showCurrentRow();
    bool hasRows() const;

    bool m_selectOk = false;
    QString m_caption;
    db::Statement m_command;
    QString m_code;
    QString m_description;
    QString m_searchString;

    QLabel *m_captionLabel;
    QLineEdit *m_search;
    ui::FlexGrid *m_grid;
    QPushButton *m_select;
    QPushButton *m_cancel;
    ui::KeyPreview *m_keys;
};

} // namespace lookup
