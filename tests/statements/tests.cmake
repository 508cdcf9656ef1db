billing_add_test(test_statements
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StatementsFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LedgerStatementsTest.cpp
  LIBS statements)
