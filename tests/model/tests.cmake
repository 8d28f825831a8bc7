# The simulation tool prints its whole report for a small run and rejects bad options.
add_test(NAME quillmere_sim_report COMMAND quillmere-sim --deals 20 --seed 3)
set_tests_properties(quillmere_sim_report PROPERTIES
  LABELS model
  PASS_REGULAR_EXPRESSION "draw three +alwaysSearch true .*100 failed attempts of 500 moves.*draw three +100 failed")
add_test(NAME quillmere_sim_bad_option COMMAND quillmere-sim --deals zero)
set_tests_properties(quillmere_sim_bad_option PROPERTIES LABELS model WILL_FAIL TRUE)

# The complete solver's tool: a deal by seed is won and its line replays; a lost one says how it
# was proved; a short bench prints every figure; bad options are refused.
add_test(NAME quillmere_solve_seed COMMAND quillmere-solve --seed 3 --draw 1)
set_tests_properties(quillmere_solve_seed PROPERTIES
  LABELS model
  PASS_REGULAR_EXPRESSION "verdict: won.*line of [0-9]+ moves:.*AD T6>F1.*line replayed: the table is solved.*moves tried")
add_test(NAME quillmere_solve_lost_deal COMMAND quillmere-solve --seed 44 --draw 1)
set_tests_properties(quillmere_solve_lost_deal PROPERTIES
  LABELS model
  PASS_REGULAR_EXPRESSION "verdict: lost .*proved by the freer game: some card can never leave its place.*search: 0 moves tried")
add_test(NAME quillmere_solve_bench COMMAND quillmere-solve --bench 4 --seed 1 --draw 3 --budget 200)
set_tests_properties(quillmere_solve_bench PROPERTIES
  LABELS model
  PASS_REGULAR_EXPRESSION "4 deals of seeds 1 to 4, draw 3.*won [0-9]+ .*lost [0-9]+ .*undecided [0-9]+.*lost: [0-9]+ .* proved by the freer game before any search, [0-9]+ .* by the search.*winnable .*95 % CI.*median .*p99 .*moves tried: [0-9]+ a second")
add_test(NAME quillmere_solve_seed_list COMMAND quillmere-solve --seeds 3,7 --draw 1 --budget 200)
set_tests_properties(quillmere_solve_seed_list PROPERTIES
  LABELS model
  PASS_REGULAR_EXPRESSION "2 deals of seeds 3 \\.\\.\\. 7, draw 1.*won [0-9]+ ")
add_test(NAME quillmere_solve_bad_seed_list COMMAND quillmere-solve --seeds 3,x --draw 1)
set_tests_properties(quillmere_solve_bad_seed_list PROPERTIES LABELS model WILL_FAIL TRUE)
add_test(NAME quillmere_solve_bad_option COMMAND quillmere-solve --draw 2)
set_tests_properties(quillmere_solve_bad_option PROPERTIES LABELS model WILL_FAIL TRUE)
add_test(NAME quillmere_solve_missing_file COMMAND quillmere-solve --file no-such-tbl.dc)
set_tests_properties(quillmere_solve_missing_file PROPERTIES LABELS model WILL_FAIL TRUE)
add_test(NAME quillmere_solve_saved_file COMMAND quillmere-solve --file ${CMAKE_SOURCE_DIR}/tests/data/storage/tbl.dc)
set_tests_properties(quillmere_solve_saved_file PROPERTIES
  LABELS model
  PASS_REGULAR_EXPRESSION "saved game .*verdict: won.*line replayed: the table is solved")
add_test(NAME quillmere_solve_each_deal COMMAND quillmere-solve --bench 2 --seed 3 --draw 1 --nodes 20000 --each)
set_tests_properties(quillmere_solve_each_deal PROPERTIES
  LABELS model
  PASS_REGULAR_EXPRESSION "seed 3: won, [0-9]+ moves tried, [0-9]+ positions, line of [1-9][0-9]* moves [0-9a-f]+\nseed 4: [a-z]+, ")
add_test(NAME quillmere_solve_each_alone COMMAND quillmere-solve --seed 3 --each)
set_tests_properties(quillmere_solve_each_alone PROPERTIES LABELS model WILL_FAIL TRUE)
