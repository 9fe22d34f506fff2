# tessaran_install_configured(<template> <destination folder> <file name>)
# Installs a file made from <template> (@VARIABLE@ forms) when the install runs, so that
# the paths it names follow the prefix the install is given (cmake --install --prefix,
# the Debian package's /usr) rather than the one the build was configured with. Besides
# PROJECT_VERSION and TESSARAN_RELEASE_DATE the template may use:
#   TESSARAN_INSTALLED_EXECUTABLE  the installed program
#   TESSARAN_DATA_FOLDER           its data (share/tessaran)
#   TESSARAN_SKINS_FOLDER          its shipped skins (share/Vorkanth/Skins)
#   TESSARAN_SERVICE_FILE          its bus activation file
include(GNUInstallDirs)

# The install-time form of a GNUInstallDirs folder: relative ones lie below the prefix.
function(tessaran_installed_folder variable folder)
  if(IS_ABSOLUTE "${folder}")
    set(${variable} "${folder}" PARENT_SCOPE)
  else()
    set(${variable} "\${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
  endif()
endfunction()

function(tessaran_install_configured template destination name)
  tessaran_installed_folder(bindir "${CMAKE_INSTALL_BINDIR}")
  tessaran_installed_folder(datadir "${CMAKE_INSTALL_DATADIR}")
  tessaran_installed_folder(target "${destination}")
  # One work folder per destination: a package build and an install may run at once.
  install(CODE "
    string(MD5 key \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(made \"${CMAKE_CURRENT_BINARY_DIR}/installed/\${key}/${name}\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    set(TESSARAN_RELEASE_DATE \"${TESSARAN_RELEASE_DATE}\")
    set(TESSARAN_INSTALLED_EXECUTABLE \"${bindir}/tessaran\")
    set(TESSARAN_DATA_FOLDER \"${datadir}/tessaran/\")
    set(TESSARAN_SKINS_FOLDER \"${datadir}/Vorkanth/Skins/\")
    set(TESSARAN_SERVICE_FILE \"${datadir}/dbus-1/services/Tessaran.TesaranAutomation.service\")
    configure_file(\"${template}\" \"\${made}\" @ONLY)
    file(INSTALL \"\${made}\" DESTINATION \"${target}\")
  ")
endfunction()
