#pragma once

#include <QString>

#include <cstdint>

namespace datagen {

// What a generation wrote.
struct GeneratedCounts {
    std::int64_t patients = 0;
    std::int64_t admissions = 0;
    std::int64_t visits = 0;
    std::int64_t chargeLines = 0;   // every ledger line: charges, credits and payments
    std::int64_t receipts = 0;
    std::int64_t dischargeNotices = 0;
};

// Runs the demo script of each database (database/demo/<Database>.sql) on its file in the folder,
// after creating the schema. Each file's script runs in one transaction: all of it or none.
void installDemoData(const QString &folder);

// Fills the folder with a hospital of the given number of patients, for benchmarks: the code tables
// of the demo hospital, its settings row, and per patient a master record, in proportion admissions
// (three in ten patients), out-patient visits (four in five), their ledger lines, payments and
// discharge notices. The same seed gives the same data. The folder must hold no patients yet.
GeneratedCounts generateHospitalData(const QString &folder, std::int64_t patients, std::uint32_t seed = 1);

} // namespace datagen
