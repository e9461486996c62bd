# Called on every build with STAGE and PRISTINE (and from stage.cmake): a staged folder without
# data.dnk (removed by its user) gets a fresh copy of the pristine database. One that is there
# stays as it is: it holds the user's recipes.
if(NOT EXISTS "${STAGE}/data.dnk")
  if(NOT EXISTS "${PRISTINE}/data.dnk")
    message(FATAL_ERROR "${PRISTINE}/data.dnk is missing: run the staging again")
  endif()
  # Through a temporary name, so that a build stopped half-way leaves no half database behind.
  file(REMOVE "${STAGE}/data.dnk.part")
  file(COPY_FILE "${PRISTINE}/data.dnk" "${STAGE}/data.dnk.part")
  file(RENAME "${STAGE}/data.dnk.part" "${STAGE}/data.dnk")
  message(STATUS "Made ${STAGE}/data.dnk (an empty collection)")
endif()
