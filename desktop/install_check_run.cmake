# Run by the install before it copies anything: it refuses, with a line saying why and what to do,
# when the build lacks a file that a rule copies (a build of some targets only, such as the programs
# alone), when a folder the files go into can be neither made nor written (a system folder without
# sudo, a folder of another user, a file in the way), when a folder stands where a file goes, or when
# a file system there has less free space than the copies take. What the rules copy is read from the
# install scripts CMake generates, one per folder, so that every rule of every folder is covered as it
# is written; the rules copy files, none a folder. Leaves ktp_planned: every file to be copied, named
# as the install will name it.
#   Set before: ktp_build_root, the build folder.

# The reason and the advice, as a notice that keeps a command on a line of its own to be copied.
function(ktp_refuse)
  string(JOIN "" text ${ARGN})
  message(NOTICE "${text}")
  message(FATAL_ERROR "nothing was installed")
endfunction()

# VAR += AMOUNT, where VAR may not be set yet.
macro(ktp_add var amount)
  if(NOT DEFINED ${var})
    set(${var} 0)
  endif()
  math(EXPR ${var} "${${var}} + (${amount})")
endmacro()

# The nearest folder above or at PATH that exists, into OUT; a file there stands in the way.
function(ktp_existing_base path out)
  set(base "${path}")
  while(NOT EXISTS "${base}" AND NOT IS_SYMLINK "${base}")
    get_filename_component(parent "${base}" DIRECTORY)
    if(parent STREQUAL base OR parent STREQUAL "")
      break()
    endif()
    set(base "${parent}")
  endwhile()
  if(NOT IS_DIRECTORY "${base}")
    set(use "puts files in it")
    if(NOT base STREQUAL path)
      set(use "makes ${path} inside it")
    endif()
    ktp_refuse("${base} is not a folder, and the install ${use}: move it aside, or install elsewhere "
               "with --prefix DIR.")
  endif()
  set(${out} "${base}" PARENT_SCOPE)
endfunction()

