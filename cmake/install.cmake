# What `cmake --install` puts beside the two programs and the templates
# (their own folders install those): the icon, the desktop entry and the book
# file type, so a desktop lists the program and opens a book by double-click.
include(GNUInstallDirs)

set(morivane_icon ${CMAKE_SOURCE_DIR}/src/ui/icons/morivane.svg)
install(FILES ${morivane_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${morivane_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
  RENAME application-x-morivane-book.svg)
install(FILES ${CMAKE_SOURCE_DIR}/data/morivane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/morivane-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME morivane.xml)

# Desktops read the file type and the entry from caches; refresh them unless
# the files are being staged for a package (DESTDIR), whose own scripts do it.
install(CODE "set(morivane_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(share "${morivane_datadir}")
    if(NOT IS_ABSOLUTE "${share}")
      set(share "${CMAKE_INSTALL_PREFIX}/${share}")
    endif()
    find_program(update_mime update-mime-database)
    if(update_mime)
      execute_process(COMMAND ${update_mime} "${share}/mime" RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
    endif()
    find_program(update_desktop update-desktop-database)
    if(update_desktop)
      execute_process(COMMAND ${update_desktop} "${share}/applications" RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
]])
