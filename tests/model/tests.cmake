# The simulation tool prints its whole report for a small run and rejects bad options.
add_test(NAME quillmere_sim_report COMMAND quillmere-sim --deals 20 --seed 3)
set_tests_properties(quillmere_sim_report PROPERTIES
  LABELS model
  PASS_REGULAR_EXPRESSION "draw three +alwaysSearch true .*100 failed attempts of 500 moves.*draw three +100 failed")
add_test(NAME quillmere_sim_bad_option COMMAND quillmere-sim --deals zero)
set_tests_properties(quillmere_sim_bad_option PROPERTIES LABELS model WILL_FAIL TRUE)
