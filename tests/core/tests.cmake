billing_add_test(test_core MOC
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ApprovalPromptsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginLogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LookupsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberSeriesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumbersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RightsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartupTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextRoutinesTest.cpp
  LIBS core)
