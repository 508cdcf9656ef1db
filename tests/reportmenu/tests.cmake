billing_add_test(test_report_menu
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ReportMenuEntriesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LedgerKindsReportsTest.cpp
  LIBS shell)
