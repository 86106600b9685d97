# The preferences store's reader under libFuzzer, run for a few seconds as a
# test. Needs clang (the main build uses g++); without it the test is skipped.

set(_prefs_fuzz_sources
  ${PROJECT_SOURCE_DIR}/tests/engine/fuzz/PreferencesFormatFuzz.cpp
  ${PROJECT_SOURCE_DIR}/src/engine/internal/PreferencesFormat.cpp)
set(_prefs_fuzz_bin ${CMAKE_CURRENT_BINARY_DIR}/preferences_format_fuzzer)
set(_prefs_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz_preferences_format.d)

find_program(ROACH_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(ROACH_CLANGXX AND NOT DEFINED ROACH_CLANG_FUZZER_WORKS)
  # clang without its fuzzer runtime installed cannot link -fsanitize=fuzzer.
  set(_probe ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe.cpp)
  file(WRITE ${_probe} "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
  execute_process(COMMAND ${ROACH_CLANGXX} -fsanitize=fuzzer,address ${_probe} -o ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe
                  RESULT_VARIABLE _probe_result OUTPUT_QUIET ERROR_QUIET)
  if(_probe_result EQUAL 0)
    set(ROACH_CLANG_FUZZER_WORKS ON CACHE INTERNAL "clang can build libFuzzer targets")
  else()
    set(ROACH_CLANG_FUZZER_WORKS OFF CACHE INTERNAL "clang can build libFuzzer targets")
  endif()
endif()

if(ROACH_CLANGXX AND ROACH_CLANG_FUZZER_WORKS)
  add_custom_command(OUTPUT ${_prefs_fuzz_bin}
    COMMAND ${ROACH_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
            -I${PROJECT_SOURCE_DIR}/src ${_prefs_fuzz_sources} -o ${_prefs_fuzz_bin}
    DEPENDS ${_prefs_fuzz_sources} ${PROJECT_SOURCE_DIR}/src/engine/internal/PreferencesFormat.h
    COMMENT "Building the preferences reader fuzz target with clang"
    VERBATIM)
  add_custom_target(fuzz_preferences_format ALL DEPENDS ${_prefs_fuzz_bin})

  # A seed that reaches past the header; the fuzzer grows the corpus from it.
  file(MAKE_DIRECTORY ${_prefs_fuzz_dir}/corpus ${_prefs_fuzz_dir}/artifacts)
  file(WRITE ${_prefs_fuzz_dir}/corpus/seed
       "RoachRelayPreferences 1 3\ns 1 2\nkab\ni 1 3\nn-42\nf 1 4\nf12.5\nend 0123456789abcdef\n")
  add_test(NAME PreferencesFormat.Fuzz
    COMMAND ${_prefs_fuzz_bin} -max_total_time=5 -timeout=5 -malloc_limit_mb=64
            -artifact_prefix=${_prefs_fuzz_dir}/artifacts/ ${_prefs_fuzz_dir}/corpus)
else()
  add_test(NAME PreferencesFormat.Fuzz
    COMMAND ${CMAKE_COMMAND} -E echo "clang++ with libFuzzer not found: fuzzing skipped")
  set_tests_properties(PreferencesFormat.Fuzz PROPERTIES SKIP_REGULAR_EXPRESSION "fuzzing skipped")
endif()
