# The Debian package: `cpack -G DEB` in the build folder (or scripts/make-package.sh) packs what
# cmake/Install.cmake installs, under /usr, into plinth_<version>_amd64.deb.
# Depends: what dpkg-shlibdeps finds in the binaries, plus the X11 libraries that JUCE opens at run time
# (libX11 and libXext are required; the cursor, screen and render extensions are used when present).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${PLINTH_PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR VELTRAN)
set(CPACK_PACKAGE_CONTACT "${PLINTH_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "beat-synced and kick-keyed ducking effect (VST3, LV2, standalone)")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # plinth_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PLINTH_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libxcursor1, libxinerama1, libxrandr2, libxrender1")
# CPack puts the summary above this text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "RIZURozori PLINTH ducks the program signal with a gain that dips and
recovers: in Sync mode on the host's beat grid (ready shapes, a custom
curve or a multi-point pattern), in Kick mode from an external Kick Key
sidechain, following the kick or playing a curve on each hit.

The package installs the VST3 plug-in in /usr/lib/vst3 and the LV2
plug-in in /usr/lib/lv2, where hosts look for them, the standalone
application (plinth) with its desktop entry, and plinth-render, a
command-line host that prints the plug-in's parameters and renders audio
files through it.")

include(CPack)
