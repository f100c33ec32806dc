# `make package`: a Debian package of everything `cmake --install` puts in place, with its
# run-time dependencies (the Qt and C++ libraries) worked out by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sheetpal)
set(CPACK_PACKAGE_VENDOR "Sheetpal developers")
set(CPACK_PACKAGE_CONTACT "Sheetpal developers <sheetpal@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The lines of the long description stay under 80 characters, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION
    "Sheetpal shows an 8-bit 256 x 488 BMP sprite sheet beside swatches of its\n\
sixteen palettes, reassigns the sprite and portrait palettes, copies palettes,\n\
edits single colours, imports and exports palettes as JASC-PAL, GIMP and Adobe\n\
colour table files, and moves the portrait band between the old and the new\n\
sheet layout. sheetpal-cli does the same from a shell.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's captions are laid out for Liberation Sans at its size; without the font they may
# not fit. CPack adds this to what dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
include(CPack)
