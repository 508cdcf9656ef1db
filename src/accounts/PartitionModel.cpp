/*
 * Holds the six-panel split of one bill in memory and enforces how doctor-fee lines move between
 * the primary panel and the five partitions. A line move takes the same amount out of one panel's
 * fee and total and puts it into the other's, merging lines by code. A hospital-bill edit on a
 * partition instead makes the primary the remainder, through recomputePrimary. validate runs the
 * save checks in a fixed order, overBill among them, and returns only the first refusal.
 */
#include "PartitionModel.h"

namespace accounts {

const QString PartitionModel::PrimaryHeading =
    QStringLiteral("|Code        |Description                                 |Amount             |");
const QString PartitionModel::PartitionHeading =
    QStringLiteral("|Code          |Description                                           |Amount             |");

PartitionModel::PartitionModel()
{
    // Slot 0 takes the primary heading and slots 1 to 5 the partition heading; a panel whose last
    // line is removed is reset to its heading.
    Panels[0].Heading = PrimaryHeading;
    for (int p = 1; p < 6; ++p)
        Panels[p].Heading = PartitionHeading;
}

QString inPartitionMessage(const QString &account, int partition)
{
    static const char *const kOrdinals[] = {"1st", "2nd", "3rd", "4th", "5th"};
    // partition must be 1 to 5 and indexes the ordinal table from zero, so 3 gives "3rd". The
    // account is trimmed and upper-cased, so " abc " reads ABC.
    return QStringLiteral("The account %1 is already in the %2 Partition.").arg(account.trimmed().toUpper(),
                                                                                 QLatin1String(kOrdinals[partition - 1]));
}

QString primaryAccountMessage(const QString &account)
{
    return QStringLiteral("The account %1 is the primary account of the patient.").arg(account.trimmed().toUpper());
}

void PartitionModel::recomputePrimary()
{
    // Starts from the bill's two totals and subtracts every partition. For example, hospital
    // 10,000 and fee 4,000, with partitions taking 3,000 and 1,500, leave the primary at 7,000 and
    // 2,500, total 9,500. A negative result is kept here; overBill is what refuses it.
    db::Money hospital = BillHospital;
    db::Money professional = BillProfFee;
    for (int p = 1; p < 6; ++p) {
        hospital -= Panels[p].HospBill;
        professional -= Panels[p].ProfFee;
    }
    Panels[0].HospBill = hospital;
    Panels[0].ProfFee = professional;
    Panels[0].Total = hospital + professional;
}

void PartitionModel::setHospBill(int partition, db::Money amount)
{
    PartitionPanel &panel = Panels[partition];
    panel.HospBill = amount;
    // The partition's total is rebuilt from its two parts first, because recomputePrimary reads
    // only HospBill and ProfFee from the partitions.
    panel.Total = panel.HospBill + panel.ProfFee;
    recomputePrimary();
}

void PartitionModel::mergeInto(PartitionPanel &panel, const FeeLine &line, db::Money amount)
{
    for (FeeLine &existing : panel.Lines) {
        // Codes match after trimming, so padded codes merge. A matched line takes the incoming
        // description and extra value and adds the amount; an unmatched code is appended as a copy
        // carrying only the moved amount.
        if (existing.Code.trimmed() == line.Code.trimmed()) {
            existing.Description = line.Description;
            existing.Amount = existing.Amount + amount;
            existing.Extra = line.Extra;
            return;
        }
    }
    FeeLine moved = line;
    moved.Amount = amount;
    panel.Lines.append(moved);
}

std::optional<Refusal> PartitionModel::addLine(int partition, int line, db::Money amount)
{
    PartitionPanel &primary = Panels[0];
    // An out-of-range line index is ignored without a refusal.
    if (line < 0 || line >= primary.Lines.size())
        return std::nullopt;
    // Copied so the original amount is still at hand after the primary's line is changed or
    // removed below.
    const FeeLine source = primary.Lines[line];
    // Moving 250 of a 1,000 line leaves 750 on the primary; moving all 1,000 removes the line.
    if (!(amount > db::Money()) || amount > source.Amount)
        return Refusal{QStringLiteral("Amount entered is either Zero (0) or greater than Total Amount"), QStringLiteral("Warning!")};
    PartitionPanel &target = Panels[partition];
    mergeInto(target, source, amount);
    // Only the fee part moves; HospBill on both panels is left as it was.
    target.ProfFee += amount;
    target.Total += amount;
    primary.ProfFee -= amount;
    primary.Total -= amount;
    if (amount == source.Amount) {
        primary.Lines.removeAt(line);
        if (primary.Lines.isEmpty())
            primary.Heading = PrimaryHeading;
    } else {
        primary.Lines[line].Amount = source.Amount - amount;
    }
    return std::nullopt;
}

void PartitionModel::removeLine(int partition, int line)
{
    PartitionPanel &source = Panels[partition];
    if (line < 0 || line >= source.Lines.size())
        return;
    const FeeLine moved = source.Lines[line];
    PartitionPanel &primary = Panels[0];
    // The whole line goes back, merged by code into the primary, and the partition's fee and total
    // fall by its amount.
    mergeInto(primary, moved, moved.Amount);
    primary.ProfFee += moved.Amount;
    primary.Total += moved.Amount;
    source.ProfFee -= moved.Amount;
    source.Total -= moved.Amount;
    source.Lines.removeAt(line);
    if (source.Lines.isEmpty())
        source.Heading = PartitionHeading;
}

std::optional<Refusal> PartitionModel::overBill() const
{
    // Sums each part over the five partitions only. Either sum above the bill's part is refused,
    // and this refusal alone is not critical.
    db::Money hospital, professional;
    for (int p = 1; p < 6; ++p) {
        hospital += Panels[p].HospBill;
        professional += Panels[p].ProfFee;
    }
    if (hospital > BillHospital || professional > BillProfFee)
        return Refusal{QStringLiteral("You are not allowed to allocate amount greater than the total bill"), QString(), false};
    return std::nullopt;
}

std::optional<Refusal> PartitionModel::validate() const
{
    // The first failure wins, in this order: no primary account, fees on a partition without an
    // account, a repeated account, over-allocation, then an unbalanced total.
    if (Panels[0].Account.isEmpty())
        return Refusal{QStringLiteral("Please enter the primary account of the patient!"), QString()};
    static const char *const kNames[] = {"1st Partition", "2nd partition", "3rd partition", "4th partition", "5th partition"};
    for (int p = 1; p < 6; ++p) {
        // A partition without an account may still carry a hospital-bill part; only fee amounts
        // left on it are refused.
        if (Panels[p].Account.isEmpty() && Panels[p].ProfFee > db::Money())
            return Refusal{QStringLiteral("Please remove doctor(s) on %1.").arg(QLatin1String(kNames[p - 1])), QStringLiteral("Important")};
    }
    // An account is in one slot of a split at most.
    for (int p = 1; p < 6; ++p) {
        const QString account = Panels[p].Account.trimmed();
        if (account.isEmpty())
            continue;
        // Comparisons ignore case and surrounding blanks. Each partition is checked against the
        // primary and against earlier partitions, so when partitions 1 and 3 share an account, the
        // clerk is told it is already in the 1st Partition.
        if (account.compare(Panels[0].Account.trimmed(), Qt::CaseInsensitive) == 0)
            return Refusal{primaryAccountMessage(account), QString()};
        for (int q = 1; q < p; ++q)
            if (account.compare(Panels[q].Account.trimmed(), Qt::CaseInsensitive) == 0)
                return Refusal{inPartitionMessage(account, q), QString()};
    }
    if (auto refusal = overBill())
        return refusal;
    db::Money sum;
    for (const PartitionPanel &panel : Panels)
        sum += panel.Total;
    // All six totals, the primary included, must add up exactly to hospital plus fee.
    if (sum != billTotal())
        return Refusal{QStringLiteral("Partitioned amounts is not equal to total bill!"), QString()};
    return std::nullopt;
}

} // namespace accounts
