# Finds every third-party library of the project and exposes each as one target.
find_package(PkgConfig REQUIRED)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# The SDL libraries are opened at run time (platform/sdl): their headers and definitions, no linking.
if(NOT TARGET Rampart::SdlHeaders)
  add_library(Rampart::SdlHeaders INTERFACE IMPORTED)
  foreach(_sdl SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
    target_include_directories(Rampart::SdlHeaders SYSTEM INTERFACE $<TARGET_PROPERTY:${_sdl},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(Rampart::SdlHeaders INTERFACE $<TARGET_PROPERTY:${_sdl},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
endif()

# Bullet's shipped CMake config is broken on Debian; the module that comes with CMake works.
find_package(Bullet REQUIRED MODULE)
if(NOT TARGET Rampart::Bullet)
  add_library(Rampart::Bullet INTERFACE IMPORTED)
  target_include_directories(Rampart::Bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(Rampart::Bullet INTERFACE ${BULLET_LIBRARIES})
endif()

# Recast/Detour ship no CMake files on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
if(NOT TARGET Rampart::Recast)
  add_library(Rampart::Recast UNKNOWN IMPORTED)
  set_target_properties(Rampart::Recast PROPERTIES IMPORTED_LOCATION ${RECAST_LIBRARY})
  target_include_directories(Rampart::Recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
  add_library(Rampart::Detour UNKNOWN IMPORTED)
  set_target_properties(Rampart::Detour PROPERTIES IMPORTED_LOCATION ${DETOUR_LIBRARY})
  target_include_directories(Rampart::Detour SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
  add_library(Rampart::DetourCrowd UNKNOWN IMPORTED)
  set_target_properties(Rampart::DetourCrowd PROPERTIES IMPORTED_LOCATION ${DETOUR_CROWD_LIBRARY})
  target_link_libraries(Rampart::DetourCrowd INTERFACE Rampart::Detour)
endif()

# stb_image_write: header only; the implementation is compiled in exactly one project file.
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
if(NOT TARGET Rampart::Stb)
  add_library(Rampart::Stb INTERFACE IMPORTED)
  target_include_directories(Rampart::Stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
endif()

if(RAMPART_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(RAMPART_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
