# Checks that the program starts without Qt WebEngine or Qt Quick: none of FILES lists them
# among the libraries it needs (the capture window loads its browser module when it shows a
# page). Run by CTest: cmake -DFILES=a;b -P this.
foreach(_f ${FILES})
  execute_process(COMMAND readelf -d "${_f}" OUTPUT_VARIABLE _dynamic RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${_f}")
  endif()
  if(NOT _dynamic MATCHES "libQt6Widgets")
    message(FATAL_ERROR "${_f}: no Qt Widgets among its libraries; the check looks at the wrong file")
  endif()
  string(REGEX MATCHALL "libQt6(WebEngine|Quick)[A-Za-z]*" _heavy "${_dynamic}")
  if(_heavy)
    list(REMOVE_DUPLICATES _heavy)
    message(FATAL_ERROR "${_f} needs ${_heavy}, which only the browser module may")
  endif()
endforeach()
message(STATUS "No WebEngine or Quick in: ${FILES}")
