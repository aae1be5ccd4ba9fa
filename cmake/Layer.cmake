# Collects the sources of the given folders into one library target. Folders are globbed so a
# new file needs no edit here; CONFIGURE_DEPENDS re-runs the glob when files are added.
function(vantro_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;PUBLIC_LIBS" ${ARGN})
  set(srcs)
  foreach(folder IN LISTS L_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  add_library(${target} STATIC ${srcs} "${CMAKE_SOURCE_DIR}/cmake/layer_anchor.cpp")
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${L_PUBLIC_LIBS})
endfunction()

# One test executable per folder under tests/, named after the folder, registered with CTest.
function(vantro_test_folder folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT found)
    return()
  endif()
  add_executable(${folder}_tests ${found})
  target_include_directories(${folder}_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  vantro_link_layers(${folder}_tests ${T_LIBS})
  target_link_libraries(${folder}_tests PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${folder}_tests
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${folder}"
    PROPERTIES ENVIRONMENT "VANTRO_ASSETS=${CMAKE_SOURCE_DIR}/assets;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Components register their type names from static objects in their .cpp files; a plain static
# link would drop object files nothing calls, and with them the registrations. Executables link
# the layers whole.
function(vantro_link_layers target)
  set(whole)
  foreach(lib IN LISTS ARGN)
    list(APPEND whole "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${whole} -Wl,--no-whole-archive ${ARGN})
  foreach(lib IN LISTS ARGN)
    add_dependencies(${target} ${lib})
  endforeach()
endfunction()
