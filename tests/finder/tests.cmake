billing_add_test(test_finder ON_DISPLAY
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FinderTest.cpp
  LIBS finder)
