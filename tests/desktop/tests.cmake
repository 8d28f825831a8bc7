# The desktop tests start the real launcher (build/quillmere): its jar must be built, and the
# harness reads windows through Xlib.
find_package(X11 REQUIRED)
add_dependencies(test_desktop quillmere_desktop)
target_link_libraries(test_desktop PRIVATE X11::X11)
# The install test installs this build under a scratch prefix.
target_compile_definitions(test_desktop PRIVATE QM_CMAKE_COMMAND="${CMAKE_COMMAND}" QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The window tests need an X server: they run once more under Xvfb (a screen large enough for
# the portrait window at 85 % of its height, and for the landscape one), when xvfb-run is installed.
find_program(QM_XVFB_RUN xvfb-run)
if(QM_XVFB_RUN)
  add_test(NAME DesktopWindow.UnderXvfb
           COMMAND ${QM_XVFB_RUN} -a -s "-screen 0 1920x1080x24"
                   $<TARGET_FILE:test_desktop> --gtest_filter=DesktopWindow.*)
  set_tests_properties(DesktopWindow.UnderXvfb PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;QUILLMERE_RESOURCE_DIR=${QUILLMERE_RESOURCE_DIR}"
    LABELS "desktop;xvfb" TIMEOUT 300)
endif()

# The manners and the window-manager tests run under Xvfb with a window manager, as a desktop
# has one (full screen and the window's place are the window manager's business).
# Openbox is the window manager (scripts/setup.sh installs it); without it the tests that need
# one are skipped.
find_program(QM_OPENBOX openbox)
if(QM_XVFB_RUN)
  if(QM_OPENBOX)
    set(QM_MANNERS_COMMAND sh -c "${QM_OPENBOX} >/dev/null 2>&1 & sleep 1 && exec \"$1\" --gtest_filter=DesktopManners.*"
        sh $<TARGET_FILE:test_desktop>)
    set(QM_MANNERS_ENV "QM_TEST_WINDOW_MANAGER=openbox")
  else()
    set(QM_MANNERS_COMMAND $<TARGET_FILE:test_desktop> --gtest_filter=DesktopManners.*)
    set(QM_MANNERS_ENV "")
  endif()
  add_test(NAME DesktopManners.UnderXvfb
           COMMAND ${QM_XVFB_RUN} -a -s "-screen 0 1920x1080x24" ${QM_MANNERS_COMMAND})
  set_tests_properties(DesktopManners.UnderXvfb PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;QUILLMERE_RESOURCE_DIR=${QUILLMERE_RESOURCE_DIR};${QM_MANNERS_ENV}"
    LABELS "desktop;xvfb" TIMEOUT 300)
endif()
