# Crew scenarios: the Sandbox scene played through the whole game (frame loop, replays,
# UI routing), so this program links every folder.
file(GLOB _crew_scenario_sources CONFIGURE_DEPENDS ${dir}/crew/*.cpp)
if(_crew_scenario_sources)
  add_executable(test_scenes_crew ${_crew_scenario_sources} ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
  target_include_directories(test_scenes_crew PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  roach_link_folders(test_scenes_crew app)
  target_link_libraries(test_scenes_crew PRIVATE GTest::gtest GTest::gmock)
  gtest_discover_tests(test_scenes_crew WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endif()

# The Hazards scene's scenario tests play the real scene file through the whole game
# (scene list, installers, frame loop), so they link every folder.
file(GLOB hazards_scene_sources CONFIGURE_DEPENDS ${dir}/hazards/*.cpp)
add_executable(test_scenes_hazards ${hazards_scene_sources} ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
target_include_directories(test_scenes_hazards PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
roach_link_folders(test_scenes_hazards app)
target_link_libraries(test_scenes_hazards PRIVATE GTest::gtest GTest::gmock)
gtest_discover_tests(test_scenes_hazards WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
