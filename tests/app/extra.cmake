# Steady frames of the whole game must not touch the heap. The counter listens to the
# sanitizer's allocator in sanitizer builds and replaces glibc's malloc otherwise.
file(GLOB _app_alloc_sources CONFIGURE_DEPENDS ${dir}/alloc/*.cpp)
add_executable(test_app_allocations ${_app_alloc_sources} ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
target_include_directories(test_app_allocations PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/alloc
  ${CMAKE_CURRENT_SOURCE_DIR}/world/alloc)
if(NOT ROACH_SANITIZE) # the sanitizer's allocator hooks count instead
  target_sources(test_app_allocations PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/world/alloc/MallocCounter.cpp)
endif()
roach_link_folders(test_app_allocations app)
target_link_libraries(test_app_allocations PRIVATE GTest::gtest)
gtest_discover_tests(test_app_allocations WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)

# What a start loads: the game's own link line, and the libraries opened on demand.
add_test(NAME Startup.OpensLibrariesOnlyWhenNeeded
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:roach-relay> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/startup-libraries
          -P ${dir}/StartupLibraries.cmake)
