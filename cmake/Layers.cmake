# Layer libraries: each exposes only its own folder of src/ as an include root, through a
# folder in the build tree that holds a link to that one layer. Includes stay "layer/File.h".
set(BP_LAYER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/layers)
set(BP_LISTED_SOURCES "" CACHE INTERNAL "")

function(bp_layer_headers target layer)
  set(root ${BP_LAYER_INCLUDE_ROOT}/${target})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${layer})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Sources.cmake files call this with their folder's list, so the check below knows them.
function(bp_sources var dir)
  set(files "")
  foreach(f ${ARGN})
    list(APPEND files ${PROJECT_SOURCE_DIR}/src/${dir}/${f})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
  set(BP_LISTED_SOURCES ${BP_LISTED_SOURCES} ${files} CACHE INTERNAL "")
endfunction()

# A .cpp under src/ that no Sources.cmake lists would silently stay out of the build.
function(bp_check_source_lists)
  file(GLOB_RECURSE all ${PROJECT_SOURCE_DIR}/src/*.cpp)
  foreach(f ${all})
    if(NOT f IN_LIST BP_LISTED_SOURCES)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
      message(FATAL_ERROR "${rel} is in no source list: add it to its folder's Sources.cmake")
    endif()
  endforeach()
endfunction()
