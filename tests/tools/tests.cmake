billing_add_test(test_tools
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BillingDbToolTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcedureCoverageTest.cpp
  LIBS billingdb_tool)
# The disk-full test runs the tool itself on a small file system of its own.
add_dependencies(test_tools billing-db)
target_compile_definitions(test_tools PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
# The procedure test reads the program's sources and reports.
target_compile_definitions(test_tools PRIVATE SOURCE_FOLDER="${CMAKE_SOURCE_DIR}")
