# A billing day through the real windows: the in-patient road, administration and accounts.
# scripts/sanitize.sh selects them by their label.
billing_add_test(test_scenarios ON_DISPLAY LABELS scenarios
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InPatientDayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AdministrationScenario.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AccountsScenario.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutPatientDayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowScenario.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SeniorDiscountScenario.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyboardScenario.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HospitalSetUpScenario.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveRightsScenario.cpp
  LIBS inpatient outpatient finder shell)
# The administration scenario runs the database tool itself.
add_dependencies(test_scenarios billing-db)
target_compile_definitions(test_scenarios PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
# The set-up scenario runs the README's commands.
target_compile_definitions(test_scenarios PRIVATE SOURCE_FOLDER="${CMAKE_SOURCE_DIR}")
