# Writes plinth-render's man page from its own --help, so that the page and the help stay one text:
# the usage lines become the synopsis, the sentences after them the description.
# cmake -DRENDER=<plinth-render> -DTEMPLATE=<plinth-render.1.in> -DOUT=<plinth-render.1> -DVERSION=<x.y.z>
#       -P InstallManPage.cmake
foreach(var RENDER TEMPLATE OUT VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallManPage.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${RENDER}" --help
                OUTPUT_VARIABLE help
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT help MATCHES "^usage:\n")
  message(FATAL_ERROR "plinth-render --help failed (${status}):\n${help}")
endif()

# roff: a backslash is written \e, every hyphen \- (they are options and must copy as ASCII), and a line
# that starts with a dot or an apostrophe is guarded by \&.
function(plinth_roff_line line out)
  string(REPLACE "\\" "\\e" line "${line}")
  string(REPLACE "-" "\\-" line "${line}")
  if(line MATCHES "^[.']")
    set(line "\\&${line}")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

string(REGEX REPLACE "^usage:\n" "" rest "${help}")
set(synopsis "")
set(description "")
# Line by line without CMake lists: a help line may hold ";" or an unbalanced "[".
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    string(LENGTH "${rest}" end)
  endif()
  string(SUBSTRING "${rest}" 0 ${end} line)
  math(EXPR next "${end} + 1")
  string(LENGTH "${rest}" length)
  if(next GREATER_EQUAL length)
    set(rest "")
  else()
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endif()
  if(description STREQUAL "" AND line MATCHES "^  ")
    string(SUBSTRING "${line}" 2 -1 line) # the help's own indent, not the continuation lines' extra one
    plinth_roff_line("${line}" line)
    string(APPEND synopsis "${line}\n")
  else()
    plinth_roff_line("${line}" line)
    string(APPEND description "${line}\n")
  endif()
endwhile()
if(synopsis STREQUAL "" OR description STREQUAL "")
  message(FATAL_ERROR "plinth-render --help has no usage lines or no description:\n${help}")
endif()
string(REGEX REPLACE "\n$" "" PLINTH_MAN_SYNOPSIS "${synopsis}")
string(REGEX REPLACE "\n$" "" PLINTH_MAN_DESCRIPTION "${description}")

set(PLINTH_VERSION "${VERSION}")
string(TIMESTAMP PLINTH_MAN_DATE "%Y-%m-%d" UTC) # follows SOURCE_DATE_EPOCH when it is set
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
