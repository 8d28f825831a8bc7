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

# The alert preview draws the alert headless in English and German. Not run in the sanitizer
# build: the graphics drivers leak, and only the test programs carry the suppressions.
add_test(NAME AlertPreview.MakeOutputDirectory
         COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/alert-preview)
set_tests_properties(AlertPreview.MakeOutputDirectory PROPERTIES
  FIXTURES_SETUP alert_preview_dir LABELS "app;nosan")
add_test(NAME AlertPreview.WritesTheAlertPictures
         COMMAND $<TARGET_FILE:quillmere-layouts> ${CMAKE_BINARY_DIR}/alert-preview)
set_tests_properties(AlertPreview.WritesTheAlertPictures PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QUILLMERE_RESOURCE_DIR=${QUILLMERE_RESOURCE_DIR}"
  FIXTURES_REQUIRED alert_preview_dir
  LABELS "app;nosan" TIMEOUT 60)
