# Called with REGISTRY and LIBRARY: the registration names the library by its file name, which
# the program resolves against the registry's own folder.
file(READ "${REGISTRY}" _text)
get_filename_component(_name "${LIBRARY}" NAME)
file(REAL_PATH "${LIBRARY}" _real)
string(REPLACE "${_real}" "${_name}" _text "${_text}")
string(REPLACE "${LIBRARY}" "${_name}" _text "${_text}")
if(_text MATCHES "=/")
  message(FATAL_ERROR "an absolute path is left in ${REGISTRY}")
endif()
file(WRITE "${REGISTRY}" "${_text}")
