# The string files are written from one table; fail when someone edited a file instead.
find_program(QM_PYTHON3 python3)
if(QM_PYTHON3)
  add_test(NAME StringFiles.MatchTheirTable
    COMMAND ${QM_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/strings/make_strings.py --check)
  set_tests_properties(StringFiles.MatchTheirTable PROPERTIES LABELS app)
endif()

# The layout files are written from one description; fail when someone edited a file instead.
if(QM_PYTHON3)
  add_test(NAME LayoutFiles.MatchTheirDescription
    COMMAND ${QM_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/layouts/make_layouts.py --check)
  set_tests_properties(LayoutFiles.MatchTheirDescription PROPERTIES LABELS app)
endif()
