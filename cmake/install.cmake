# What `cmake --install` puts beside the two programs and the templates
# (their own folders install those): the icon, the desktop entry and the book
# file type, so a desktop lists the program and opens a book by double-click.
include(GNUInstallDirs)

set(morivane_icon ${CMAKE_SOURCE_DIR}/src/ui/icons/morivane.svg)
install(FILES ${morivane_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${morivane_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
  RENAME application-x-morivane-book.svg)
install(FILES ${CMAKE_SOURCE_DIR}/data/morivane-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME morivane.xml)

install(CODE "set(morivane_datadir \"${CMAKE_INSTALL_DATADIR}\")")

# The desktop entry starts the program through the launcher that moves to its
# working folder. Both name absolute paths, which only the install knows
# (`cmake --install --prefix` may change the prefix), so they are written then.
if(TARGET morivane)
  install(CODE "
    set(morivane_bindir \"${CMAKE_INSTALL_BINDIR}\")
    set(morivane_libexecdir \"${CMAKE_INSTALL_LIBEXECDIR}\")
    set(morivane_start_in \"${CMAKE_SOURCE_DIR}/data/morivane-start.in\")
    set(morivane_desktop_in \"${CMAKE_SOURCE_DIR}/data/morivane.desktop.in\")")
  install(CODE [[
    foreach(dir bindir libexecdir datadir)
      set(path "${morivane_${dir}}")
      if(NOT IS_ABSOLUTE "${path}")
        set(path "${CMAKE_INSTALL_PREFIX}/${path}")
      endif()
      set(${dir} "${path}")
    endforeach()
    set(start "${libexecdir}/morivane/morivane-start")
    set(entry "${datadir}/applications/morivane.desktop")

    # The program's path stands inside a double-quoted shell word.
    string(REGEX REPLACE "([\\\"$`])" "\\\\\\1" MORIVANE_PROGRAM "${bindir}/morivane")
    file(READ "${morivane_start_in}" content)
    file(CONFIGURE OUTPUT "$ENV{DESTDIR}${start}" CONTENT "${content}" @ONLY)
    file(CHMOD "$ENV{DESTDIR}${start}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

    # An Exec path with spaces is quoted; inside the quotes ", `, $ and \ are
    # escaped, and the entry's string escaping doubles that backslash.
    set(MORIVANE_START_EXEC "${start}")
    if(start MATCHES "[ \t\"'`$\\]")
      string(REGEX REPLACE "([\\\"$`])" "\\\\\\\\\\1" MORIVANE_START_EXEC "${start}")
      set(MORIVANE_START_EXEC "\"${MORIVANE_START_EXEC}\"")
    endif()
    file(READ "${morivane_desktop_in}" content)
    file(CONFIGURE OUTPUT "$ENV{DESTDIR}${entry}" CONTENT "${content}" @ONLY)

    foreach(file "${start}" "${entry}")
      message(STATUS "Installing: $ENV{DESTDIR}${file}")
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${file}")
    endforeach()
  ]])

  # The same launcher for the build tree, which scripts/start uses.
  set(MORIVANE_PROGRAM "$<TARGET_FILE:morivane>")
  configure_file(${CMAKE_SOURCE_DIR}/data/morivane-start.in ${CMAKE_BINARY_DIR}/generated/morivane-start.in @ONLY)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/data/morivane-start
    INPUT ${CMAKE_BINARY_DIR}/generated/morivane-start.in
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# Desktops read the file type and the entry from caches; refresh them unless
# the files are being staged for a package (DESTDIR), whose own scripts do it.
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

