billing_add_test(test_database
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SchemaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChargeLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LedgerRuleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerGuardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineNumberTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveCostTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementRightsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConsolidationUpgradeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscountBasisUpgradeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CounterUpgradeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeptBalanceKindsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShareAccountUpgradeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CollationUpgradeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataGeneratorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementPortabilityTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AmountProductsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GroupKeysTest.cpp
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

# The server's install scripts parsed by the T-SQL grammar (tools/tsql-grammar): its checker is built
# once in the build folder (npm packages by name, the parser generated from the grammar), by a test
# of its own that the parsing tests wait for.
set(BILLING_TSQL_GRAMMAR_WORK "${CMAKE_BINARY_DIR}/tsql-grammar")
add_test(NAME server_scripts_grammar_checker COMMAND ${CMAKE_SOURCE_DIR}/tools/tsql-grammar/run)
set_tests_properties(server_scripts_grammar_checker PROPERTIES FIXTURES_SETUP tsql_grammar LABELS server-scripts
  TIMEOUT 1800 COST 1000 ENVIRONMENT "TSQL_GRAMMAR_WORK=${BILLING_TSQL_GRAMMAR_WORK}")
billing_add_test(test_server_scripts UNRECORDED LABELS server-scripts
  PROPERTIES TIMEOUT 1800 COST 1000 FIXTURES_REQUIRED tsql_grammar
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ServerGrammarTest.cpp)
target_compile_definitions(test_server_scripts PRIVATE SOURCE_FOLDER="${CMAKE_SOURCE_DIR}"
  TSQL_GRAMMAR_RUN="${CMAKE_SOURCE_DIR}/tools/tsql-grammar/run" TSQL_GRAMMAR_WORK="${BILLING_TSQL_GRAMMAR_WORK}")
