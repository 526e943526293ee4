# What `cmake --install` (and `./tamberlo install PREFIX`) puts where: the programs in bin/, the
# data in share/tamberlo/ (found from bin/ as ../share/tamberlo, else through the XDG data
# folders), the icon in the hicolor theme, the desktop entry and the AppStream metadata.
include(GNUInstallDirs)
set(TAMBERLO_PROGRAMS tamberlo-sim tamberlo-solve)
if(TARGET tamberlo)
  list(PREPEND TAMBERLO_PROGRAMS tamberlo)
endif()
install(TARGETS ${TAMBERLO_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tamberlo
  PATTERN make-icons.py EXCLUDE)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  PATTERN make-icons.py EXCLUDE)
install(FILES packaging/org.tamberlo.Tamberlo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.tamberlo.Tamberlo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
