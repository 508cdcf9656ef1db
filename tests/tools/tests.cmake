billing_add_test(test_tools
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BillingDbToolTest.cpp
  LIBS billingdb_tool)
