# cmake -DMANDOC=PROGRAM -DPAGE=FILE -DOUTPUT=FILE -DLINKED=PAGES -P windows-manual-page.cmake:
# the manual page PAGE as the Windows archive's HTML page OUTPUT, a page that stands alone (mandoc
# puts its style sheet inside). It is formatted with the page's register "windows" at 1 in place
# of its 0, so that it leaves out what only Linux has and tells what the archive holds instead;
# and each reference to one of the LINKED pages ("kesdol.cfg.5"), which stand beside it in the
# archive, is a link to that page's HTML file, since mandoc links no reference of a man(7) page.
cmake_path(GET OUTPUT PARENT_PATH folder)
cmake_path(GET PAGE FILENAME name)
file(MAKE_DIRECTORY "${folder}/windows")
file(READ "${PAGE}" source)
set(linux_default ".if !r windows .nr windows 0\n")
string(FIND "${source}" "${linux_default}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no line \"${linux_default}\" to set for Windows")
endif()
string(REPLACE "${linux_default}" ".nr windows 1\n" source "${source}")
# Named as the page, and line for line the page, so that what mandoc reports names its lines.
set(windows_page "${folder}/windows/${name}")
file(WRITE "${windows_page}" "${source}")
execute_process(
  COMMAND "${MANDOC}" -Thtml -Werror "${windows_page}"
  OUTPUT_VARIABLE html
  RESULT_VARIABLE status
)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mandoc cannot format ${PAGE} as HTML")
endif()
foreach(linked IN LISTS LINKED)
  string(REGEX MATCH "^(.+)\\.([1-9])$" matched "${linked}")
  string(REPLACE "<b>${CMAKE_MATCH_1}</b>(${CMAKE_MATCH_2})"
                 "<a class=\"Xr\" href=\"${linked}.html\">${CMAKE_MATCH_1}(${CMAKE_MATCH_2})</a>"
                 html "${html}")
endforeach()
file(WRITE "${OUTPUT}.new" "${html}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
