billing_add_test(test_platform_db
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MoneyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordsetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EmbeddedBackendTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerBackendTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TsqlAdapterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SchemaAndFuzzTest.cpp
  LIBS platform_db)
target_compile_definitions(test_platform_db PRIVATE DB_TEST_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")

# A libFuzzer target for the statement adapter, where the compiler can build one.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(fuzz_tsql_translate ${CMAKE_CURRENT_LIST_DIR}/fuzz_tsql_translate.cpp)
  target_compile_options(fuzz_tsql_translate PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_tsql_translate PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_tsql_translate PRIVATE platform_db)
endif()
