# Checks every include line of src/ against the layers drawn in src/README.md: a folder
# includes only its own headers and those of the layers below it, and the windows of one
# subsystem never include another subsystem's. A subsystem may use another's logic (a header
# that is no window, "F*.h", no setup and includes no widgets), in the order of
# _logic_users below, so the libraries never need each other both ways. Velbrin's clients see only
# its interface header, as they would a type library; so does exchange of the browser module,
# which links none of the program's libraries. Run by CTest: cmake -DSOURCE_DIR=... -P this.
set(_below_windows "toolkit|core|rtf|component")
set(_velbrin "sysinfo/VelbrinInterfaces.h")
set(_allowed_component "component")
set(_allowed_core "core|component")
set(_allowed_rtf "rtf|core|component")
set(_allowed_toolkit "toolkit|core|rtf|component")
set(_allowed_sysinfo "sysinfo|component")
set(_allowed_browser "browser")
set(_allowed_sync "sync|core|rtf|component")
set(_browser "browser/BrowserInterface.h")
set(_subsystems mainwindow recipes exchange printing menuplanner settings online phone)
foreach(_s ${_subsystems})
  set(_allowed_${_s} "${_s}|${_below_windows}")
endforeach()

# Whose logic a subsystem may use.
set(_logic_mainwindow "online|printing|sync")
set(_logic_exchange "printing")
set(_logic_sync "exchange")
set(_logic_online "exchange|printing")
set(_logic_menuplanner "printing|exchange")
set(_logic_settings "online|exchange|printing|sync")

# True in `out` when `header` (relative to src/) is logic: not a window, not a setup, no widgets.
function(_is_logic header out)
  get_filename_component(_base "${header}" NAME)
  set(_result TRUE)
  if(_base MATCHES "^F[A-Z]" OR _base MATCHES "Setup\\.h$" OR NOT EXISTS "${SOURCE_DIR}/src/${header}")
    set(_result FALSE)
  else()
    file(STRINGS "${SOURCE_DIR}/src/${header}" _inc REGEX "#[ \t]*include[ \t]*[<\"](toolkit/|QtWidgets|QWidget|QDialog|QAbstract)")
    if(_inc)
      set(_result FALSE)
    endif()
  endif()
  set(${out} ${_result} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _files "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(_wrong "")
foreach(_f ${_files})
  file(RELATIVE_PATH _rel "${SOURCE_DIR}/src" "${_f}")
  string(REGEX MATCH "^[^/]+" _folder "${_rel}")
  if(_folder STREQUAL "app")
    continue() # the program's entry links everything
  endif()
  if(NOT DEFINED _allowed_${_folder})
    string(APPEND _wrong "\n  src/${_rel}: the folder ${_folder} has no place among the layers yet (add it above)")
    continue()
  endif()
  file(STRINGS "${_f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z_]+/")
  foreach(_line ${_lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([A-Za-z_]+)/([^\"]*)\".*" "\\1" _target "${_line}")
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]*)\".*" "\\1" _header "${_line}")
    set(_logic_ok FALSE)
    if(DEFINED _logic_${_folder} AND _target MATCHES "^(${_logic_${_folder}})$")
      _is_logic("${_header}" _logic_ok)
    endif()
    if(NOT _target MATCHES "^(${_allowed_${_folder}})$"
       AND NOT _logic_ok
       AND NOT (_header STREQUAL _velbrin AND NOT _folder MATCHES "^(component|core|rtf|toolkit)$")
       AND NOT (_header STREQUAL _browser AND _folder STREQUAL "exchange"))
      string(APPEND _wrong "\n  src/${_rel} includes ${_header} (${_folder} may include ${_allowed_${_folder}})")
    endif()
  endforeach()
endforeach()
if(_wrong)
  message(FATAL_ERROR "Includes against the layers:${_wrong}")
endif()
list(LENGTH _files _n)
message(STATUS "${_n} source files keep to their layers")
