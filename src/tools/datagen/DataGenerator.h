#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

namespace datagen {

// What a generation wrote.
struct GeneratedCounts {
    std::int64_t patients = 0;
    std::int64_t admissions = 0;
    std::int64_t visits = 0;
    std::int64_t chargeLines = 0;   // every ledger line: charges, credits and payments
    std::int64_t receipts = 0;
    std::int64_t dischargeNotices = 0;  // cleared ones of the discharged, pending ones of the in-house
    std::int64_t deposits = 0;
    std::int64_t discounts = 0;         // discharged stays with a senior-citizen or PWD discount
    std::int64_t splits = 0;            // bills split between the patient and a company
    std::int64_t paymentNotices = 0;
    std::int64_t requests = 0;          // pending pharmacy requests
    std::int64_t shares = 0;            // HMO/company share rows
    std::int64_t loas = 0;              // letters of authorization
    std::int64_t credits = 0;           // HMO/company credit lines ('HM')
    std::int64_t packages = 0;          // stays with a package deal
    std::int64_t estimates = 0;         // PhilHealth estimate rows
    std::int64_t notes = 0;             // promissory notes
    std::int64_t vouchers = 0;          // refund vouchers
};

// Runs the demo script of each database (database/demo/<Database>.sql) on its file in the folder,
// after creating the schema. Each file's script runs in one transaction: all of it or none.
void installDemoData(const QString &folder);

// Fills the folder with a hospital of the given number of patients, for benchmarks: the code tables
// of the demo hospital (its rooms in as many wings as its in-house patients need), its settings row,
// and per patient a master record, in proportion admissions
// (three in ten patients, one in twenty twice; some long stays), out-patient visits (four in five,
// some consolidated into an admission), their ledger lines, discounts, PhilHealth benefits and
// estimates, deposits, splits, HMO/company shares with their LOA and credits, package deals and
// payments (some bills left open under a promissory note or overpaid and refunded), and what the
// wards and billing have pending for the in-house; and one large in-house stay with shares. The shares are in bench/README.md. The hospital is as of `today` (its wall-clock
// time; none: the demo's day, 2026-03-16 09:00): the in-house patients came in its last days and
// nothing is dated after it. The same seed and day give the same data. The folder must hold no
// patients yet.
// A generation's files are committed one after the other, its patients last. One stopped before
// the last commit (killed, or its disk full) leaves the folder unfinished: no hospital, or not a
// whole one. Generating again makes it whole when nothing of the stopped one was committed; when
// some of it was (stopped), it refuses.
bool generationUnfinished(const QString &folder);
bool generationStopped(const QString &folder);

// Called after each file of a generation is committed, with the file's database name (tests stop a
// generation there).
void setCommitObserver(std::function<void(const QString &database)> observer);

GeneratedCounts generateHospitalData(const QString &folder, std::int64_t patients, std::uint32_t seed = 1, const QDateTime &today = {});

} // namespace datagen
