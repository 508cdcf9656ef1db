billing_add_test(test_database
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SchemaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChargeLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LedgerRuleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataGeneratorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementPortabilityTest.cpp
  LIBS platform_db billing_datagen)
# The portability test reads the program's sources.
target_compile_definitions(test_database PRIVATE SOURCE_FOLDER="${CMAKE_SOURCE_DIR}")
