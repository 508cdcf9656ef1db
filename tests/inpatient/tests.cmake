billing_add_test(test_inpatient ON_DISPLAY
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InPatientOpeningTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientKeysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientTabsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientCloseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientEntryGridTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientChargeEntryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientSaveChargesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientStatementBarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientConfirmationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientSlipsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientAccountTabsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientNoticeWindowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientAccountButtonsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPatientTabVisitsTest.cpp
  LIBS inpatient finder shell accounts)
add_dependencies(test_inpatient billing-db)
target_compile_definitions(test_inpatient PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
