billing_add_test(test_breakdowns
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BreakdownSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShareBreakdownTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveSharesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TwoCompanyAndPersonalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FooterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementListsTest.cpp
  LIBS breakdowns platform_reportengine)
