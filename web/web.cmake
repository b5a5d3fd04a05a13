# The browser build: the same sources compiled with em++ into
#   korvadel-replay.js  the tape replayer for Node (reads the real files)
#   korvadel.js/.wasm/.data  the game for the page (web/index.html)
# Configured by web/build.sh through emcmake; nothing here is used natively.

option(KORVADEL_WEB_SIMD "Build with WebAssembly SIMD (the SSE2 paths through emscripten's headers)" OFF)
if(KORVADEL_WEB_SIMD)
  add_compile_options(-msimd128 -msse2)
endif()

file(GLOB ENGINE_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/engine/*.cpp ${CMAKE_SOURCE_DIR}/src/engine/*/*.cpp)
add_library(korvadel_engine STATIC ${ENGINE_SOURCES})
target_include_directories(korvadel_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)

# Node: the replayer reads tapes and levels from the real file system.
add_executable(korvadel-replay ${CMAKE_SOURCE_DIR}/tools/replay/main.cpp)
target_link_libraries(korvadel-replay PRIVATE korvadel_engine)
target_link_options(korvadel-replay PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    -sENVIRONMENT=node)
set_target_properties(korvadel-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

if(EXISTS ${CMAKE_SOURCE_DIR}/web/game.cmake)
  include(${CMAKE_SOURCE_DIR}/web/game.cmake)
endif()
