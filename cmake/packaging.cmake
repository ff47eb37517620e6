# The Debian package: `cpack -G DEB` in the build tree makes
# cpu-gauge_<version>_<arch>.deb from what `cmake --install` installs.
set(CPACK_PACKAGE_NAME cpu-gauge)
set(CPACK_PACKAGE_VENDOR "cpu-gauge developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "see-through gauge of processor load for the X11 desktop")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A small, borderless window that floats above the others and shows the\n"
    "processor's load: a glow that pulses with it, a disc that takes the colour\n"
    "of the load band, and the load in percent with the clock rate of the\n"
    "time-stamp counter in MHz. It is dragged by its disc and ended from its\n"
    "context menu. It needs an X11 session (XWayland will do); with a\n"
    "compositing manager its edges are soft.")
set(CPU_GAUGE_PACKAGE_MAINTAINER "cpu-gauge developers <cpu-gauge@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPU_GAUGE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries it links against, as dpkg-shlibdeps finds them in the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# name_version_arch.deb, as Debian names packages.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A package carries no debugging information; the build tree keeps it.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
