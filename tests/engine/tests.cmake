# The window tests once more on a real X server (Xvfb), when xvfb-run is installed. Labelled
# "xvfb" so that they can be skipped with -LE xvfb.
find_program(QM_XVFB_RUN xvfb-run)
if(QM_XVFB_RUN)
  add_test(NAME BackendWindow.UnderXvfb
           COMMAND ${QM_XVFB_RUN} -a $<TARGET_FILE:test_engine> --gtest_filter=BackendWindow.*)
  set_tests_properties(BackendWindow.UnderXvfb PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;QUILLMERE_RESOURCE_DIR=${QUILLMERE_RESOURCE_DIR}"
    LABELS "engine;xvfb" TIMEOUT 60)
endif()

# The engine demo builds its scene headless and writes a screenshot. Not run in the sanitizer
# build: the graphics drivers leak, and only the test programs carry the suppressions
# (tests/support/driver_leak_suppressions.cpp).
add_test(NAME EngineDemo.WritesScreenshot
         COMMAND $<TARGET_FILE:quillmere-engine-demo> ${CMAKE_BINARY_DIR}/engine-demo.png)
set_tests_properties(EngineDemo.WritesScreenshot PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QUILLMERE_RESOURCE_DIR=${QUILLMERE_RESOURCE_DIR}"
  LABELS "engine;nosan" TIMEOUT 60)
