# The content mutation test: mutants of the shipped scene and prefab files run in the
# real game under the sanitizers. ROACH_MUTATION_CASES sets how many (a few hundred by
# default, spread over a few ctest entries so they run side by side).
add_executable(content_mutation ${CMAKE_CURRENT_LIST_DIR}/driver/ContentMutation.cpp)
target_link_libraries(content_mutation PRIVATE nlohmann_json::nlohmann_json roach_warnings)

set(ROACH_MUTATION_CASES 300 CACHE STRING "Content mutation cases run by the tests")
set(ROACH_MUTATION_SHARDS 6 CACHE STRING "ctest entries the mutation cases are spread over")
math(EXPR _per_shard "(${ROACH_MUTATION_CASES} + ${ROACH_MUTATION_SHARDS} - 1) / ${ROACH_MUTATION_SHARDS}")
math(EXPR _last_shard "${ROACH_MUTATION_SHARDS} - 1")
foreach(shard RANGE ${_last_shard})
  math(EXPR _first "${shard} * ${_per_shard}")
  add_test(NAME ContentMutation.Shard${shard}
    COMMAND content_mutation --game $<TARGET_FILE:roach-relay> --content ${PROJECT_SOURCE_DIR}/content
            --cases ${_per_shard} --first ${_first} --seed 1)
  set_tests_properties(ContentMutation.Shard${shard} PROPERTIES TIMEOUT 1800)
endforeach()
