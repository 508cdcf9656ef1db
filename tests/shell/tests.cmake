billing_add_test(test_shell
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/frmMainSelectionTest.cpp
  LIBS shell)
