# vantro_layer(target FOLDERS f... [EXCLUDE files...] [FILES files...] INCLUDES folders...
#              [PUBLIC_LIBS libs...])
# Collects the sources of the given folders (or the given FILES) into one library target. Folders
# are globbed so a new file needs no edit here; CONFIGURE_DEPENDS re-runs the glob when files are
# added. EXCLUDE leaves out files another target builds.
#
# Include roots: a target sees only the top folders its layer may include. Each target gets a
# folder of its own in the build tree, include-roots/<target>/, holding one symbolic link per
# allowed top folder (its own FOLDERS plus INCLUDES) to that folder of the checkout, and that is
# its include path instead of the checkout's root. So an include of a higher layer ("screens/..."
# in gameplay/) finds no file and the build fails at once, naming the line. The root is exported,
# so a higher layer sees the union of its own root and the lower ones, and no lower layer ever
# sees a higher one. Finer rules inside a folder (the slicing geometry against the game's
# sliceable objects beside it) and header cycles are checked by tools/check-includes.py.
function(vantro_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;EXCLUDE;FILES;INCLUDES;PUBLIC_LIBS" ${ARGN})
  set(srcs)
  foreach(folder IN LISTS L_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  foreach(file IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM srcs "${CMAKE_SOURCE_DIR}/${file}")
  endforeach()
  foreach(file IN LISTS L_FILES)
    list(APPEND srcs "${CMAKE_SOURCE_DIR}/${file}")
  endforeach()
  add_library(${target} STATIC ${srcs} "${CMAKE_SOURCE_DIR}/cmake/layer_anchor.cpp")
  # Product code builds without warnings; tests and benchmarks are kept warning-free by hand.
  target_compile_options(${target} PRIVATE -Werror)

  set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
  set(visible ${L_FOLDERS} ${L_INCLUDES})
  list(REMOVE_DUPLICATES visible)
  file(MAKE_DIRECTORY "${root}")
  file(GLOB present LIST_DIRECTORIES true "${root}/*")
  foreach(entry IN LISTS present)
    get_filename_component(name "${entry}" NAME)
    if(NOT name IN_LIST visible)
      file(REMOVE "${entry}")  # a link of an earlier configuration (removes the link only)
    endif()
  endforeach()
  foreach(folder IN LISTS visible)
    if(NOT IS_SYMLINK "${root}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${L_PUBLIC_LIBS})
endfunction()

# Executables, tests and tools stand above every layer: they see the whole checkout.
add_library(vantro_checkout INTERFACE)
target_include_directories(vantro_checkout INTERFACE "${CMAKE_SOURCE_DIR}")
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
  # "game" stands for every game layer.
  get_property(game_layers GLOBAL PROPERTY VANTRO_GAME_LAYERS)
  set(libs)
  foreach(lib IN LISTS ARGN)
    if(lib STREQUAL "game")
      list(APPEND libs ${game_layers})
    else()
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(whole)
  foreach(lib IN LISTS libs)
    list(APPEND whole "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${whole} -Wl,--no-whole-archive ${libs}
    vantro_checkout)
  foreach(lib IN LISTS libs)
    add_dependencies(${target} ${lib})
  endforeach()
endfunction()
