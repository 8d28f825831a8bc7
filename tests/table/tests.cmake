# The table preview draws a dealt table and the three face-style previews headless. Not run in
# the sanitizer build: the graphics drivers leak, and only the test programs carry the
# suppressions.
add_test(NAME TablePreview.WritesTableAndFacePreviews
         COMMAND $<TARGET_FILE:quillmere-table-preview> ${CMAKE_BINARY_DIR}/table-preview/table.png
                 --face-previews ${CMAKE_BINARY_DIR}/table-preview --seed 7)
set_tests_properties(TablePreview.WritesTableAndFacePreviews PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QUILLMERE_RESOURCE_DIR=${QUILLMERE_RESOURCE_DIR}"
  FIXTURES_REQUIRED table_preview_dir
  LABELS "table;nosan" TIMEOUT 60)
add_test(NAME TablePreview.MakeOutputDirectory
         COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/table-preview)
set_tests_properties(TablePreview.MakeOutputDirectory PROPERTIES
  FIXTURES_SETUP table_preview_dir LABELS "table;nosan")

# The screenshot series plays a seeded game to its end through taps and drags and fails when a
# card is not where the table says after a move.
add_test(NAME TableSeries.PlaysASeededGameToTheWin
         COMMAND $<TARGET_FILE:quillmere-table-series> ${CMAKE_BINARY_DIR}/table-series --seed 3)
set_tests_properties(TableSeries.PlaysASeededGameToTheWin PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QUILLMERE_RESOURCE_DIR=${QUILLMERE_RESOURCE_DIR}"
  LABELS "table;nosan" TIMEOUT 120)
