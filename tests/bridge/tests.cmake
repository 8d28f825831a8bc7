# The bridge tests run the game's LocalInfo against a real virtual machine. Only the loader
# helper is on the class path; the desktop jar (with a native loader beside it) and a recording
# stand-in of tools.LocalInfo are reached through class loaders the tests switch between.
include(UseJava)
add_jar(qm_bridge_support
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/java/bridgetest/Loaders.java
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/bridge)
add_jar(qm_bridge_native
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/java-native/bridgetest/natives/NativeLoader.java
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/bridge)
add_jar(qm_bridge_double
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/java-double/tools/LocalInfo.java
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/bridge)
add_dependencies(test_bridge qm_bridge_support qm_bridge_native qm_bridge_double quillmere_desktop)
target_compile_definitions(test_bridge PRIVATE
  QM_BRIDGE_SUPPORT_JAR="$<TARGET_PROPERTY:qm_bridge_support,JAR_FILE>"
  QM_BRIDGE_NATIVE_JAR="$<TARGET_PROPERTY:qm_bridge_native,JAR_FILE>"
  QM_BRIDGE_DOUBLE_JAR="$<TARGET_PROPERTY:qm_bridge_double,JAR_FILE>"
  QM_DESKTOP_JAR="$<TARGET_PROPERTY:quillmere_desktop,JAR_FILE>"
  QM_LIBRARY_FILE="$<TARGET_FILE:quillmere>")

# The gallery picker shows the desktop's file dialog only in a desktop session: those tests run
# once more on a real X server (Xvfb), when xvfb-run is installed.
find_program(QM_XVFB_RUN xvfb-run)
if(QM_XVFB_RUN)
  add_test(NAME BridgePicker.UnderXvfb
           COMMAND ${QM_XVFB_RUN} -a $<TARGET_FILE:test_bridge> --gtest_filter=BridgeWithDesktopClass.Picker*:BridgeGameScenePicker.*)
  set_tests_properties(BridgePicker.UnderXvfb PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;QUILLMERE_RESOURCE_DIR=${QUILLMERE_RESOURCE_DIR}"
    LABELS "bridge;xvfb" TIMEOUT 90)
endif()
