# Called at build time with DATA_DIR, STAGE, PRISTINE and MKDB.

# Language files: every folder under lang/ is one language, its fragments joined in name order.
file(GLOB _langs LIST_DIRECTORIES true "${DATA_DIR}/lang/*")
file(MAKE_DIRECTORY "${STAGE}/Language")
foreach(_lang ${_langs})
  if(IS_DIRECTORY "${_lang}")
    get_filename_component(_name "${_lang}" NAME)
    file(GLOB _parts "${_lang}/*.lng")
    list(SORT _parts)
    set(_text "")
    foreach(_p ${_parts})
      file(READ "${_p}" _t)
      string(APPEND _text "${_t}")
    endforeach()
    # Lines end in CR LF like every text file the program exchanges.
    string(REPLACE "\r\n" "\n" _text "${_text}")
    string(REPLACE "\n" "\r\n" _text "${_text}")
    file(WRITE "${STAGE}/Language/${_name}.lng.new" "${_text}")
    file(COPY_FILE "${STAGE}/Language/${_name}.lng.new" "${STAGE}/Language/${_name}.lng" ONLY_IF_DIFFERENT)
    file(REMOVE "${STAGE}/Language/${_name}.lng.new")
  endif()
endforeach()

# Help pages and assistant texts.
foreach(_pair "help;Help" "wizard;Wizard")
  list(GET _pair 0 _src)
  list(GET _pair 1 _dst)
  if(EXISTS "${DATA_DIR}/${_src}")
    file(COPY "${DATA_DIR}/${_src}/" DESTINATION "${STAGE}/${_dst}")
  endif()
endforeach()

# Other files shipped as they are.
file(GLOB _plain "${DATA_DIR}/files/*")
foreach(_f ${_plain})
  file(COPY "${_f}" DESTINATION "${STAGE}")
endforeach()

# The empty template and the pristine database (the one tests copy, never run) are always
# current; the staged live database is made only when missing, never overwritten.
execute_process(COMMAND "${MKDB}" --template "${DATA_DIR}" "${STAGE}/bdf.ctf" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "making bdf.ctf failed")
endif()
file(MAKE_DIRECTORY "${PRISTINE}")
file(REMOVE "${PRISTINE}/data.dnk.new")
execute_process(COMMAND "${MKDB}" --full "${DATA_DIR}" "${PRISTINE}/data.dnk.new" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "making the pristine data.dnk failed")
endif()
file(RENAME "${PRISTINE}/data.dnk.new" "${PRISTINE}/data.dnk")
include("${CMAKE_CURRENT_LIST_DIR}/stage-database.cmake")
