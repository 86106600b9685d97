# Sounds: every content/audio/<name>.txt recipe becomes <build>/audio/<name>.wav,
# made by soundgen at build time. The game and the tests find them through
# ROACH_AUDIO_DIR (compiled into the engine; the environment variable of the
# same name overrides it at run time).
set(ROACH_AUDIO_DIR ${CMAKE_BINARY_DIR}/audio)

# The generator needs nothing of the game: this copy of the `soundgen` tool links only
# CLI11, so making the sounds never waits for (or breaks with) the rest of the build.
add_executable(roach_soundgen ${PROJECT_SOURCE_DIR}/tools/soundgen.cpp)
target_link_libraries(roach_soundgen PRIVATE CLI11::CLI11 roach_warnings)

file(GLOB ROACH_SOUND_RECIPES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/audio/*.txt)
set(_roach_wavs "")
foreach(recipe IN LISTS ROACH_SOUND_RECIPES)
  get_filename_component(_name ${recipe} NAME_WE)
  set(_wav ${ROACH_AUDIO_DIR}/${_name}.wav)
  add_custom_command(OUTPUT ${_wav}
    COMMAND roach_soundgen --quiet --out ${ROACH_AUDIO_DIR} ${recipe}
    DEPENDS roach_soundgen ${recipe}
    COMMENT "Sound ${_name}.wav"
    VERBATIM)
  list(APPEND _roach_wavs ${_wav})
endforeach()
add_custom_target(sounds ALL DEPENDS ${_roach_wavs})
add_dependencies(roach-relay sounds)
target_compile_definitions(roach_engine PRIVATE ROACH_AUDIO_DIR="${ROACH_AUDIO_DIR}")

# Tests load content that names clips: build the sounds before any test program.
# The tests are defined after this file is read, hence the deferred call.
function(roach_sounds_before_tests)
  get_property(_tests DIRECTORY ${PROJECT_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS _tests)
    if(t MATCHES "^test_")
      add_dependencies(${t} sounds)
    endif()
  endforeach()
endfunction()
if(ROACH_TESTS)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL roach_sounds_before_tests)
endif()
