# `make package`: a Debian package of the program (cpack -G DEB).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME e2pr4sim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The E2PR4 Signal Simulator authors")
set(CPACK_PACKAGE_CONTACT "${E2PR4_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# The package carries a Debian revision (1.0.0-1): it is not a native
# package, so its changelog is changelog.Debian.gz. The file is named after
# the program's version alone.
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION}-${E2PR4_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${E2PR4_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: the shared libraries the program links, found by dpkg-shlibdeps,
# and the fonts it draws its text with (without them the bars over negative
# sampled values run into the digits).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "E2PR4 partial-response read channel simulator")
set(CPACK_PACKAGE_DESCRIPTION "A small teaching program for magnetic recording. Each press of its button
draws 40 random data bits and shows what an E2PR4 partial-response read
channel makes of them: the raw, precoded, NRZI and sampled sequences, and
the read-back waveform with its sampling instants marked.")
# Directories are owned by root and readable by all, as Debian packages' are.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