# Free space is asked of df, in KiB, for the file system holding BASE: its mount point and free KiB
# into MOUNT and FREE, or both empty where df is missing or says nothing readable.
function(ktp_free_space base mount free)
  set(${mount} "" PARENT_SCOPE)
  set(${free} "" PARENT_SCOPE)
  find_program(df df NO_CACHE)
  if(NOT df)
    return()
  endif()
  execute_process(COMMAND "${df}" -Pk "${base}" OUTPUT_VARIABLE out RESULT_VARIABLE status ERROR_QUIET)
  # The last line: file system, size, used, available, capacity, mount point.
  if(status EQUAL 0 AND out MATCHES "\n[^\n]* [0-9]+ +[0-9]+ +([0-9]+) +[0-9]+% +(/[^\n]*)\n?$")
    set(${free} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    set(${mount} "${CMAKE_MATCH_2}" PARENT_SCOPE)
  endif()
endfunction()

function(ktp_install_check)
  set(missing "")
  set(planned "")
  set(folders "")
  set(scripts "${ktp_build_root}/cmake_install.cmake")
  while(scripts)
    list(POP_FRONT scripts script)
    file(READ "${script}" text)
    string(REGEX MATCHALL "include\\(\"[^\"]*/cmake_install\\.cmake\"\\)" includes "${text}")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^include\\(\"(.*)\"\\)$" "\\1" include "${include}")
      list(APPEND scripts "${include}")
    endforeach()
    string(REGEX MATCHALL "file\\(INSTALL DESTINATION [^)]*\\)" rules "${text}")
    foreach(rule IN LISTS rules)
      if(NOT rule MATCHES " FILES[ \n](.*)\\)$")
        continue()
      endif()
      set(files "${CMAKE_MATCH_1}")
      # A copy in the install's own code names its file by a variable: the removal script, put in
      # place first, which a rule of its folder copies as well.
      if(files MATCHES "\\$\\{")
        continue()
      endif()
      string(REGEX MATCHALL "\"[^\"]+\"" sources "${files}")
      string(REGEX MATCH "^file\\(INSTALL DESTINATION \"([^\"]*)\"" destination "${rule}")
      # The destination names the prefix by its variable; file(INSTALL) puts DESTDIR in front.
      string(CONFIGURE "${CMAKE_MATCH_1}" folder)
      set(folder "$ENV{DESTDIR}${folder}")
      set(rename "")
      if(rule MATCHES " RENAME \"([^\"]+)\"")
        set(rename "${CMAKE_MATCH_1}")
      endif()
      foreach(source IN LISTS sources)
        string(REPLACE "\"" "" source "${source}")
        if(NOT EXISTS "${source}")
          if(NOT rule MATCHES " OPTIONAL ")
            list(APPEND missing "${source}")
          endif()
          continue()
        endif()
        get_filename_component(name "${source}" NAME)
        if(rename)
          set(name "${rename}")
        endif()
        list(APPEND planned "${folder}/${name}")
        list(APPEND folders "${folder}")
        # A folder under a file's name would take the file inside it, and the install would seem whole.
        if(IS_DIRECTORY "${folder}/${name}")
          ktp_refuse("${folder}/${name} is a folder, and the install puts a file there: move it aside, "
                     "or install elsewhere with --prefix DIR.")
        endif()
        # What a copy takes on disk, in whole 4 KiB blocks, less what the file it replaces frees.
        file(SIZE "${source}" bytes)
        math(EXPR kib "(${bytes} + 4095) / 4096 * 4")
        if(EXISTS "${folder}/${name}")
          file(SIZE "${folder}/${name}" bytes)
          math(EXPR kib "${kib} - (${bytes} + 4095) / 4096 * 4")
        endif()
        string(MD5 key "${folder}")
        ktp_add(need_${key} ${kib})
      endforeach()
    endforeach()
  endwhile()

  list(LENGTH missing count)
  if(count GREATER 0)
    list(GET missing 0 first)
    ktp_refuse("This build lacks ${count} of the files the install copies (the first: ${first}).\n"
               "Build it whole first:\n  cmake --build ${ktp_build_root}")
  endif()

  # Each folder is made inside the nearest one that exists: a file created there, and removed again,
  # shows that the install may write it.
  list(REMOVE_DUPLICATES folders)
  set(bases "")
  foreach(folder IN LISTS folders)
    ktp_existing_base("${folder}" base)
    list(APPEND bases "${base}")
    string(MD5 key "${folder}")
    string(MD5 base_key "${base}")
    ktp_add(base_need_${base_key} ${need_${key}})
  endforeach()
  list(REMOVE_DUPLICATES bases)
  foreach(base IN LISTS bases)
    string(RANDOM LENGTH 12 tag)
    set(probe "${base}/.ktp-install-probe-${tag}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E touch "${probe}" RESULT_VARIABLE status
                    OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      ktp_refuse("The install may not write in ${base} (read-only, or another user's): "
                 "install with sudo, or for yourself alone with --prefix ~/.local.")
    endif()
    file(REMOVE "${probe}")
  endforeach()

  # The space the copies take, summed over the folders of one file system.
  set(mounts "")
  set(unchecked FALSE)
  foreach(base IN LISTS bases)
    ktp_free_space("${base}" mount free)
    if(mount STREQUAL "")
      if(NOT unchecked)
        message(STATUS "The free space was not checked: df is missing or gave no answer for ${base}")
        set(unchecked TRUE)
      endif()
      continue()
    endif()
    string(MD5 base_key "${base}")
    string(MD5 mount_key "${mount}")
    ktp_add(mount_need_${mount_key} ${base_need_${base_key}})
    set(mount_free_${mount_key} "${free}")
    list(APPEND mounts "${mount}")
  endforeach()
  list(REMOVE_DUPLICATES mounts)
  foreach(mount IN LISTS mounts)
    string(MD5 mount_key "${mount}")
    if(mount_need_${mount_key} GREATER mount_free_${mount_key})
      ktp_refuse("Too little space on ${mount}: the install needs ${mount_need_${mount_key}} KiB there "
                 "and ${mount_free_${mount_key}} KiB are free. Free some space, or install elsewhere "
                 "with --prefix DIR.")
    endif()
  endforeach()
  set(ktp_planned "${planned}" PARENT_SCOPE)
endfunction()

# A prefix given relative to the folder the install runs in is named whole from here on: the list of
# installed files and the build's record of the install would hold nothing usable otherwise.
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
  get_filename_component(CMAKE_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
endif()
ktp_install_check()
