# Saves the Logo source SOURCE as the project OUTPUT with TITLE, SHORT_TEXT and DESCRIPTION and
# the page that the instructions PICTURE draw, by running PROGRAM headless in the program folder
# WORK through the test seams; the turtle is then as at the start. An error of Logo fails it.
function(program_name path result)
  string(REPLACE "/" "\\" name "${path}")
  set(${result} "${name}" PARENT_SCOPE)
endfunction()

get_filename_component(output_folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_folder} ${WORK})
file(REMOVE ${OUTPUT})
program_name(${SOURCE} source)
string(REGEX REPLACE "\\.lgp$" "" project ${OUTPUT})
program_name(${project} project)
file(WRITE ${WORK}/script.txt
  "setlogo [maxbmpcolourbits 4] setlogo [compressbmp 1]\n"
  "@@set 1152 ${source}\n"
  "@@key F3\n"
  "${PICTURE}\n"
  "setpenwidth 1 setpc 0 pu home pd st\n"
  "@@set 1152 ${project}\n"
  "@@press 131\n"
  "@@set 130 ${TITLE}\n"
  "@@set 140 ${SHORT_TEXT}\n"
  "@@press 1\n"
  "@@press 130\n"
  "@@set 101 ${DESCRIPTION}\n"
  "@@press 1\n"
  "@@press 1\n"
  "@@menu 212\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen KESTRANDO_HOME=${WORK} KESTRANDO_SCRIPT=${WORK}/script.txt
          KESTRANDO_TRANSCRIPT=${WORK}/transcript.txt KESTRANDO_DIALOGS=auto KESTRANDO_SOUND=none
          ASAN_OPTIONS=detect_leaks=0 ${PROGRAM} -M
  RESULT_VARIABLE status
  TIMEOUT 60)
file(STRINGS ${WORK}/transcript.txt errors REGEX "^Error")
if(NOT status EQUAL 0 OR NOT EXISTS ${OUTPUT} OR errors)
  message(FATAL_ERROR "${OUTPUT} was not made (${status}); see ${WORK}/transcript.txt")
endif()
