# Stages what the Windows installer installs (cmake -P, from Installer.cmake): STAGE/VST3/<bundle> and
# STAGE/PLINTH/{the Standalone, plinth-render.exe, LICENSE.txt, README.txt, guide/}. Binaries are stripped.
cmake_policy(SET CMP0053 NEW)
file(REMOVE_RECURSE "${STAGE}")
get_filename_component(bundle_name "${VST3}" NAME)
file(COPY "${VST3}" DESTINATION "${STAGE}/VST3")
get_filename_component(module_name "${VST3}" NAME)
execute_process(COMMAND "${STRIP}" --strip-unneeded "${STAGE}/VST3/${bundle_name}/Contents/x86_64-win/${module_name}"
                COMMAND_ERROR_IS_FATAL ANY)
file(COPY "${STANDALONE}" "${RENDER}" DESTINATION "${STAGE}/PLINTH")
get_filename_component(standalone_name "${STANDALONE}" NAME)
get_filename_component(render_name "${RENDER}" NAME)
execute_process(COMMAND "${STRIP}" --strip-unneeded "${STAGE}/PLINTH/${standalone_name}" "${STAGE}/PLINTH/${render_name}"
                COMMAND_ERROR_IS_FATAL ANY)

if(NOT EXISTS "${GUIDE}/guide.md" OR NOT IS_DIRECTORY "${GUIDE}/pictures")
  message(FATAL_ERROR "no user guide with pictures in ${GUIDE}: build the Linux guide first (plinth_guide)")
endif()
file(COPY "${GUIDE}/guide.md" "${GUIDE}/pictures" DESTINATION "${STAGE}/PLINTH/guide")

# Text files in Windows line ends.
file(READ "${SOURCES}/resources/package/copyright" licence)
file(READ "${SOURCES}/resources/windows/LICENSE-windows.txt" licence_windows)
file(READ "${SOURCES}/resources/windows/README.txt" readme)
string(REPLACE "@VERSION@" "${VERSION}" readme "${readme}")
foreach(text licence licence_windows readme)
  string(REPLACE "\r\n" "\n" ${text} "${${text}}")
  string(REPLACE "\n" "\r\n" ${text} "${${text}}")
endforeach()
file(WRITE "${STAGE}/PLINTH/LICENSE.txt" "${licence}${licence_windows}")
file(WRITE "${STAGE}/PLINTH/README.txt" "${readme}")
