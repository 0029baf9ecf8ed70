# What `cmake --install` puts where (GNUInstallDirs), and the Debian package made from it
# (`cpack -G DEB`). A command-line tool of the project is installed with its manual page and its
# bash completion when its target is built.
set(MRIVIEW_DIST ${PROJECT_SOURCE_DIR}/dist)
set(MRIVIEW_DIST_OUT ${PROJECT_BINARY_DIR}/dist)
set(mriview_tools mriview mriview-import mriview-export)

set(mriview_manuals)
foreach(tool ${mriview_tools})
  if(NOT TARGET ${tool})
    continue()
  endif()
  install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(EXISTS ${MRIVIEW_DIST}/man/${tool}.1)
    # Debian keeps manual pages compressed, without a time stamp in the gzip header.
    add_custom_command(OUTPUT ${MRIVIEW_DIST_OUT}/${tool}.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${MRIVIEW_DIST_OUT}
      COMMAND gzip -9nc ${MRIVIEW_DIST}/man/${tool}.1 > ${MRIVIEW_DIST_OUT}/${tool}.1.gz
      DEPENDS ${MRIVIEW_DIST}/man/${tool}.1)
    list(APPEND mriview_manuals ${MRIVIEW_DIST_OUT}/${tool}.1.gz)
    install(FILES ${MRIVIEW_DIST_OUT}/${tool}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  if(EXISTS ${MRIVIEW_DIST}/bash-completion/${tool})
    install(FILES ${MRIVIEW_DIST}/bash-completion/${tool}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  endif()
endforeach()

# The copyright file names the sample data's licence too.
add_custom_command(OUTPUT ${MRIVIEW_DIST_OUT}/copyright ${MRIVIEW_DIST_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MRIVIEW_DIST_OUT}
  COMMAND ${CMAKE_COMMAND} -E cat ${MRIVIEW_DIST}/copyright ${PROJECT_SOURCE_DIR}/MRIDATA/LICENSE
    > ${MRIVIEW_DIST_OUT}/copyright
  COMMAND gzip -9nc ${MRIVIEW_DIST}/changelog > ${MRIVIEW_DIST_OUT}/changelog.gz
  DEPENDS ${MRIVIEW_DIST}/copyright ${MRIVIEW_DIST}/changelog ${PROJECT_SOURCE_DIR}/MRIDATA/LICENSE)
add_custom_target(mriview_dist ALL DEPENDS ${mriview_manuals} ${MRIVIEW_DIST_OUT}/copyright
  ${MRIVIEW_DIST_OUT}/changelog.gz)
# The host side's contract (options, drives, script items, screenshots, dumps) for script writers.
install(FILES ${MRIVIEW_DIST_OUT}/copyright ${MRIVIEW_DIST_OUT}/changelog.gz
  ${PROJECT_SOURCE_DIR}/docs/HOST.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The samples sit in a folder MRIDATA/, so the installed share folder serves as drive A:. What
# they are (their README) is documentation, and goes with the rest of it; the demo script plays
# on them (mriview --headless --script /usr/share/mriview/demo.script).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/MRIDATA DESTINATION ${CMAKE_INSTALL_DATADIR}/mriview
  FILES_MATCHING PATTERN "*.IM2" PATTERN "*.IM3")
install(FILES ${PROJECT_SOURCE_DIR}/MRIDATA/README DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.MRIDATA)
install(FILES ${PROJECT_SOURCE_DIR}/scripts/demo.script DESTINATION ${CMAKE_INSTALL_DATADIR}/mriview)
install(FILES ${MRIVIEW_DIST}/mriview.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MRIVIEW_DIST}/mriview.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME mriview)
set(CPACK_PACKAGE_VENDOR "the mriview developers")
set(CPACK_PACKAGE_CONTACT "the mriview developers <mriview@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MRI slice viewer of the NEC PC-9801, on a stand-in machine")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A re-creation of an MRI slice viewer for NEC PC-9801 computers. One slice,\n"
  "a pair of raw 16-bit files, is drawn in a 640 x 400, 16-colour picture\n"
  "through a window (level and width) and five colour tables, in a Japanese\n"
  "interface; the COPY key prints the screen as a dot-matrix hard copy.\n"
  "It comes with mriview-import, which makes such pairs from NIfTI, Analyze,\n"
  "DICOM, PGM and PNG images, mriview-export, which writes them back as NIfTI,\n"
  "PNG and DICOM, and with sample slices.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from the programs themselves (SHLIBDEPS, appended); the window's panel
# reads its fonts from the fonts' own packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-unifont")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
