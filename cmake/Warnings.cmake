# Warning flags for the project's own targets (not for third-party code).
function(ferro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         -Wnon-virtual-dtor -Woverloaded-virtual)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's spelling; clang has no -Wshadow=local and warns about the flag.
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(FERRO_WERROR)
    # GCC 12's flow warnings misfire on inlined std::string code at -O2/-O3
    # (bogus -Wrestrict, -Wstringop-overflow): keep them as warnings only.
    target_compile_options(${target} PRIVATE -Werror -Wno-error=restrict
                           -Wno-error=stringop-overflow -Wno-error=array-bounds
                           -Wno-error=maybe-uninitialized)
  endif()
endfunction()

# A project library: sources given, folder as include root, warnings on.
function(ferro_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  ferro_warnings(${name})
endfunction()
