billing_add_test(test_computations
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FeesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscountRatesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscountEntryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscountComputationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BenefitTest.cpp
  LIBS computations shell)
# Another station is the database tool in a process of its own.
add_dependencies(test_computations billing-db)
target_compile_definitions(test_computations PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
