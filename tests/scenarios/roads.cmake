billing_add_test(test_scenarios_roads
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AdministrationScenario.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AccountsScenario.cpp
  LIBS shell)
# The administration scenario runs the database tool itself.
add_dependencies(test_scenarios_roads billing-db)
target_compile_definitions(test_scenarios_roads PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
