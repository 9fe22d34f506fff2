# The Debian package, made by `cpack -G DEB` in the build folder:
# tessaran_<version>_<architecture>.deb, installing into /usr what `cmake --install` installs.
# Its Depends come from the shared libraries of the executables (dpkg-shlibdeps), so they
# name the Qt 6 (SVG included, which also reads SVG flags) and MariaDB embedded libraries.
# The menu and the icon cache are refreshed by the triggers of desktop-file-utils and of
# the icon theme, the manual index by man-db's: the package needs no scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tessaran)
set(CPACK_PACKAGE_CONTACT "Tessaran <${TESSARAN_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reference book of economic indicators by country")
# The summary above is the description's first line.
set(CPACK_PACKAGE_DESCRIPTION "Tessaran keeps economic and legal indicators per country: every country with
its currency and flag, daily exchange rates between currencies, the minimum
wage, the refinancing rate, the inflation index and the VAT rates. It fetches
the rouble exchange rates from the Central Bank of the Russian Federation.
.
Other programs of the same user read its data through an automation interface
on the D-Bus session bus; the bus starts the program when they call it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSARAN_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A session bus to serve automation clients on; Qt's own texts (message box buttons) in
# the interface languages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dbus-user-session | dbus-x11, qt6-translations-l10n")
include(CPack)
