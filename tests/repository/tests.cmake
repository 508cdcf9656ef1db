# No file of the source tree holds what a merge left unresolved; the check itself is tried on a fixture.
add_test(NAME conflict_markers COMMAND ${CMAKE_CURRENT_LIST_DIR}/conflict-markers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME conflict_markers_check COMMAND ${CMAKE_CURRENT_LIST_DIR}/conflict-markers-test.sh)
