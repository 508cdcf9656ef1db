billing_add_test(test_reports
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ReportsFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportRoutinesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShowReportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExportReportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EveryDefinitionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DefinitionReadingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportsOverAHospitalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportCostTest.cpp
  LIBS reports billing_datagen)
target_compile_definitions(test_reports PRIVATE
  REPORTS_TEST_DEFINITIONS="${CMAKE_CURRENT_LIST_DIR}/reports"
  REPORTS_CHECK_SAMPLES="${CMAKE_CURRENT_LIST_DIR}/definitions")
