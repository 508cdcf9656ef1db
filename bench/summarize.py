#!/usr/bin/env python3
"""Summarises the JSON of scripts/bench-all.sh: for each benchmark the median of the runs' medians and
the range of all repetitions (real time), the first repetition of each run (the first call in its
process), and for each pair the median and range of the runs' own ratios (median over median).
    bench/summarize.py OUT_FOLDER"""
import glob
import json
import os
import statistics
import sys
from collections import defaultdict

# (file, ours, hand-written or baseline)
PAIRS = [
    ("bench_adapter", "LookupThroughAdapter", "LookupRaw"),
    ("bench_adapter", "FinderThroughAdapter", "FinderRaw"),
    ("bench_recordset", "RecordsetRead", "RawSqliteRead"),
    ("bench_recordset", "RecordsetFirstRead/iterations:3/manual_time", "RawSqliteFirstRead/iterations:3/manual_time"),
    ("bench_finder", "ProcedureBySurname", "RawBySurname"),
    ("bench_finder", "FinderByName", "RawByName"),
    ("bench_finder", "FinderByNumber", "RawByNumber"),
    ("bench_finder", "WindowBySurname", "ProcedureBySurname"),
    ("bench_allocation", "PatientSearch", "RawPatientSearch"),
    ("bench_chargeposting", "PostSlip", "RawPostSlip"),
    ("bench_chargeposting", "LoadStatementTab", "RawLoadStatementTab"),
    ("bench_stayreports", "RequestRefund", "RawRequestRefund"),
    ("bench_stayreports", "ConfinementBalances", "RawConfinementBalances"),
    ("bench_stayreports", "ReceivableSave", "RawReceivableSave"),
    ("bench_stayreports", "PaymentNoticeCensus", "RawPaymentNoticeCensus"),
    ("bench_stayreports", "RequestForPayment", "RawRequestForPayment"),
    ("bench_periodreports", "DailyProration/iterations:1/manual_time", "RawDailyProration/iterations:1/manual_time"),
    ("bench_periodreports", "MonthlyDoctorsIncome/iterations:1/manual_time", "RawMonthlyDoctorsIncome/iterations:1/manual_time"),
    ("bench_periodreports", "ListOfAccountBalance/iterations:1/manual_time", "RawListOfAccountBalance/iterations:1/manual_time"),
    ("bench_periodreports", "DischargeNoticeStatus/iterations:1/manual_time", "RawDischargeNoticeStatus/iterations:1/manual_time"),
    ("bench_periodreports", "OpdCensusByBalances/iterations:1/manual_time", "RawOpdCensusByBalances/iterations:1/manual_time"),
    ("bench_periodreports", "OpdCensusWithBills/iterations:1/manual_time", "RawOpdCensusWithBills/iterations:1/manual_time"),
    ("bench_periodreports", "PersonalAccountsWithBalances/iterations:1/manual_time", "RawPersonalAccountsWithBalances/iterations:1/manual_time"),
    ("bench_periodreports", "DoctorsPerformanceSummary/iterations:1/manual_time", "RawDoctorsPerformanceSummary/iterations:1/manual_time"),
    ("bench_periodreports", "DoctorsPerformance190000Up/iterations:1/manual_time", "RawDoctorsPerformance190000Up/iterations:1/manual_time"),
    ("bench_periodreports", "DoctorsBusinessVolume/iterations:1/manual_time", "RawDoctorsBusinessVolume/iterations:1/manual_time"),
    ("bench_periodreports", "SummaryOfDailyCharges/iterations:1/manual_time", "RawSummaryOfDailyCharges/iterations:1/manual_time"),
    ("bench_periodreports", "DailyIncomeNetSummary/iterations:1/manual_time", "RawDailyIncomeNetSummary/iterations:1/manual_time"),
    ("bench_periodreports", "DailyIncomeSummary/iterations:1/manual_time", "RawDailyIncomeSummary/iterations:1/manual_time"),
    ("bench_periodreports", "IncomeNetSummaryMonth/iterations:1/manual_time", "RawIncomeNetSummaryMonth/iterations:1/manual_time"),
    ("bench_periodreports", "ComparativeReport/iterations:1/manual_time", "RawComparativeReport/iterations:1/manual_time"),
    ("bench_periodreports", "MonthlyDepartmentalIncome/iterations:1/manual_time", "RawMonthlyDepartmentalIncome/iterations:1/manual_time"),
    ("bench_periodreports", "PatientsWithDiscount/iterations:1/manual_time", "RawPatientsWithDiscount/iterations:1/manual_time"),
    ("bench_periodreports", "AccountStatusByBalance/iterations:1/manual_time", "RawAccountStatusByBalance/iterations:1/manual_time"),
    ("bench_periodreports", "AccountStatusByStation/iterations:1/manual_time", "RawAccountStatusByStation/iterations:1/manual_time"),
    ("bench_periodreports", "AccountStatusByNameCutOff/iterations:1/manual_time", "RawAccountStatusByNameCutOff/iterations:1/manual_time"),
    ("bench_periodreports", "AccountStatusByStationCutOff/iterations:1/manual_time", "RawAccountStatusByStationCutOff/iterations:1/manual_time"),
    ("bench_periodreports", "PersonalAccountsEarly/iterations:1/manual_time", "RawPersonalAccountsEarly/iterations:1/manual_time"),
    ("bench_periodreports", "PersonalAccountsBeforeFirst/iterations:1/manual_time", "RawPersonalAccountsBeforeFirst/iterations:1/manual_time"),
    ("bench_periodreports", "DetailedDailyCharges/iterations:1/manual_time", "RawDetailedDailyCharges/iterations:1/manual_time"),
    ("bench_periodreports", "IncomeDetailedGross/iterations:1/manual_time", "RawIncomeDetailedGross/iterations:1/manual_time"),
    ("bench_periodreports", "DoctorsPerformanceBreakdown/iterations:1/manual_time", "RawDoctorsPerformanceBreakdown/iterations:1/manual_time"),
    ("bench_polls", "DischargeNoticePoll", "RawDischargeNotices"),
    ("bench_polls", "ConsolidationPoll", "RawConsolidation"),
    ("bench_polls", "PharmacyPoll", "RawPharmacy"),
    ("bench_statements", "StatementWhole", "StatementRawQuery"),
    ("bench_reports", "StatementToPdf", "StatementToPdfThroughTextDocument"),
    ("bench_reports", "WorkbookStreamed/100000/iterations:1", "WorkbookRaw/100000/iterations:1"),
]


