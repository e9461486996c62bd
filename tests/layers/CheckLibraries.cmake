# Checks the libraries programs need: each of FILES lists EXPECTED among them (so the check looks
# at the right kind of file) and nothing that matches FORBIDDEN, for the reason WHY.
# Run by CTest: cmake -DFILES=a;b -DEXPECTED=libQt6Core -DFORBIDDEN=regex -DWHY=text -P this.
foreach(_f ${FILES})
  execute_process(COMMAND readelf -d "${_f}" OUTPUT_VARIABLE _dynamic RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${_f}")
  endif()
  if(NOT _dynamic MATCHES "${EXPECTED}")
    message(FATAL_ERROR "${_f}: no ${EXPECTED} among its libraries; the check looks at the wrong file")
  endif()
  string(REGEX MATCHALL "${FORBIDDEN}" _found "${_dynamic}")
  if(_found)
    list(REMOVE_DUPLICATES _found)
    message(FATAL_ERROR "${_f} needs ${_found}: ${WHY}")
  endif()
endforeach()
message(STATUS "Nothing of ${FORBIDDEN} in: ${FILES}")
