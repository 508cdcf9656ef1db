billing_add_test(test_platform_ui ON_DISPLAY
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/WindowConventionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FlatButtonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DatePickerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LeaveCheckTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TypedTextTest.cpp
  LIBS platform_ui)
