# Run by cpack on the staged package tree: the manual pages compressed as Debian has them, and the
# documentation folder under the package's own name with its copyright and changelog.
set(root "${CPACK_TEMPORARY_DIRECTORY}/usr")
file(GLOB pages "${root}/${KTP_MANDIR}/man*/*.[1-9]")
foreach(page ${pages})
  execute_process(COMMAND gzip -9n -f "${page}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed")
  endif()
endforeach()
set(docdir "${root}/share/doc/${CPACK_PACKAGE_NAME}")
if(NOT "${root}/${KTP_PROJECT_DOCDIR}" STREQUAL docdir)
  file(RENAME "${root}/${KTP_PROJECT_DOCDIR}" "${docdir}")
endif()
# cpack stages under DESTDIR, which file(INSTALL) would add again.
file(COPY "${KTP_PACKAGE_DOC_SOURCE}/copyright" DESTINATION "${docdir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND gzip -9n -c "${KTP_PACKAGE_DOC_SOURCE}/changelog" OUTPUT_FILE "${docdir}/changelog.gz"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip changelog failed")
endif()
