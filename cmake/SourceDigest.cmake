# Source SHA-256: one digest over the project's own sources, so every build can say exactly what it was
# built from. Recomputed at build time whenever one of the files changes.
file(GLOB_RECURSE PLINTH_DIGEST_INPUTS CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/source/*"
  "${PROJECT_SOURCE_DIR}/resources/*"
  "${PROJECT_SOURCE_DIR}/cmake/*.cmake"
)
list(APPEND PLINTH_DIGEST_INPUTS "${PROJECT_SOURCE_DIR}/CMakeLists.txt")
list(SORT PLINTH_DIGEST_INPUTS)

set(PLINTH_DIGEST_HEADER "${PROJECT_BINARY_DIR}/generated/SourceDigest.h")
set(PLINTH_DIGEST_LIST "${PROJECT_BINARY_DIR}/generated/digest-inputs.txt")
string(REPLACE ";" "\n" _plinth_digest_lines "${PLINTH_DIGEST_INPUTS}")
file(WRITE "${PLINTH_DIGEST_LIST}.tmp" "${_plinth_digest_lines}\n")
configure_file("${PLINTH_DIGEST_LIST}.tmp" "${PLINTH_DIGEST_LIST}" COPYONLY)

add_custom_command(
  OUTPUT "${PLINTH_DIGEST_HEADER}"
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DLIST=${PLINTH_DIGEST_LIST}
          -DOUT=${PLINTH_DIGEST_HEADER} -P ${PROJECT_SOURCE_DIR}/cmake/WriteSourceDigest.cmake
  DEPENDS ${PLINTH_DIGEST_INPUTS} "${PLINTH_DIGEST_LIST}" "${PROJECT_SOURCE_DIR}/cmake/WriteSourceDigest.cmake"
  COMMENT "Computing the source SHA-256"
  VERBATIM)
add_custom_target(plinth_source_digest DEPENDS "${PLINTH_DIGEST_HEADER}")
