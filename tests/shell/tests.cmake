billing_add_test(test_shell
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/frmMainSelectionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramStartTest.cpp
  LIBS shell)
