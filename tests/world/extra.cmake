# The steady-state replacement of components must not touch the heap. Sanitizers replace malloc
# with their own, so this program is built without them: it compiles the ECS framework and the
# world model itself and counts every call into glibc's allocator.
file(GLOB roach_alloc_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/ecs/*.cpp ${PROJECT_SOURCE_DIR}/src/world/*.cpp)
add_executable(test_world_allocations ${dir}/alloc/ZeroAllocationTest.cpp ${dir}/alloc/MallocCounter.cpp
  ${roach_alloc_sources})
target_include_directories(test_world_allocations PRIVATE ${PROJECT_SOURCE_DIR}/src ${dir}/alloc)
target_link_libraries(test_world_allocations PRIVATE GTest::gtest GTest::gtest_main roach_warnings)
gtest_discover_tests(test_world_allocations WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
