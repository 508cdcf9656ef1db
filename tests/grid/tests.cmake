billing_add_test(test_grid
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ctlGridTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FlexGridTest.cpp
  LIBS grid)
