# The install's first rules, before any folder's own. It copies nothing unless it can copy everything:
# the check refuses when the build lacks a file, a folder cannot be written or the space is short
# (install_check_run.cmake). Then the list of what will be installed and the removal script are put in
# place before anything else, so that a copy that fails even so leaves an install its removal takes
# away; the list is written again at the end from what was copied (desktop/uninstall).
set(KTP_LIST_FILE ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/installed-files)
set(KTP_UNINSTALL_NAME uninstall-${PROJECT_NAME})
set(KTP_UNINSTALLER ${PROJECT_BINARY_DIR}/desktop/uninstall/${KTP_UNINSTALL_NAME})
install(CODE "set(ktp_build_root \"${PROJECT_BINARY_DIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_check_run.cmake)
install(CODE "set(ktp_build_root \"${PROJECT_BINARY_DIR}\")
set(ktp_list_file \"${KTP_LIST_FILE}\")
set(ktp_bindir \"${CMAKE_INSTALL_BINDIR}\")
set(ktp_uninstaller \"${KTP_UNINSTALLER}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/uninstall/installed_list.cmake\")" COMPONENT uninstaller)
install(CODE [[
  # Only where the removal script is among what the install copies (not in a build without it).
  get_filename_component(name "${ktp_uninstaller}" NAME)
  set(script "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ktp_bindir}/${name}")
  list(FIND ktp_planned "${script}" index)
  if(index GREATER -1)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ktp_bindir}" TYPE PROGRAM FILES "${ktp_uninstaller}")
    ktp_write_installed_list("${ktp_planned}")
    message(STATUS "Should the install stop partway, ${script} removes what it copied")
  endif()
]] COMPONENT uninstaller)
