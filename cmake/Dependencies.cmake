# Libraries from Debian's packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG QUIET)
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)

# Bullet's CMake file sets variables, not targets; use the single-precision build only.
# Its include path is relative, so find the headers and the plain (not -float64) libraries here.
find_path(BULLET_INC btBulletDynamicsCommon.h PATH_SUFFIXES bullet REQUIRED)
find_library(BULLET_DYNAMICS_LIB BulletDynamics REQUIRED)
find_library(BULLET_COLLISION_LIB BulletCollision REQUIRED)
find_library(BULLET_LINEARMATH_LIB LinearMath REQUIRED)
add_library(gorrim_bullet INTERFACE)
target_include_directories(gorrim_bullet SYSTEM INTERFACE ${BULLET_INC})
target_link_libraries(gorrim_bullet INTERFACE ${BULLET_DYNAMICS_LIB} ${BULLET_COLLISION_LIB} ${BULLET_LINEARMATH_LIB})

# Recast/Detour ship neither a pkg-config file nor a CMake package.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(gorrim_recast INTERFACE)
target_include_directories(gorrim_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(gorrim_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)

# Dear ImGui 1.86 is a static library with its SDL2 and OpenGL3 backends beside it.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(IMGUI_LIB imgui REQUIRED)
add_library(gorrim_imgui INTERFACE)
target_include_directories(gorrim_imgui SYSTEM INTERFACE ${IMGUI_INCLUDE_DIR} ${IMGUI_INCLUDE_DIR}/backends)
target_link_libraries(gorrim_imgui INTERFACE ${IMGUI_LIB})

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

if(GORRIM_TESTS)
  find_package(GTest REQUIRED)
endif()
if(GORRIM_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
