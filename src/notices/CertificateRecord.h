#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

namespace db {
class Connection;
}

namespace notices {

// The charity-office certificates of the four kinds: 1 procedure or package, 2 MRI procedure,
// 3 room, 4 drug. One table, one number series, one search, one family of reports.

// The number label of an entry window before anything is saved.
inline QString newCertificateLabel() { return QStringLiteral("NEW"); }

// An amount or a room rate as typed (core::typedAmount), below a trillion, rounded to two decimals
// half away from zero. Anything else (the empty text too) is no amount.
std::optional<db::Money> certificateAmount(const QString &typed);

struct ProcedureCertificate {
    QString lastName, firstName, middleName, procedure;
    db::Money amount;
    QString company;
    QDate issued;
};

struct RoomCertificate {
    QString admission, confinementDate, room;
    db::Money rate;
    QString roomType, unavailableRoom, company;
    QDate issued;
};

struct DrugCertificate {
    QString admission, confinementDate, drug, company;
    QDate issued;
};

// Saves under the label's number ("NEW" creates the next certificate, owned by the signed-in
// employee) and gives the number to print: the label's, or for a new one the signed-in user's
// newest certificate. The save and the lookup run in one transaction. Throws DbError when the
// database refuses the save; nothing is then changed.
QString saveCertificate(const ProcedureCertificate &c, const QString &label, int kind);
QString saveCertificate(const RoomCertificate &c, const QString &label);
QString saveCertificate(const DrugCertificate &c, const QString &label);

// The number of the employee's newest certificate of any kind; empty when there is none.
QString newestCertificateNumber(db::Connection &connection, const QString &employeeCode);

// The report of a kind and what it is given.
struct CertificatePrint {
    QString file;        // under the reports folder
    QString subreport;   // empty but for rooms
    QVariantList values; // number, signatory and kind in the report's order
    QString caption;
};
CertificatePrint certificatePrint(int kind, const QString &number, const QString &signatory);

// Opens the kind's report for the certificate and shows it in the modal viewer. Throws
// ReportError or DbError.
void printCertificate(int kind, const QString &number);

// The certificate search: the kind's rows whose number or names begin with the key.
QString certificateSearchStatement();

// A date cell of the lists as the workstation writes it; empty for no date.
QString certificateDateText(const QVariant &value);

} // namespace notices
