billing_add_test(test_accounts
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PartitionStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransferAccountTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComponentsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateAccountTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConsolidationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TwoStationsConsolidationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RefundVoucherTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AllocationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoyaltyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MasterFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PromissoryNoteTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CoMakerEntryTest.cpp
  LIBS accounts)
# Another station is the database tool in a process of its own.
add_dependencies(test_accounts billing-db)
target_compile_definitions(test_accounts PRIVATE BILLING_DB_TOOL="$<TARGET_FILE:billing-db>")
