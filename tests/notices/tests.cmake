billing_add_test(test_notices
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DischargeQueueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClearanceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatusListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CutOffAndPharmacyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoomTransferTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CertificateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CashBasisTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClaimSlipTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpecialProceduresTest.cpp
  LIBS notices shell)
