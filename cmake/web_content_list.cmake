# cmake -DASSETS=<folder> -DOUT=<file> -P web_content_list.cmake: the packed
# content's files, relative to the folder, as one JSON array for the page.
file(GLOB_RECURSE files RELATIVE ${ASSETS} ${ASSETS}/*)
list(SORT files)
set(json "[")
set(sep "")
foreach(f IN LISTS files)
  string(APPEND json "${sep}\n  \"${f}\"")
  set(sep ",")
endforeach()
string(APPEND json "\n]\n")
file(WRITE ${OUT} "${json}")
