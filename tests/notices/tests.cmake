billing_add_test(test_notices
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DischargeQueueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClearanceTest.cpp
  LIBS notices shell)
