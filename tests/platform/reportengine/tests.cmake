billing_add_test(test_platform_reportengine
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ReportFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DefinitionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ValueFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewerTest.cpp
  LIBS platform_reportengine)
target_compile_definitions(test_platform_reportengine PRIVATE
  REPORTENGINE_TEST_REPORTS="${CMAKE_CURRENT_LIST_DIR}/reports"
  REPORTENGINE_README="${CMAKE_SOURCE_DIR}/REPORTS/README.md")
add_dependencies(test_platform_reportengine billing-db)
target_compile_definitions(test_platform_reportengine PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
