billing_add_test(test_finder
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FinderTest.cpp
  LIBS finder)
