billing_add_test(test_statements
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StatementsFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LedgerStatementsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SummarizedStatementsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StayAmountsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PhilHealthStatementsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementBarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DepartmentStatementsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AccountReportsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportsMenuInPatientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportsMenuOutPatientTest.cpp
  LIBS statements breakdowns inpatient outpatient finder shell billing_datagen)
