billing_add_test(test_outpatient ON_DISPLAY
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VisitDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HbpsTabTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutPatientOpeningTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutPatientCloseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutPatientFeeGridTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutPatientTabsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutPatientChargeGridTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscountTabTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutPatientTabVisitsTest.cpp
  LIBS outpatient stay accounts finder shell)
# Another station is the database tool in a process of its own.
add_dependencies(test_outpatient billing-db)
target_compile_definitions(test_outpatient PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
