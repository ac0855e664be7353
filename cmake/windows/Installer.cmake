# The Windows installer: build-windows/package/PLINTH-VERSION-win64-setup.exe, made by Debian's makensis from
# resources/windows/installer.nsi. The files it installs are staged first, stripped: the VST3 bundle, the
# Standalone, plinth-render.exe, the user guide with its pictures (made by the Linux build: the pictures are
# the same on every platform), a licence and a readme.
find_program(PLINTH_MAKENSIS makensis)
find_program(PLINTH_MINGW_STRIP NAMES ${PLINTH_MINGW_TRIPLE}-strip x86_64-w64-mingw32-strip)
set(PLINTH_GUIDE_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/docs/guide" CACHE PATH
    "The Linux build's user guide folder (guide.md and pictures/) that the installer ships")
if(NOT PLINTH_MAKENSIS OR NOT PLINTH_MINGW_STRIP)
  message(STATUS "makensis or the mingw strip not found: no Windows installer")
  return()
endif()

set(PLINTH_INSTALLER_DIR "${PROJECT_BINARY_DIR}/package" CACHE INTERNAL "")
set(PLINTH_INSTALLER "${PLINTH_INSTALLER_DIR}/PLINTH-${PROJECT_VERSION}-win64-setup.exe" CACHE INTERNAL "")
set(stage "${PLINTH_INSTALLER_DIR}/stage")
add_custom_command(
  OUTPUT "${PLINTH_INSTALLER}"
  COMMAND "${CMAKE_COMMAND}" -DSTAGE=${stage} -DSTRIP=${PLINTH_MINGW_STRIP} -DVERSION=${PROJECT_VERSION}
          "-DVST3=${PLINTH_ARTEFACTS}/VST3/RIZURozori PLINTH.vst3"
          "-DSTANDALONE=${PLINTH_ARTEFACTS}/Standalone/RIZURozori PLINTH.exe"
          -DRENDER=$<TARGET_FILE:plinth-render> -DGUIDE=${PLINTH_GUIDE_SOURCE_DIR}
          -DSOURCES=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/windows/StageInstaller.cmake
  COMMAND "${PLINTH_MAKENSIS}" -V2 -NOCD -DVERSION=${PROJECT_VERSION} -DSTAGE=${stage}
          -DOUTFILE=${PLINTH_INSTALLER} ${PROJECT_SOURCE_DIR}/resources/windows/installer.nsi
  DEPENDS PLINTH_VST3 PLINTH_Standalone plinth-render ${PROJECT_SOURCE_DIR}/resources/windows/installer.nsi
          ${PROJECT_SOURCE_DIR}/cmake/windows/StageInstaller.cmake
          ${PROJECT_SOURCE_DIR}/resources/windows/README.txt ${PROJECT_SOURCE_DIR}/resources/windows/LICENSE-windows.txt
          "${PLINTH_GUIDE_SOURCE_DIR}/guide.md"
  COMMENT "Making the Windows installer"
  VERBATIM)
add_custom_target(plinth_installer ALL DEPENDS "${PLINTH_INSTALLER}")
