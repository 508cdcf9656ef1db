billing_add_test(test_admin_income
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/IncomeReportDateTest.cpp
  LIBS admin_income)
