#pragma once

#include "platform/db/Money.h"

#include <QString>

namespace db {
class Connection;
}

namespace lookup {

// One doctor's bill (Build_File..tbCoDoctorBill): found through the pick list of one doctor's bills
// and kept until another is loaded. Identifiers are 32-bit.
class clsDoctorBill {
public:
    clsDoctorBill() = default;

    db::Money Amount() const { return m_amount; }
    void setAmount(db::Money amount) { m_amount = amount; }
    // Kept for the caller; the look-ups run on the login component's connection.
    void setActiveConnection(db::Connection *connection) { m_activeConnection = connection; }
    db::Connection *ActiveConnection() const { return m_activeConnection; }
    // True when the bill is loaded (or is bill 0, the empty bill); false with a reset object when
    // there is no such bill.
    bool LoadDoctorBill(qint32 DoctorBillID);
    QString Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    qint32 DocCode() const { return m_docCode; }
    void setDocCode(qint32 code) { m_docCode = code; }
    qint32 DocBillID() const { return m_docBillID; }
    void setDocBillID(qint32 id) { m_docBillID = id; }
    // Lets the clerk pick one of the doctor's bills, starting from SearchKey, and loads it. False
    // when nothing was picked, the bill is not there or the doctor code is not a number.
    bool SearchDocBill(const QString &DoctorID, const QString &SearchKey);

private:
    void reset();

    db::Money m_amount;
    db::Connection *m_activeConnection = nullptr;
    QString m_description;
    qint32 m_docCode = 0;
    qint32 m_docBillID = 0;
};

} // namespace lookup
