# Precompiled outside headers (GORRIM_PCH).
#
# nlohmann-json, fmt and glm reach nearly every file of ours through engine/core (Field.h, Log.h)
# and engine/math/Math.h, and GoogleTest every test file; reading them is about a third of a
# file's compile time. Each target of three files or more reads them once, into a precompiled
# header of its own (built with that target's flags, so it always matches). Only outside and
# standard headers go in, never ours: each file still includes what it uses of the engine and
# the game.
#
# Off by default under a ccache launcher: a warm cache beats a precompiled header, and ccache
# caches files built with one only when CCACHE_SLOPPINESS allows it (pch_defines,time_macros),
# which .ci/run sets.
set(gorrim_pch_default ON)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT "$ENV{CCACHE_SLOPPINESS}" MATCHES "pch_defines")
  set(gorrim_pch_default OFF)
endif()
option(GORRIM_PCH "Precompile the outside headers (nlohmann-json, fmt, glm, GoogleTest) per target" ${gorrim_pch_default})

set(GORRIM_PCH_HEADERS <algorithm> <functional> <memory> <optional> <string> <string_view> <unordered_map> <vector>
                       <fmt/format.h> <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# gorrim_precompile(<target> [HEADERS <headers...>]): marks a target for the precompiled
# header, with more outside headers of its own kind (the tests' GoogleTest).
function(gorrim_precompile target)
  cmake_parse_arguments(P "" "" "HEADERS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY GORRIM_PCH_TARGETS ${target})
  set_property(TARGET ${target} APPEND PROPERTY GORRIM_PCH_EXTRA ${P_HEADERS})
endfunction()

# Called once every target stands (their files are added in several places): gives the marked
# targets of three C++ files or more their precompiled header.
function(gorrim_apply_precompiled_headers)
  if(NOT GORRIM_PCH)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY GORRIM_PCH_TARGETS)
  list(REMOVE_DUPLICATES targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc)$")
    list(LENGTH sources count)
    if(count LESS 3)
      continue()
    endif()
    get_target_property(extra ${target} GORRIM_PCH_EXTRA)
    if(NOT extra)
      set(extra)
    endif()
    set(headers)
    foreach(h IN LISTS GORRIM_PCH_HEADERS extra)
      list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
  endforeach()
endfunction()
