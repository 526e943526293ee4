# The browser build, made with emscripten: the game's layers, the web front end of
# src/backend/web/ and the geometry, looks and sound recipes it shares with the desktop one.
# The page (web/) and the data folder go beside the script and the wasm in build/web/.
set(TAMBERLO_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web)

# The JSON library is header-only; the compiler sees only its folder, never the host's other
# headers.
set(json_stage ${CMAKE_BINARY_DIR}/layers/json)
file(MAKE_DIRECTORY ${json_stage})
if(NOT IS_SYMLINK ${json_stage}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${json_stage}/nlohmann SYMBOLIC)
endif()
add_library(tamberlo_json INTERFACE)
target_include_directories(tamberlo_json SYSTEM INTERFACE ${json_stage})
add_library(nlohmann_json::nlohmann_json ALIAS tamberlo_json)

# Its clang warns of the experimental coroutine header the library still needs, and of a
# parameter used only on Linux; std::bit_cast comes from the compiler's builtin.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-parameter
  -include ${CMAKE_SOURCE_DIR}/cmake/web/LibraryCompat.h)

include(cmake/Layers.cmake)
tamberlo_add_layers(tamberlo ${CMAKE_SOURCE_DIR})
target_link_libraries(tamberlo_platform PUBLIC nlohmann_json::nlohmann_json)
target_compile_definitions(tamberlo_platform PUBLIC TAMBERLO_SOURCE_DATA="/data")

# What the two front ends share: no SDL in these.
set(TAMBERLO_SHARED_BACKEND Painter ShapeTable ShapeBounds SoundSynth WorldRenderer InterfaceRenderer
  WorldGrade MeshDrawing)
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backend/web/*.cpp)
foreach(name ${TAMBERLO_SHARED_BACKEND})
  list(APPEND web_sources ${CMAKE_SOURCE_DIR}/src/backend/sdl/${name}.cpp)
endforeach()
add_executable(tamberlo-web ${web_sources})
tamberlo_stage_folder(backend ${CMAKE_SOURCE_DIR} backend_stage)
target_include_directories(tamberlo-web PRIVATE ${backend_stage})
target_link_libraries(tamberlo-web PRIVATE tamberlo_game)
set_target_properties(tamberlo-web PROPERTIES OUTPUT_NAME tamberlo RUNTIME_OUTPUT_DIRECTORY
  ${TAMBERLO_WEB_OUT})
# The script only (the HTML step of this emscripten fails; the page is ours); the data folder
# packed beside it and fetched at start. The page calls the exported functions each frame.
target_link_options(tamberlo-web PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
  -sMODULARIZE=1 -sEXPORT_NAME=createTamberlo
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','stringToUTF8','lengthBytesUTF8','HEAPF32','HEAPU8']"
  --preload-file ${CMAKE_SOURCE_DIR}/data@/data
  "--exclude-file=*.taps.out" "--exclude-file=*.ttf" "--exclude-file=*/icons/*")

# The page, its manifest, service worker and icon, and the fonts the game ships (the page loads
# them itself, so they stay out of the data pack).
add_custom_target(tamberlo-web-page ALL DEPENDS tamberlo-web
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web ${TAMBERLO_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/fonts/DejaVuSans.ttf
    ${CMAKE_SOURCE_DIR}/data/fonts/DejaVuSans-Bold.ttf ${TAMBERLO_WEB_OUT}
  VERBATIM)
