# System-wide install (`cmake --install`, honouring CMAKE_INSTALL_PREFIX and DESTDIR):
#   lib/vst3/RIZURozori PLINTH.vst3, lib/lv2/RIZURozori PLINTH.lv2   where every host looks
#   bin/plinth (the standalone application), bin/plinth-render
#   share/applications/plinth.desktop, share/icons/hicolor/*/apps/plinth.{png,svg}
#   share/man/man1/plinth.1.gz, share/man/man1/plinth-render.1.gz
#   share/doc/plinth/copyright, share/doc/plinth/changelog.gz
# The icons are drawn from the identity SVG and plinth-render's man page is written from its --help, both
# at build time. `cmake --install --strip` (and the package) strip every binary.
# Plug-in hosts look in lib/vst3 and lib/lv2, never in a multiarch folder: the paths stay literal.

set(PLINTH_PACKAGE_NAME plinth)
set(PLINTH_PACKAGE_MAINTAINER "VELTRAN <plinth@veltran.example>")
set(PLINTH_PRODUCT_NAME "RIZURozori PLINTH")
set(PLINTH_PACKAGE_FILES "${PROJECT_BINARY_DIR}/install-files")
set(PLINTH_PACKAGE_SOURCES "${PROJECT_SOURCE_DIR}/resources/package")
set(PLINTH_ICON_SIZES 16 32 48 64 128 256)
set(PLINTH_DOC_DIR "share/doc/${PLINTH_PACKAGE_NAME}")

find_program(PLINTH_GZIP gzip REQUIRED)
find_program(PLINTH_STRIP NAMES strip)

# Icons: the mark of the identity SVG, square, at the usual theme sizes and as a scalable SVG.
add_executable(plinth-make-icons ${PROJECT_SOURCE_DIR}/tools/icons/MakeIcons.cpp)
target_link_libraries(plinth-make-icons PRIVATE plinth_host plinth_warnings)

set(icon_outputs "${PLINTH_PACKAGE_FILES}/icons/plinth.svg")
foreach(size IN LISTS PLINTH_ICON_SIZES)
  list(APPEND icon_outputs "${PLINTH_PACKAGE_FILES}/icons/plinth-${size}.png")
endforeach()
add_custom_command(
  OUTPUT ${icon_outputs}
  COMMAND plinth-make-icons "${PROJECT_SOURCE_DIR}/resources/PLINTHIdentity.svg" "${PLINTH_PACKAGE_FILES}/icons"
          ${PLINTH_ICON_SIZES}
  DEPENDS plinth-make-icons "${PROJECT_SOURCE_DIR}/resources/PLINTHIdentity.svg"
  COMMENT "Drawing the application icons"
  VERBATIM)

# Man pages: plinth-render's from its --help, the standalone's as written; both compressed without a
# time stamp.
add_custom_command(
  OUTPUT "${PLINTH_PACKAGE_FILES}/man/plinth-render.1.gz"
  COMMAND ${CMAKE_COMMAND} -DRENDER=$<TARGET_FILE:plinth-render>
          "-DTEMPLATE=${PLINTH_PACKAGE_SOURCES}/plinth-render.1.in"
          "-DOUT=${PLINTH_PACKAGE_FILES}/man/plinth-render.1" "-DVERSION=${PROJECT_VERSION}"
          -P "${PROJECT_SOURCE_DIR}/cmake/InstallManPage.cmake"
  COMMAND "${PLINTH_GZIP}" -9nf "${PLINTH_PACKAGE_FILES}/man/plinth-render.1"
  DEPENDS plinth-render "${PLINTH_PACKAGE_SOURCES}/plinth-render.1.in" "${PROJECT_SOURCE_DIR}/cmake/InstallManPage.cmake"
  COMMENT "Writing plinth-render's man page from its --help"
  VERBATIM)
add_custom_command(
  OUTPUT "${PLINTH_PACKAGE_FILES}/man/plinth.1.gz"
  COMMAND ${CMAKE_COMMAND} -E copy "${PLINTH_PACKAGE_SOURCES}/plinth.1" "${PLINTH_PACKAGE_FILES}/man/plinth.1"
  COMMAND "${PLINTH_GZIP}" -9nf "${PLINTH_PACKAGE_FILES}/man/plinth.1"
  DEPENDS "${PLINTH_PACKAGE_SOURCES}/plinth.1"
  VERBATIM)

