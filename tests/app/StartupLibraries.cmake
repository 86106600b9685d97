# cmake -DGAME=<roach-relay> -DWORK=<scratch dir> -P StartupLibraries.cmake
# The game is linked only against what every start uses, and a headless start whose art is
# all in the disk cache opens none of the libraries it loads on demand: not the SVG library
# (art measured once is remembered), nor the mixer (no sound device), the font library (no
# frame drawn) or the image library (no screenshot). A drawn start opens the font library only.
set(lazy "librsvg|libcairo|libSDL2_mixer|libSDL2_ttf|libSDL2_image")

execute_process(COMMAND readelf -d ${GAME} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "readelf failed on ${GAME}")
endif()
if(dynamic MATCHES "NEEDED[^\n]*(${lazy})")
  message(FATAL_ERROR "the game is linked against ${CMAKE_MATCH_1}, which it should open only when needed")
endif()

file(REMOVE_RECURSE ${WORK})
set(start ${GAME} --headless --level 33 --frames 1 --cache-dir ${WORK}/cache --data-dir ${WORK}/data)
function(run_start what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${start} ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_QUIET)
  if(rc)
    message(FATAL_ERROR "${what}: the game failed (${rc})")
  endif()
  string(REGEX MATCHALL "file=(${lazy})[^ ]*" opened "${log}")
  list(REMOVE_DUPLICATES opened)
  set(opened "${opened}" PARENT_SCOPE)
endfunction()

run_start("a cold start")
if(NOT opened MATCHES "librsvg")
  message(FATAL_ERROR "a cold start did not open the SVG library: is LD_DEBUG honoured? (${opened})")
endif()
run_start("a warm start")
if(opened)
  message(FATAL_ERROR "a warm headless start opened ${opened}")
endif()
run_start("a first drawn start" --render) # stores the rasters at their drawn sizes
run_start("a warm drawn start" --render)
if(NOT opened STREQUAL "file=libSDL2_ttf-2.0.so.0")
  message(FATAL_ERROR "a warm drawn start should open the font library alone, opened: ${opened}")
endif()
file(REMOVE_RECURSE ${WORK})
