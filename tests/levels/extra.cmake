# Every level's solution is played headless (one ctest entry a level, so they run in
# parallel), then one entry checks them all together: which do not win, the sum of times.
# Every level is also played untouched for its first seconds (LevelIdle.LevelN).
add_executable(level_solutions ${CMAKE_CURRENT_LIST_DIR}/solutions/LevelSolutions.cpp)
roach_link_folders(level_solutions app)
add_dependencies(level_solutions sounds)

set(_levels_json ${PROJECT_SOURCE_DIR}/content/levels.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_levels_json})
file(READ ${_levels_json} _levels_text)
string(JSON _level_count LENGTH ${_levels_text} levels)
set(_reports ${CMAKE_CURRENT_BINARY_DIR}/solution-reports)
foreach(n RANGE 1 ${_level_count})
  add_test(NAME "LevelSolution.Level${n}" COMMAND level_solutions play ${n} ${_reports}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties("LevelSolution.Level${n}" PROPERTIES FIXTURES_SETUP LevelSolutions TIMEOUT 600)
  # Nobody touches anything: the hero must live through the first seconds.
  add_test(NAME "LevelIdle.Level${n}" COMMAND level_solutions idle ${n} ${_reports}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endforeach()
add_test(NAME "LevelSolution.AllWinWithinTheTotalTime" COMMAND level_solutions total ${_reports}
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties("LevelSolution.AllWinWithinTheTotalTime" PROPERTIES FIXTURES_REQUIRED LevelSolutions)

# The level checker over the shipped content.
add_test(NAME "CheckLevels.ShippedContent" COMMAND roach-relay check-levels WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})

# The level catalogue (tools/levels): the generated files match it, no crew member rests over
# a fork, pit or saw on the first frame, and no plan crawls a member over a pad that is on.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_test(NAME "LevelCatalogue.FilesCrewPlacesAndPlans" COMMAND ${Python3_EXECUTABLE} tools/levels/levelgen.py --check
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endif()
