# The install's first rule: it refuses, before it copies anything, when the build lacks a file that a
# later rule would copy (a build of some targets only, such as the programs alone), and says what to
# build, so that an install never stops halfway. What the rules copy is read from the install scripts
# CMake generates, one per folder, so that every rule of every folder is covered as it is written.
install(CODE "set(ktp_build_root \"${PROJECT_BINARY_DIR}\")")
install(CODE [[
  set(missing "")
  set(scripts "${ktp_build_root}/cmake_install.cmake")
  while(scripts)
    list(POP_FRONT scripts script)
    file(READ "${script}" text)
    string(REGEX MATCHALL "include\\(\"[^\"]*/cmake_install\\.cmake\"\\)" folders "${text}")
    foreach(folder IN LISTS folders)
      string(REGEX REPLACE "^include\\(\"(.*)\"\\)$" "\\1" folder "${folder}")
      list(APPEND scripts "${folder}")
    endforeach()
    string(REGEX MATCHALL "file\\(INSTALL DESTINATION [^)]*\\)" rules "${text}")
    foreach(rule IN LISTS rules)
      if(rule MATCHES " OPTIONAL " OR NOT rule MATCHES " FILES (.*)\\)$")
        continue()
      endif()
      string(REGEX MATCHALL "\"[^\"]+\"" sources "${CMAKE_MATCH_1}")
      foreach(source IN LISTS sources)
        string(REPLACE "\"" "" source "${source}")
        if(NOT EXISTS "${source}")
          list(APPEND missing "${source}")
        endif()
      endforeach()
    endforeach()
  endwhile()
  list(LENGTH missing count)
  if(count GREATER 0)
    list(GET missing 0 first)
    # A notice keeps the command on a line of its own, unwrapped, to be copied.
    message(NOTICE "This build lacks ${count} of the files the install copies (the first: ${first}).\n"
            "Build it whole first:\n  cmake --build ${ktp_build_root}")
    message(FATAL_ERROR "nothing was installed")
  endif()
]])
