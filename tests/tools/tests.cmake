billing_add_test(test_tools
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BillingDbToolTest.cpp
  LIBS billingdb_tool)
# The disk-full test runs the tool itself on a small file system of its own.
add_dependencies(test_tools billing-db)
target_compile_definitions(test_tools PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
