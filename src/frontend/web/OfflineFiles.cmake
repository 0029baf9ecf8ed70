# Writes FOLDER/sw.js from TEMPLATE: the list of the page's files in FOLDER (the page itself as
# "./") and a version made of their contents, so that every change to any of them is a new
# version of the offline copy.
file(GLOB_RECURSE paths RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM paths sw.js)
list(SORT paths)
set(files "\"./\"")
set(digests "")
foreach(path IN LISTS paths)
  file(SHA256 ${FOLDER}/${path} digest)
  string(APPEND digests "${path} ${digest}\n")
  if(NOT path STREQUAL "index.html")
    string(APPEND files ", \"${path}\"")
  endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 OFFLINE_VERSION)
set(OFFLINE_FILES ${files})
configure_file(${TEMPLATE} ${FOLDER}/sw.js @ONLY)
