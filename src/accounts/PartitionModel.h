#pragma once

#include "platform/db/Money.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace accounts {

// One doctor-fee line of an account's grid.
struct FeeLine {
    QString Code;
    QString Description;
    db::Money Amount;
    QString Extra;  // the fourth value of the fee lines, carried along
};

// One panel of the partition window: slot 0 the primary account, 1 to 5 the partitions.
struct PartitionPanel {
    QString Account;
    QString Company;
    db::Money Total;
    db::Money HospBill;
    db::Money ProfFee;
    QList<FeeLine> Lines;
    QString Heading;  // the grid's headings, '|' between the columns
};

// A message the window shows, as the check or move that refused left it.
struct Refusal {
    QString text;
    QString title;
    bool critical = true;
};

// An account is in one slot of a split at most: what the clerk is told when an account is already
// in a partition (1 to 5), or is the primary account.
QString inPartitionMessage(const QString &account, int partition);
QString primaryAccountMessage(const QString &account);

// The split of one bill as the partition window edits it, without the widgets: the primary panel is
// always the remainder of the bill's two totals after the five partitions.
class PartitionModel {
public:
    static const QString PrimaryHeading;
    static const QString PartitionHeading;

    PartitionModel();

    db::Money BillHospital;
    db::Money BillProfFee;
    std::array<PartitionPanel, 6> Panels;

    db::Money billTotal() const { return BillHospital + BillProfFee; }
    // The primary panel from the bill's totals less the five partitions.
    void recomputePrimary();
    // A partition's typed hospital-bill part: its total follows, then the primary.
    void setHospBill(int partition, db::Money amount);

    // Moves an amount of the primary's line (index into its lines) to a partition, merged into that
    // partition's line of the same code. Refused (nothing changes) unless 0 < amount <= the line.
    std::optional<Refusal> addLine(int partition, int line, db::Money amount);
    // Moves a partition's whole line back to the primary.
    void removeLine(int partition, int line);

    // The partitions take no more than the bill on either part: the primary never goes below zero.
    std::optional<Refusal> overBill() const;

    // The checks before a save, in order; the first failure.
    std::optional<Refusal> validate() const;

private:
    static void mergeInto(PartitionPanel &panel, const FeeLine &line, db::Money amount);
};

} // namespace accounts
