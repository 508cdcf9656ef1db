billing_add_test(test_platform_db UNRECORDED
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MoneyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordsetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EmbeddedBackendTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerBackendTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TsqlAdapterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SchemaAndFuzzTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementWritesTest.cpp
  LIBS platform_db)
target_compile_definitions(test_platform_db PRIVATE DB_TEST_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
