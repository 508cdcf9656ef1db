billing_add_test(test_database
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SchemaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChargeLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LedgerRuleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerGuardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementRightsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConsolidationUpgradeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataGeneratorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementPortabilityTest.cpp
  LIBS platform_db billing_datagen billingdb_tool)
# The portability test reads the program's sources.
target_compile_definitions(test_database PRIVATE SOURCE_FOLDER="${CMAKE_SOURCE_DIR}")
# The texts every test of the run sent, checked once the last of them has ended: the record is
# emptied before the first test and read after the last (ctest runs both around any selection).
add_test(NAME statement_record_clear COMMAND ${CMAKE_COMMAND} -E rm -rf ${BILLING_STATEMENT_RECORD})
set_tests_properties(statement_record_clear PROPERTIES FIXTURES_SETUP statement_record)
add_test(NAME statement_record_portability COMMAND test_database --gtest_filter=RecordedStatementPortability.*)
set_tests_properties(statement_record_portability PROPERTIES FIXTURES_CLEANUP statement_record
  ENVIRONMENT "BILLING_STATEMENT_RECORD_CHECK=${BILLING_STATEMENT_RECORD}")
