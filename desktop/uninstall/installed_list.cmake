# The install's list of the files it put under the prefix, and, for an install that is not staged, the
# build's record of where it went, from which the build's uninstall target takes what it removes.
# Written before the copying from what the install will copy, so that an install that stops partway
# is removed like a whole one, and again at the end from what it copied.
#   Set before: ktp_list_file (inside the prefix), ktp_build_root.

# FILES: the files as file(INSTALL) names them, with DESTDIR and the prefix in front.
function(ktp_write_installed_list files)
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  string(LENGTH "${root}/" length)
  set(entries "")
  foreach(file IN LISTS files ITEMS "${root}/${ktp_list_file}")
    string(SUBSTRING "${file}" 0 ${length} head)
    if(head STREQUAL "${root}/")
      string(SUBSTRING "${file}" ${length} -1 entry)
      list(APPEND entries "${entry}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES entries)
  list(SORT entries)
  list(JOIN entries "\n" text)
  message(STATUS "Installing: ${root}/${ktp_list_file}")
  file(WRITE "${root}/${ktp_list_file}" "${text}\n")
  if("$ENV{DESTDIR}" STREQUAL "")
    file(WRITE "${ktp_build_root}/installed-prefix" "${CMAKE_INSTALL_PREFIX}\n")
  endif()
endfunction()
