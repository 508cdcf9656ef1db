billing_add_test(test_breakdowns
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BreakdownSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShareBreakdownTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveSharesTest.cpp
  LIBS breakdowns platform_reportengine)
