# cmake -DBUILD_DIR=... -DSCRIPT=bin/uninstall-... -P uninstall_target.cmake: runs the removal script
# of the last install of BUILD_DIR that was not staged.
if(NOT EXISTS "${BUILD_DIR}/installed-prefix")
  message(FATAL_ERROR "nothing to uninstall: this build has not been installed (cmake --install)")
endif()
file(STRINGS "${BUILD_DIR}/installed-prefix" prefix LIMIT_COUNT 1)
if(NOT EXISTS "${prefix}/${SCRIPT}")
  message(FATAL_ERROR "nothing to uninstall at ${prefix}: ${prefix}/${SCRIPT} is gone")
endif()
execute_process(COMMAND sh "${prefix}/${SCRIPT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${prefix}/${SCRIPT} failed")
endif()
file(REMOVE "${BUILD_DIR}/installed-prefix")
