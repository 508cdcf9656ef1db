billing_add_test(test_computations
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FeesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscountRatesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscountEntryTest.cpp
  LIBS computations shell)
