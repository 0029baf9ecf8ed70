# The check that a target links exactly the libraries of the project whose headers its sources
# include: a link that no include uses, or an include whose library is reached only through
# another, is a layer drawn wrong.
#
# mriview_check_links(TARGET...) writes what each target is built from and links; the test
# build.links (cmake/CheckLinks.cmake) reads the sources afresh and compares.

# The folder that each library's headers are included by; a folder inside another's comes first.
set(MRIVIEW_LIBRARY_FOLDERS
  disk/transfer=mriview_disk_transfer disk=mriview_disk cli=mriview_cli pc98=mriview_pc98 graphics=mriview_graphics device=mriview_device plot=mriview_plot
  hardcopy=mriview_hardcopy toolkit=mriview_toolkit fileselect=mriview_fileselect
  viewer=mriview_viewer shared=mriview_shared frontend/common=mriview_frontend
  frontend/headless=mriview_headless frontend/window=mriview_window pairs=mriview_pairs
  volume=mriview_volume import=mriview_importer export=mriview_exporter
  tools/import=mriview_import_program tools/export=mriview_export_program)

function(mriview_check_links)
  set(manifest ${PROJECT_BINARY_DIR}/links.txt)
  set(lines)
  foreach(target ${ARGN})
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL INTERFACE_LIBRARY)
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
      set(sources)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(sources ${target} SOURCES)
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    set(own)
    foreach(link ${links})
      if(link MATCHES "^mriview_")
        list(APPEND own ${link})
      endif()
    endforeach()
    set(files)
    foreach(src ${sources})
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      # Texts copies made in the build tree stand for their sources.
      if(src MATCHES "^${PROJECT_SOURCE_DIR}/")
        list(APPEND files ${src})
      endif()
    endforeach()
    string(REPLACE ";" "," files "${files}")
    string(REPLACE ";" "," own "${own}")
    list(APPEND lines "${target}|${files}|${own}")
  endforeach()
  string(REPLACE ";" "\n" text "${lines}")
  file(WRITE ${manifest} "${text}\n")
  string(REPLACE ";" "," folders "${MRIVIEW_LIBRARY_FOLDERS}")
  add_test(NAME build.links COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} "-DFOLDERS=${folders}"
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLinks.cmake)
endfunction()
