# StormLib, the outside judge of the implode codec's streams in tests and benchmarks (no pkg-config
# file: found by its header and library).
if(NOT TARGET dekor_stormlib)
  find_path(STORMLIB_INCLUDE_DIR StormLib.h REQUIRED)
  find_library(STORMLIB_LIBRARY storm REQUIRED)
  add_library(dekor_stormlib INTERFACE IMPORTED GLOBAL)
  target_include_directories(dekor_stormlib INTERFACE ${STORMLIB_INCLUDE_DIR})
  target_link_libraries(dekor_stormlib INTERFACE ${STORMLIB_LIBRARY})
endif()
