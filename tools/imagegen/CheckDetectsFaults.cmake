# The image check must refuse a folder that the editor could not use. Draws a fresh
# set, spoils it in one way per case and expects the check to fail naming the file.

function(expect_refusal case_name file_name)
  execute_process(COMMAND "${IMAGEGEN}" --check "${WORK_DIR}"
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(result EQUAL 0)
    message(FATAL_ERROR "${case_name}: the check accepted the folder")
  endif()
  string(FIND "${errors}" "${file_name}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${case_name}: the report does not name ${file_name}:\n${errors}")
  endif()
endfunction()

function(fresh_set)
  file(REMOVE_RECURSE "${WORK_DIR}")
  execute_process(COMMAND "${IMAGEGEN}" "${WORK_DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "imagegen could not draw the images")
  endif()
endfunction()

fresh_set()
execute_process(COMMAND "${IMAGEGEN}" --check "${WORK_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a freshly drawn set fails the check")
endif()

file(REMOVE "${WORK_DIR}/about.png")
expect_refusal("missing image" "about.png")

fresh_set()
file(WRITE "${WORK_DIR}/knobR_64_101f.png" "not a png")
expect_refusal("undecodable image" "knobR_64_101f.png")

# A one-frame handle where a two-frame switch strip belongs: wrong size and frames.
fresh_set()
file(COPY_FILE "${WORK_DIR}/fade.png" "${WORK_DIR}/button_2.png")
expect_refusal("wrong size" "button_2.png")

file(REMOVE_RECURSE "${WORK_DIR}")
