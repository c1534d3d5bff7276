# Installation and the Debian package (`make package`, or `cpack -G DEB` in the
# build tree). The installed tree is relocatable: bin/tilefall finds its content
# in ../share/tilefall, so the package also runs when merely unpacked.
include(GNUInstallDirs)

install(TARGETS tilefall tilefall-tools RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tilefall)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tilefall.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/pictures/icons/app_icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME tilefall.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilefall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tilefall")
set(CPACK_PACKAGE_CONTACT "Tilefall developers <tilefall@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Rhythm game: tap the falling tiles in time with the song")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the executables link, found by dpkg-shlibdeps; the fonts the
# labels fall back on are a package of their own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Fast to build; the content is mostly compressed audio and pictures anyway.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES ON)
include(CPack)
