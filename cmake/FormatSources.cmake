# The C++ files as the committed .clang-format writes them: ctest's format test and
# ./tamberlo format both run this.
#   cmake -DCLANG_FORMAT=... -DROOT=... [-DFIX=ON] [-DFILES=a.cpp;b.h] -P FormatSources.cmake
# Without FIX it rewrites nothing and fails naming every file out of format; with FIX it rewrites
# them. FILES (relative to ROOT) replaces the project's whole list.
cmake_policy(SET CMP0009 NEW)
if(DEFINED FILES AND NOT FILES STREQUAL "")
  set(files ${FILES})
else()
  file(GLOB_RECURSE files RELATIVE "${ROOT}"
    "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp"
    "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp" "${ROOT}/fuzz/*.h" "${ROOT}/fuzz/*.cpp")
  list(SORT files)
endif()
if(FIX)
  execute_process(COMMAND "${CLANG_FORMAT}" --style=file -i ${files}
    WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE status ERROR_VARIABLE report)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLANG_FORMAT} failed (${status}):\n${report}")
  endif()
  return()
endif()
# One run over every file (with --Werror it would stop at the first); each difference is
# reported as "FILE:LINE:COLUMN: warning: ...".
execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run ${files}
  WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLANG_FORMAT} failed (${status}):\n${report}")
endif()
string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: warning" hits "${report}")
set(unformatted "")
foreach(hit IN LISTS hits)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: warning$" "" file "${hit}")
  list(APPEND unformatted "${file}")
endforeach()
if(unformatted)
  list(REMOVE_DUPLICATES unformatted)
  list(LENGTH unformatted count)
  list(JOIN unformatted "\n  " shown)
  message(FATAL_ERROR "${count} file(s) differ from .clang-format; `./tamberlo format` "
                      "rewrites them:\n  ${shown}")
endif()
list(LENGTH files count)
message(STATUS "${count} files are as .clang-format writes them")
