billing_add_test(test_admin
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AdminWindowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserAdminTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportMenusTest.cpp
  LIBS admin shell)