STANDARD = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
            "iterations", "real_time", "cpu_time"}


def ms(entry, key="real_time"):
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    return entry[key] * factor


def fmt(v):
    if v >= 100:
        return f"{v:,.0f} ms"
    if v >= 1:
        return f"{v:.3g} ms"
    return f"{v * 1000:.3g} µs" if v < 0.1 else f"{v:.3g} ms"


def main(folder):
    # runs[file][name] = list of per-run dicts {median, cpu, reps, first}
    runs = defaultdict(lambda: defaultdict(list))
    for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
        file = os.path.basename(path).split(".")[0]
        try:
            data = json.load(open(path))
        except (OSError, ValueError):
            print(f"unreadable: {path}")
            continue
        per = defaultdict(lambda: {"reps": [], "cpu": [], "median": None, "cpumedian": None, "counters": defaultdict(list)})
        for b in data.get("benchmarks", []):
            name = b["run_name"]
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    per[name]["median"] = ms(b)
                    per[name]["cpumedian"] = ms(b, "cpu_time")
                continue
            per[name]["reps"].append(ms(b))
            per[name]["cpu"].append(ms(b, "cpu_time"))
            for key, value in b.items():
                if key not in STANDARD and isinstance(value, (int, float)):
                    per[name]["counters"][key].append(value)
        for name, p in per.items():
            if p["median"] is None:
                p["median"] = statistics.median(p["reps"])
                p["cpumedian"] = statistics.median(p["cpu"])
            runs[file][name].append(p)
    print("| benchmark | case | runs | median of run medians | range of repetitions | first call of each run | processor time | counters (median of repetitions) |")
    print("|---|---|---|---|---|---|---|---|")
    for file in sorted(runs):
        for name in sorted(runs[file]):
            rs = runs[file][name]
            med = statistics.median(r["median"] for r in rs)
            reps = [v for r in rs for v in r["reps"]]
            first = ", ".join(fmt(r["reps"][0]) for r in rs)
            cpu = statistics.median(r["cpumedian"] for r in rs)
            keys = sorted({k for r in rs for k in r["counters"]})
            counters = ", ".join(f"{k} {statistics.median(v for r in rs for v in r['counters'].get(k, [])):.4g}" for k in keys)
            print(f"| {file} | {name} | {len(rs)} | {fmt(med)} | {fmt(min(reps))}–{fmt(max(reps))} | {first} | {fmt(cpu)} | {counters} |")
    for path in sorted(glob.glob(os.path.join(folder, "bench_datagen.*.txt"))):
        peak = [line.strip() for line in open(path) if line.startswith("peak ")]
        if peak:
            print(f"| bench_datagen | {os.path.basename(path)} | {peak[-1]} |")
    print()
    print("| benchmark | ours / baseline | runs | ratio (median of the runs' ratios) | range | processor-time ratio |")
    print("|---|---|---|---|---|---|")
    for file, a, b in PAIRS:
        ra, rb = runs.get(file, {}).get(a), runs.get(file, {}).get(b)
        if not ra or not rb:
            continue
        ratios = [x["median"] / y["median"] for x, y in zip(ra, rb)]
        cpu = [x["cpumedian"] / y["cpumedian"] for x, y in zip(ra, rb) if y["cpumedian"]]
        print(f"| {file} | {a} / {b} | {len(ratios)} | {statistics.median(ratios):.2f} | {min(ratios):.2f}–{max(ratios):.2f} |"
              f" {statistics.median(cpu):.2f} |" if cpu else " — |")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
