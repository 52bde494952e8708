# What `make install` (cmake --install; PREFIX and DESTDIR honoured) puts under the prefix: the
# three programs, the game's data in share/sundral-slots/assets (the source tree's assets and the
# sounds generated at build time; the installed game reads it from its own prefix), the desktop
# file and the man page. The icons are installed by tools/icons, which makes them.
install(TARGETS sundral sundral-sim sundral-services RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sundral-slots/assets
        PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sundral-slots/assets)
install(FILES ${PROJECT_SOURCE_DIR}/app/sundral.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/sundral.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
