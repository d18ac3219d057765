# What `cmake --install` lays out and what CPack packs: on Linux the usual prefix layout
# (the programs, the desktop entry, the icons, the AppStream metainfo, the manual pages and
# the documents),
# a .deb and a .tar.gz; on Windows one folder with both programs and a read-me, as a .zip.
include(GNUInstallDirs)

set(KELD_APP_ID org.keldport.keld)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

if(WIN32)
  install(TARGETS keld RUNTIME DESTINATION .)
  if(TARGET keld-launcher)
    install(TARGETS keld-launcher RUNTIME DESTINATION .)
  endif()
  install(FILES ${packaging}/README-Windows.txt DESTINATION . RENAME README.txt)
  install(FILES ${packaging}/LICENSES.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME keldport-${PROJECT_VERSION}-windows-x64)
else()
  set(programs keld)
  if(TARGET keld-tool)
    list(APPEND programs keld-tool)
  endif()
  foreach(program IN LISTS programs)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # A stripped program also goes without the compilers' names, as Debian's own do.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
  endforeach()
  install(FILES ${packaging}/${KELD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging}/${KELD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size IN LISTS KELD_ICON_SIZES)
    install(FILES ${KELD_ICON_PNG_DIR}/${size}x${size}/keld.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${KELD_APP_ID}.png)
  endforeach()
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/keldport)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${doc})
  # Debian's place for the licences; the same text as the Windows folder's LICENSES.txt.
  install(FILES ${packaging}/LICENSES.txt DESTINATION ${doc} RENAME copyright)
  # Debian keeps the changelog and the manual pages compressed, without a time stamp (-n).
  set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND gzip -9nc ${packaging}/changelog > ${changelog}
    DEPENDS ${packaging}/changelog)
  set(pages keld.6)
  if(TARGET keld-tool)
    list(APPEND pages keld-tool.6)
  endif()
  set(man_pages)
  foreach(page IN LISTS pages)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND gzip -9nc ${packaging}/man/${page} > ${compressed}
      DEPENDS ${packaging}/man/${page})
    list(APPEND man_pages ${compressed})
  endforeach()
  add_custom_target(keld_compressed_documents ALL DEPENDS ${changelog} ${man_pages})
  install(FILES ${changelog} DESTINATION ${doc})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_KELD_TARBALL_INSTALLER ${packaging}/tarball-install.sh)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KeldTarballInstaller.cmake)
  set(CPACK_PACKAGE_FILE_NAME keldport-${PROJECT_VERSION}-linux-x86_64)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The shared libraries the programs link decide the dependencies: SDL2's runtime with
  # the system's SDL2, nothing of SDL's with a static SDL3.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# The packages' programs go without their debug sections (a third of keld.exe, half of the
# launcher); the programs in the build folder keep them for a debugger.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME keldport)
set(CPACK_PACKAGE_VENDOR "The KeldPort developers")
set(CPACK_PACKAGE_CONTACT "The KeldPort developers <keldport@keldport.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "native port of the MS-DOS EGA platform game Grimwold")
set(CPACK_PACKAGE_DESCRIPTION "KeldPort plays Grimwold 1.12 from the files of your own MS-DOS
copy, with the original's speed, EGA colours and PC-speaker sound, in a
modern window with keyboard or gamepad. It ships none of the game's data:
copy your game files into the Game folder of ~/.local/share/KeldPort/KELD.")
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
