#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace db {
class Connection;
class Statement;
}

namespace accounts {

// An amount box of the note as typed (core::typedAmount): an empty box is 0; nothing for text that
// is not an amount ("12..5", "1.2.").
std::optional<db::Money> noteAmount(const QString &text);
// A number as a note's save argument shows it: plain decimal text, no trailing zeros, a leading
// minus or one leading blank (" 0", " 1.5", "-3").
QString numberArgument(db::Money value);

// One promissory note as the window holds it: texts as the fields show them.
struct PromissoryNote {
    QString idNum;
    QDate dueDate, noticeDate;
    QString pnNumber;
    QString amount, remarks;
    QString interestRate, deduction, total, profFee, arBalance, loa, creditCard, mbf;
    QString hospNum, dcrDate;
    QString approvedBy, admitting, billing, receivable, collateral, terms;
    // Grid rows 1 to 5: code; rows 1 and 2 also name, address and telephone.
    std::array<QString, 5> makerCodes;
    std::array<QString, 2> makerNames, makerAddresses, makerTelNos;
    std::array<QString, 6> additional, additionalValues;
    // The collateral checklist: TCT, RCM, CHM, post-dated checks, others.
    std::array<bool, 5> checklist{};
};

// The stored note of an admission or visit, read by the window (null columns as "" or 0).
struct StoredNote {
    QString pnNumber, amount, remarks;
    QDate dueDate, noticeDate;
    QString interestRate, deduction, hospBill, profFee, loa, mbf, creditCard;
    QString approvedBy, admitting, billing, receivable, collateral, terms;
    std::array<QString, 5> makerCodes;
    std::array<QString, 6> additional, additionalValues;
    std::array<bool, 5> checklist{};
};

// The promissory-note record: load, existence test, number proposal and save.
class PromissoryNoteStore {
public:
    explicit PromissoryNoteStore(db::Connection &connection) : m_c(connection) {}

    std::optional<StoredNote> load(const QString &idNum);
    // True when a note is stored for the stay (any number of rows).
    bool InfoCount(const QString &idNum);
    // The PN number offered to a new note; nothing is reserved.
    QString proposeNumber();

    // Whether the client sends the additional lines (45 arguments) or the checklist.
    static bool sendsAdditional(const QString &client);
    static bool sendsChecklist(const QString &client);
    // The save statement: 33 arguments, or 45 for the clients that send the additional lines.
    static db::Statement saveStatement(const PromissoryNote &note, const QString &client);

    // Saves the note and, for the checklist client, its checklist, in one transaction. A new note
    // takes its PN number inside that transaction (the next free one when another stay holds the
    // number shown) and `note.pnNumber` gives it back. False, with nothing stored, on any failure;
    // `error` then holds the reason, and `refused` is set when that reason is worded for the clerk
    // (no number, or a number another stay's note holds).
    bool UpdatePromisory(PromissoryNote &note, const QString &client, QString *error = nullptr, bool *refused = nullptr);

private:
    db::Connection &m_c;
};

} // namespace accounts
