# `cmake --install`: the executable, its content and the desktop integration in their XDG places
# (PREFIX/bin, PREFIX/share/rampart/content, .desktop file, icon, AppStream metadata). The installed
# executable finds its content at ../share/rampart/content.
include(GNUInstallDirs)
set(RAMPART_APP_ID org.rampart.Rampart)
install(TARGETS rampart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rampart/content
        PATTERN "*.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${RAMPART_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${RAMPART_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${RAMPART_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
