# The string files are written from one table; fail when someone edited a file instead.
find_program(QM_PYTHON3 python3)
if(QM_PYTHON3)
  add_test(NAME StringFiles.MatchTheirTable
    COMMAND ${QM_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/strings/make_strings.py --check)
  set_tests_properties(StringFiles.MatchTheirTable PROPERTIES LABELS app)
endif()
