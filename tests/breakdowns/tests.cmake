billing_add_test(test_breakdowns
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BreakdownSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShareBreakdownTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveSharesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TwoCompanyAndPersonalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FooterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementListsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SecondHmoSharesTest.cpp
  LIBS breakdowns platform_reportengine)
# Another station is the database tool in a process of its own.
add_dependencies(test_breakdowns billing-db)
target_compile_definitions(test_breakdowns PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
