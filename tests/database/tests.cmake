billing_add_test(test_database
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SchemaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChargeLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataGeneratorTest.cpp
  LIBS platform_db billing_datagen)
