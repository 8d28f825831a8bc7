# The end-to-end tests drive the real application through the autoplay tool's driver, and
# start the tool itself as a separate process for the kill-and-relaunch test.
target_sources(test_e2e PRIVATE ${CMAKE_SOURCE_DIR}/tools/autoplay/Autoplay.cpp)
target_include_directories(test_e2e PRIVATE ${CMAKE_SOURCE_DIR}/tools/autoplay)
add_dependencies(test_e2e quillmere-autoplay)
target_compile_definitions(test_e2e PRIVATE QM_AUTOPLAY="$<TARGET_FILE:quillmere-autoplay>")

# The bridge tests run the game scene against the recording Java stand-in through the same
# driver.
target_sources(test_bridge PRIVATE ${CMAKE_SOURCE_DIR}/tools/autoplay/Autoplay.cpp)
target_include_directories(test_bridge PRIVATE ${CMAKE_SOURCE_DIR}/tools/autoplay)
