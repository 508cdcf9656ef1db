billing_add_test(test_scenarios
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InPatientDayTest.cpp
  LIBS inpatient finder shell)