# The changelog, in Debian's format and under a native package's name (the version has no Debian
# revision), dated from SOURCE_DATE_EPOCH when it is set.
string(TIMESTAMP PLINTH_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(PLINTH_VERSION "${PROJECT_VERSION}")
set(PLINTH_MAINTAINER "${PLINTH_PACKAGE_MAINTAINER}")
configure_file("${PLINTH_PACKAGE_SOURCES}/changelog.in" "${PLINTH_PACKAGE_FILES}/doc/changelog.in" @ONLY)
add_custom_command(
  OUTPUT "${PLINTH_PACKAGE_FILES}/doc/changelog.gz"
  COMMAND ${CMAKE_COMMAND} -E copy "${PLINTH_PACKAGE_FILES}/doc/changelog.in" "${PLINTH_PACKAGE_FILES}/doc/changelog"
  COMMAND "${PLINTH_GZIP}" -9nf "${PLINTH_PACKAGE_FILES}/doc/changelog"
  DEPENDS "${PLINTH_PACKAGE_FILES}/doc/changelog.in"
  VERBATIM)

add_custom_target(plinth_install_files ALL
  DEPENDS ${icon_outputs} "${PLINTH_PACKAGE_FILES}/man/plinth-render.1.gz" "${PLINTH_PACKAGE_FILES}/man/plinth.1.gz"
          "${PLINTH_PACKAGE_FILES}/doc/changelog.gz")

# The plug-in bundles as JUCE lays them out; the shared objects are loaded, not executed (0644).
foreach(format VST3 LV2)
  string(TOLOWER "${format}" folder)
  install(DIRECTORY "${PLINTH_ARTEFACTS}/${format}/${PLINTH_PRODUCT_NAME}.${folder}"
          DESTINATION "lib/${folder}"
          FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
          DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE)
endforeach()
install(PROGRAMS "${PLINTH_ARTEFACTS}/Standalone/${PLINTH_PRODUCT_NAME}" DESTINATION bin RENAME plinth)
install(TARGETS plinth-render RUNTIME DESTINATION bin)

# The copied binaries are stripped the way install(TARGETS) strips plinth-render, and all of them lose the
# compiler's notes, as Debian's own packages do.
if(PLINTH_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
      file(GLOB_RECURSE objects \"\${root}/lib/vst3/${PLINTH_PRODUCT_NAME}.vst3/*.so\"
                                \"\${root}/lib/lv2/${PLINTH_PRODUCT_NAME}.lv2/*.so\")
      foreach(object IN LISTS objects)
        execute_process(COMMAND \"${PLINTH_STRIP}\" --strip-unneeded --remove-section=.comment
                                --remove-section=.note \"\${object}\" COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
      foreach(program plinth plinth-render)
        execute_process(COMMAND \"${PLINTH_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\${root}/bin/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")
endif()

install(FILES "${PLINTH_PACKAGE_SOURCES}/plinth.desktop" DESTINATION share/applications)
foreach(size IN LISTS PLINTH_ICON_SIZES)
  install(FILES "${PLINTH_PACKAGE_FILES}/icons/plinth-${size}.png"
          DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME plinth.png)
endforeach()
install(FILES "${PLINTH_PACKAGE_FILES}/icons/plinth.svg" DESTINATION share/icons/hicolor/scalable/apps)
install(FILES "${PLINTH_PACKAGE_FILES}/man/plinth.1.gz" "${PLINTH_PACKAGE_FILES}/man/plinth-render.1.gz"
        DESTINATION share/man/man1)
install(FILES "${PLINTH_PACKAGE_SOURCES}/copyright" "${PLINTH_PACKAGE_FILES}/doc/changelog.gz"
        DESTINATION "${PLINTH_DOC_DIR}")

# The user guide with its pictures, made by the build (tools/guide).
install(FILES "${PLINTH_GUIDE_DIR}/guide.md" DESTINATION "${PLINTH_DOC_DIR}")
install(DIRECTORY "${PLINTH_GUIDE_DIR}/pictures/" DESTINATION "${PLINTH_DOC_DIR}/pictures"
        FILES_MATCHING PATTERN "*.png")
