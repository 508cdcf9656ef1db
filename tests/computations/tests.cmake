billing_add_test(test_computations
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FeesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscountRatesTest.cpp
  LIBS computations shell)
