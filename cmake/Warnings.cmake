# gorrim_target_defaults(target): warnings (as errors when GORRIM_WERROR) and common defines.
function(gorrim_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # GCC 12's flow-sensitive warnings report std::string and std::vector internals at -O2/-O3
  # (false positives inside libstdc++), so they are kept but not fatal.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=array-bounds
                                             -Wno-error=maybe-uninitialized)
  endif()
  if(GORRIM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PUBLIC GLM_FORCE_CTOR_INIT GLM_FORCE_SILENT_WARNINGS)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  gorrim_precompile(${target})
endfunction()
