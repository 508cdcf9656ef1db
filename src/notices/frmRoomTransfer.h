#pragma once

#include "platform/db/Money.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace ui {
class FlexGrid;
}
namespace grid {
class ctlGrid;
}

namespace notices {

// The three totals of the charges grid: lines without a reference number or with an amount that is
// not a number are left out.
struct TransferTotals {
    db::Money oldAmount, newAmount, difference;
};

// Re-prices an in-patient's clinical charges at the new room's prices after a room transfer, under
// one room-upgrade debit memo; revokes the re-pricing; prints the room-upgrade form.
class frmRoomTransfer : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IDNum MEMBER m_idNum)
    Q_PROPERTY(QString HospNum MEMBER m_hospNum)
    Q_PROPERTY(QString OldRoom MEMBER m_oldRoom)
    Q_PROPERTY(QString NewRoom MEMBER m_newRoom)
    Q_PROPERTY(QString LastName MEMBER m_lastName)
    Q_PROPERTY(QString FirstName MEMBER m_firstName)
    Q_PROPERTY(QString MiddleName MEMBER m_middleName)
    Q_PROPERTY(QString Transferdate MEMBER m_transferDate)
public:
    explicit frmRoomTransfer(QWidget *parent = nullptr);

    void GetOldRoom(const QString &idNum);
    void LoadGrdInfo(const QString &idNum);
    void InitializeGrid();
    void Init_GrdTrail();
    void ClearInfo();
    void LoadTransactionTrail(const QString &idNum);

    grid::ctlGrid *grdCharges() const { return m_charges; }
    ui::FlexGrid *grdTrail() const { return m_trail; }
    TransferTotals totals() const { return m_totals; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void ComputeTotals();
    // True when the re-pricing was written; false when refused, declined or failed.
    enum class SaveResult { Refused, Saved, Failed };
    SaveResult cmdSave_Click();
    void cmdPrint_Click();
    void cmdRevoke_Click();
    void writeHistory(const QString &status, const QString &memo);
    // Re-prices one line still at its old amount and records the difference the ledger moved under
    // the memo; the number of ledger lines changed (0: re-priced meanwhile, nothing recorded).
    int ProcessTransaction(const QString &idNum, const QString &refNum, const QString &itemID, db::Money oldAmount, db::Money newAmount,
                           const QString &debitMemo);
    void reload();

    QString m_idNum, m_hospNum, m_oldRoom, m_newRoom, m_lastName, m_firstName, m_middleName, m_transferDate;
    QLineEdit *m_txtIDNum, *m_txtHospNum, *m_txtLastName, *m_txtFirstName, *m_txtMiddleName, *m_txtOldRoom, *m_txtNewRoom;
    QLabel *m_dateTransferred, *m_totalOld, *m_totalNew, *m_totalDiff;
    grid::ctlGrid *m_charges;
    ui::FlexGrid *m_trail;
    TransferTotals m_totals;
};

} // namespace notices
