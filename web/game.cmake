# The game for the page: the engine, the ui and the app as natively, over
# the browser's own small SDL (src/platform/web), with the data staged by
# web/stage_data.sh (pictures as raw pixels) and preloaded at /share/korvadel.
# With ENet built for the browser (web/enet.sh) network games go through a
# lobby server's WebSocket; without it the NETWORK screen says it has none.
set(KORVADEL_ENET_DIR "" CACHE PATH "ENet built for the browser (web/enet.sh): include/ and lib/")
file(GLOB WEB_GAME_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp
     ${CMAKE_SOURCE_DIR}/src/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
if(KORVADEL_ENET_DIR)
  file(GLOB WEB_NET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/net/*.cpp)
  list(FILTER WEB_GAME_SOURCES EXCLUDE REGEX "/(x11_display|main)\\.cpp$")
  list(FILTER WEB_NET_SOURCES EXCLUDE REGEX "/net_server\\.cpp$")
  list(APPEND WEB_GAME_SOURCES ${WEB_NET_SOURCES})
else()
  list(FILTER WEB_GAME_SOURCES EXCLUDE REGEX "/(x11_display|menu_network|main|net_[a-z_]*)\\.cpp$")
  list(APPEND WEB_GAME_SOURCES ${CMAKE_SOURCE_DIR}/web/net_none.cpp)
endif()
add_executable(korvadel ${WEB_GAME_SOURCES} ${CMAKE_SOURCE_DIR}/web/main_web.cpp)
target_include_directories(korvadel BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/include)
target_include_directories(korvadel PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(korvadel PRIVATE korvadel_engine)
target_compile_definitions(korvadel PRIVATE KORVADEL_WEB=1)

set(KORVADEL_WEB_DATA ${CMAKE_BINARY_DIR}/data CACHE PATH "The staged data (web/stage_data.sh)")
set(KORVADEL_XMP_DIR "" CACHE PATH "libxmp built for the browser (web/xmp.sh): include/ and lib/")
if(KORVADEL_XMP_DIR)
  target_compile_definitions(korvadel PRIVATE KORVADEL_WEB_XMP=1)
  target_include_directories(korvadel PRIVATE ${KORVADEL_XMP_DIR}/include)
  target_link_libraries(korvadel PRIVATE ${KORVADEL_XMP_DIR}/lib/libxmp.a)
endif()
if(KORVADEL_ENET_DIR)
  target_include_directories(korvadel PRIVATE ${KORVADEL_ENET_DIR}/include)
  target_link_libraries(korvadel PRIVATE ${KORVADEL_ENET_DIR}/lib/libenet.a)
endif()
target_link_options(korvadel PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=callMain,stringToUTF8,UTF8ToString,FS,IDBFS
  -sEXIT_RUNTIME=0 -lidbfs.js
  --preload-file ${KORVADEL_WEB_DATA}@/share/korvadel)
set_target_properties(korvadel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
