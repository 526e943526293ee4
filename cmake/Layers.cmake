# The game's layers, from the bottom up. Each is a static library that links only the layers
# beneath it, and each sees as include paths only a staging folder holding a link to its own
# source folder, plus the staging folders of the layers beneath it. Everything is included as
# "layer/File.h", so an include that runs upward names a folder the compiler cannot see and the
# build fails.
set(TAMBERLO_LAYERS platform toolkit sim presentation progression runners ui game)

# Makes PREFIX_<layer> for every layer from the sources under ROOT/src; PREFIX_game is the top.
function(tamberlo_add_layers prefix root)
  set(below "")
  foreach(layer ${TAMBERLO_LAYERS})
    tamberlo_stage_folder(${layer} ${root} stage)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/src/${layer}/*.cpp)
    add_library(${prefix}_${layer} STATIC ${sources})
    target_include_directories(${prefix}_${layer} PUBLIC ${stage})
    target_link_libraries(${prefix}_${layer} PUBLIC ${below})
    set(below ${prefix}_${layer})
  endforeach()
endfunction()

# A folder under the build holding one link, FOLDER -> ROOT/src/FOLDER; its path goes to OUT.
function(tamberlo_stage_folder folder root out)
  set(stage ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${stage})
  if(NOT IS_SYMLINK ${stage}/${folder})
    file(CREATE_LINK ${root}/src/${folder} ${stage}/${folder} SYMBOLIC)
  endif()
  set(${out} ${stage} PARENT_SCOPE)
endfunction()
