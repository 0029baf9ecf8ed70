# Writes FOLDER/index.json: each file of the sample data with its modification time (ms since
# 1970), which the page gives its copy on drive A: so that the file list shows the same dates.
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM files index.json)
list(SORT files)
set(entries)
foreach(name ${files})
  file(TIMESTAMP ${FOLDER}/${name} seconds "%s" UTC)
  list(APPEND entries "{\"name\": \"${name}\", \"mtime\": ${seconds}000}")
endforeach()
list(JOIN entries ",\n  " body)
file(WRITE ${FOLDER}/index.json "[\n  ${body}\n]\n")
