billing_add_test(test_lookup
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RevenueCodeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpLookupTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DoctorBillTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ItemListingTest.cpp
  LIBS lookup)
