/*
 * A compile-time table that ties each account setting's stored flag name to the record that holds
 * it, to its check box on the Close/Open Account tab and to the caption beside that box, listed in
 * the order the settings are read.
 */
#pragma once

namespace inpatient {

// The 37 account settings of an admission in load order: flag, whether the admission (true) or the
// cash-basis row holds it, the Close/Open Account tab's check box, its caption.
struct AccountFlag {
    // Kept with its exact capitalisation, which differs between entries (Okeyph, okeyct, OkeyICU),
    // so any exact comparison of names must match it letter for letter.
    const char *flag;
    // True for the first twelve entries, up to and including cashbasis, and false for the
    // remaining twenty-five.
    bool admission;
    // Object name of the box, different for every entry; it need not echo the flag, e.g. okeyOB
    // goes with chkWC and okeyCU with chkCCU.
    const char *box;
    const char *caption;
};

inline constexpr AccountFlag kAccountFlags[] = {
    {"Okeyph", true, "chkPH", "Pharmacy"},
    {"okeyct", true, "chkCT", "CT Scan"},
    {"okeyhs", true, "chkHS", "Heart"},
    {"okeylab", true, "chkLB", "Laboratory"},
    {"okeynu", true, "chkNuclear", "Nuclear"},
    {"okeypt", true, "chkPT", "Rehab. Med."},
    {"okeycs", true, "chkCS", "CS"},
    {"okeyultra", true, "chkUS", "Ultra"},
    {"okeyxray", true, "chkXR", "X-ray"},
    {"okeyau", true, "chkAudio", "Audio"},
    {"okeyrts", true, "chkRTS", "RTS"},
    {"cashbasis", true, "chkCashBasis", "Cash Basis (All Cost Centers)"},
    {"WithPromisoryNote", false, "chkPromisory", "With Promisory Note"},
    {"okeyDR", false, "chkDR", "Delivery Room"},
    {"okeyER", false, "chkER", "ER"},
    {"OkeyICU", false, "chkICU", "ICU"},
    {"OkeyDiet", false, "chkDiet", "Dietary"},
    {"OkeyNursery", false, "chkNursery", "Nursery"},
    {"okeyDI", false, "chkDI", "Hemodialysis"},
    {"okeyPICU", false, "chkPICU", "PICU"},
    {"OkeyMammo", false, "chkMammo", "Mammo"},
    {"OkeyEndo", false, "chkEndo", "Endo"},
    {"Okey3D", false, "chk3D", "3D"},
    {"OkeyBrachy", false, "chkBrachy", "Brachy"},
    {"OkeyChemo", false, "chkChemo", "Chemo"},
    {"OkeyLinac", false, "chkLinac", "Linac"},
    {"OkeyECG", false, "chkECG", "ECG"},
    {"OkeyOR", false, "chkOR", "OR"},
    {"OkeyMinorOR", false, "chkMinorOR", "Minor OR"},
    {"OkeyRadiation", false, "chkRadiation", "Radiation"},
    {"OkeyMRI", false, "chkMRI", "MRI"},
    {"okeyOB", false, "chkWC", "Center for Women"},
    {"okeyLR", false, "chkEye", "Eye Center"},
    {"okeyCU", false, "chkCCU", "CCU"},
    {"okeyNS", false, "chkNurse", "Nursing Stations"},
    {"OkeyOX", false, "chkOxygen", "Oxygen"},
    {"OptionalMedicareComputation", false, "chkOptionalMedicare", "Optional Medicare Computation"},
};

} // namespace inpatient
