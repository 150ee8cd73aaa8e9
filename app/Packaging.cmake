# How Velvarin reaches a desktop: the menu entry, the icon and the software-centre data
# installed by `cmake --install`, a Debian package made by CPack, and the resources of the
# Windows executable. Included by app/CMakeLists.txt once the velvarin target exists.

include(GNUInstallDirs)

set(VELVARIN_MAINTAINER "Velvarin <maintainers@velvarin.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(_velvarin_app_dir "${CMAKE_CURRENT_LIST_DIR}")

# --- Desktop integration (freedesktop.org: menu entry, hicolor icon theme, AppStream) --------

# The homepage of the software-centre entry is the maker's web address of the build.
configure_file("${_velvarin_app_dir}/velvarin.metainfo.xml"
               "${CMAKE_CURRENT_BINARY_DIR}/velvarin.metainfo.xml" @ONLY)

if(UNIX AND NOT APPLE)
  install(FILES "${_velvarin_app_dir}/velvarin.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${_velvarin_app_dir}/icons/velvarin.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
  install(FILES "${_velvarin_app_dir}/icons/velvarin-32.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps"
          RENAME velvarin.png)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/velvarin.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()
# The programs install themselves next to their targets (velvarin in app/, velvarin-cli in cli/),
# the manual pages theirs in doc/.

# --- Debian package ---------------------------------------------------------------------------

set(CPACK_PACKAGE_NAME velvarin)
set(CPACK_PACKAGE_VENDOR "Velvarin")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VELVARIN_WEB_ADDRESS}")
set(CPACK_PACKAGE_CONTACT "${VELVARIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cifra y descifra textos con una clave (AES-256)")
# Lines of the long description stay under 80 columns, as Debian asks.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Velvarin cifra un texto con la clave que usted escriba y lo vuelve a"
  "descifrar con la misma clave. El texto cifrado se muestra en Base64, en"
  "líneas de 64 caracteres, listo para pegarlo en un correo o guardarlo en un"
  "archivo de texto."
  ""
  "El paquete trae la ventana (velvarin) y la orden velvarin-cli, que cifra y"
  "descifra el mismo formato desde scripts.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The licence and the package's history, where Debian looks for them: the copyright in its
# machine-readable form, the history compressed with no time stamp in the gzip header.
if(UNIX AND NOT APPLE)
  set(_velvarin_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}")
  configure_file("${_velvarin_app_dir}/debian/copyright" "${CMAKE_CURRENT_BINARY_DIR}/copyright" @ONLY)
  configure_file("${_velvarin_app_dir}/debian/changelog.in" "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian" @ONLY)
  execute_process(COMMAND gzip -9 -n -f "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian" COMMAND_ERROR_IS_FATAL ANY)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/copyright" "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz"
          DESTINATION "${_velvarin_doc_dir}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps (package dpkg-dev) when it is there.
# Qt loads its plugins at run time, where no linker sees them: the SVG plugins that draw the
# glyphs and the icon are named by hand (the X11 platform plugin comes with libqt6gui6), and so are
# the Wayland platform plugin and the window's font, which Qt finds through fontconfig.
set(_velvarin_runtime_plugins "libqt6svg6 (>= 6.4), qt6-wayland (>= 6.4), fonts-liberation2")
find_program(VELVARIN_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(VELVARIN_DPKG_SHLIBDEPS)
if(VELVARIN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_velvarin_runtime_plugins}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), ${_velvarin_runtime_plugins}")
  if(TARGET velvarin_age)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libssl3 (>= 3.0)")  # libcrypto, for the age format
  endif()
  if(VELVARIN_ZXCVBN_LIBRARY)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libzxcvbn0")  # zxcvbn, for the strength of keys
  endif()
endif()
# Qt's own dialog texts (buttons, the save dialog) in Spanish, and the desktop's own save dialog
# through the XDG portal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-xdgdesktopportal-platformtheme")

include(CPack)

# --- Windows executable resources ---------------------------------------------------------------

# The version in the comma form of the version resource: 1.0.3.39 becomes 1,0,3,39.
set(_velvarin_rc_version_parts)
foreach(_part IN ITEMS MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${_part}}" STREQUAL "")
    list(APPEND _velvarin_rc_version_parts 0)
  else()
    list(APPEND _velvarin_rc_version_parts "${PROJECT_VERSION_${_part}}")
  endif()
endforeach()
list(JOIN _velvarin_rc_version_parts "," VELVARIN_RC_VERSION)

# A resource script string doubles its quotes.
string(REPLACE "\"" "\"\"" VELVARIN_RC_WEB_ADDRESS "${VELVARIN_WEB_ADDRESS}")
set(VELVARIN_RC_ICON "${_velvarin_app_dir}/icons/velvarin.ico")
set(VELVARIN_RC_MANIFEST "${_velvarin_app_dir}/windows/velvarin.manifest")

# Written on every platform, so that the checks under tests/ can compile it on Linux too.
set(VELVARIN_RC_FILE "${CMAKE_CURRENT_BINARY_DIR}/velvarin.rc")
configure_file("${_velvarin_app_dir}/windows/velvarin.rc.in" "${VELVARIN_RC_FILE}" @ONLY)
set_property(GLOBAL PROPERTY VELVARIN_RC_FILE "${VELVARIN_RC_FILE}")
set_property(GLOBAL PROPERTY VELVARIN_RC_ICON "${VELVARIN_RC_ICON}")
set_property(GLOBAL PROPERTY VELVARIN_RC_MANIFEST "${VELVARIN_RC_MANIFEST}")
set_property(GLOBAL PROPERTY VELVARIN_METAINFO_FILE "${CMAKE_CURRENT_BINARY_DIR}/velvarin.metainfo.xml")
set_property(GLOBAL PROPERTY VELVARIN_DESKTOP_FILE "${_velvarin_app_dir}/velvarin.desktop")

# Gives a Windows build of `target` its icon, version information and manifest, and makes it a
# window program (no console). Does nothing on other systems.
function(velvarin_add_windows_resources target)
  if(NOT WIN32)
    return()
  endif()
  get_property(rc_file GLOBAL PROPERTY VELVARIN_RC_FILE)
  get_property(manifest GLOBAL PROPERTY VELVARIN_RC_MANIFEST)
  get_property(icon GLOBAL PROPERTY VELVARIN_RC_ICON)
  target_sources(${target} PRIVATE "${rc_file}")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  if(MSVC)
    # The MSVC linker makes a manifest of its own and merges a listed .manifest file into it.
    target_sources(${target} PRIVATE "${manifest}")
    set_property(SOURCE "${rc_file}" TARGET_DIRECTORY ${target}
                 APPEND PROPERTY COMPILE_DEFINITIONS VELVARIN_MANIFEST_FROM_LINKER)
  endif()
  # The script names the icon and the manifest by path: rebuild it when they change.
  set_property(SOURCE "${rc_file}" TARGET_DIRECTORY ${target}
               APPEND PROPERTY OBJECT_DEPENDS "${icon}" "${manifest}")
endfunction()
