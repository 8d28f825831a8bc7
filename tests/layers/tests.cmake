# The layer wall's two gaps that the include path cannot close: no relative include under src/,
# and no layer object using a symbol that only a layer above it (or beside it) defines.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME layers_no_relative_include
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/relative_includes.py ${CMAKE_SOURCE_DIR}/src)
set_tests_properties(layers_no_relative_include PROPERTIES LABELS layers)

get_property(qm_layer_targets GLOBAL PROPERTY QM_LAYERS)
set(qm_layer_arguments)
foreach(target ${qm_layer_targets})
  string(REGEX REPLACE "^qm_" "" layer ${target})
  get_property(below GLOBAL PROPERTY QM_LAYER_BELOW_${layer})
  string(REPLACE ";" "," below "${below}")
  list(APPEND qm_layer_arguments "${layer}=${below}:$<JOIN:$<TARGET_OBJECTS:${target}>,$<COMMA>>")
endforeach()
add_test(NAME layers_no_upward_symbol
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/layer_symbols.py ${CMAKE_NM} ${qm_layer_arguments})
set_tests_properties(layers_no_upward_symbol PROPERTIES LABELS layers)

# Each check must see a planted crossing: a relative include in a small planted tree, and the
# table layer's objects checked as if the layer might use nothing, so that its use of the model
# crosses the wall.
add_test(NAME layers_relative_include_is_found
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/relative_includes.py ${CMAKE_CURRENT_LIST_DIR}/planted/src)
set_tests_properties(layers_relative_include_is_found PROPERTIES LABELS layers
  PASS_REGULAR_EXPRESSION "src/model/Upward.h:4: relative include \"../control/GameScene.h\"")
add_test(NAME layers_upward_symbol_is_found
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/layer_symbols.py ${CMAKE_NM}
    "model=:$<JOIN:$<TARGET_OBJECTS:qm_model>,$<COMMA>>"
    "table=:$<JOIN:$<TARGET_OBJECTS:qm_table>,$<COMMA>>")
set_tests_properties(layers_upward_symbol_is_found PROPERTIES LABELS layers
  PASS_REGULAR_EXPRESSION "layer table uses STable::[^\n]*, which only model defines")
