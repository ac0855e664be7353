# The VST3 on Linux compiles a patched build-tree copy of the framework's VST3 wrapper (see
# cmake/patches/README.md). Included from source/CMakeLists.txt once the plug-in's targets exist.
set(_plinth_wrapper_dir "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_plinth_wrapper "${_plinth_wrapper_dir}/VST3/juce_VST3_Wrapper.cpp")
set(_plinth_patch "${PROJECT_SOURCE_DIR}/cmake/patches/juce-vst3-editor-frame.patch")
set(_plinth_patched_dir "${PROJECT_BINARY_DIR}/juce-patched/juce_audio_plugin_client/VST3")
set(_plinth_patched "${_plinth_patched_dir}/juce_VST3_Wrapper.cpp")

find_program(PLINTH_PATCH_PROGRAM patch REQUIRED)
file(MAKE_DIRECTORY "${_plinth_patched_dir}")
# The installed file has CRLF line ends; the patch is kept with plain ones.
file(READ "${_plinth_wrapper}" _plinth_wrapper_text)
string(REPLACE "\r\n" "\n" _plinth_wrapper_text "${_plinth_wrapper_text}")
file(WRITE "${_plinth_patched}.orig" "${_plinth_wrapper_text}")
execute_process(
  COMMAND "${PLINTH_PATCH_PROGRAM}" --batch --silent --forward -o "${_plinth_patched}.new" "${_plinth_patched}.orig"
          "${_plinth_patch}"
  RESULT_VARIABLE _plinth_patch_result
  OUTPUT_VARIABLE _plinth_patch_output
  ERROR_VARIABLE _plinth_patch_output)
if(NOT _plinth_patch_result EQUAL 0)
  message(FATAL_ERROR "${_plinth_patch} does not apply to ${_plinth_wrapper}:\n${_plinth_patch_output}")
endif()
# Rewritten only when it changes, so that a configure run does not rebuild the VST3.
file(COPY_FILE "${_plinth_patched}.new" "${_plinth_patched}" ONLY_IF_DIFFERENT)
file(REMOVE "${_plinth_patched}.new" "${_plinth_patched}.orig")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_plinth_wrapper}" "${_plinth_patch}")

# The installed wrapper's translation unit only includes the wrapper: it is compiled by no target now (in the
# LV2 and Standalone it compiled to nothing), the patched copy is compiled by the VST3. Its relative includes
# ("../utility/...") resolve through the installed module's VST3 folder.
set_source_files_properties("${_plinth_wrapper_dir}/juce_audio_plugin_client_VST3.cpp" PROPERTIES HEADER_FILE_ONLY ON)
target_sources(PLINTH_VST3 PRIVATE "${_plinth_patched}")
set_source_files_properties("${_plinth_patched}" PROPERTIES INCLUDE_DIRECTORIES "${_plinth_wrapper_dir}/VST3")
