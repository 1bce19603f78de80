# Read by CTest as it starts (zorv_add_test_folders): one test per suite of
# the program ZORV_SUITE_PROGRAM, named ZORV_SUITE_PREFIX<Suite>, running that
# suite's cases in one process with ZORV_SUITE_CASE_SECONDS for each case.
# The suites of ZORV_SUITE_ALONE read what earlier cases left in the process:
# one test per case for them, named ZORV_SUITE_PREFIX<Suite>.<Case>.
if(NOT EXISTS "${ZORV_SUITE_PROGRAM}")
  add_test("${ZORV_SUITE_PREFIX}NOT_BUILT" "${ZORV_SUITE_PROGRAM}")
  return()
endif()
execute_process(COMMAND "${ZORV_SUITE_PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE listed
                RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  add_test("${ZORV_SUITE_PREFIX}NOT_LISTED" "${ZORV_SUITE_PROGRAM}" --gtest_list_tests)
  return()
endif()

# `filter` selects the cases of the test `name`, `cases` of them.
macro(zorv_suite_test name filter cases)
  math(EXPR seconds "${cases} * ${ZORV_SUITE_CASE_SECONDS}")
  add_test("${ZORV_SUITE_PREFIX}${name}" "${ZORV_SUITE_PROGRAM}" "--gtest_filter=${filter}")
  set_tests_properties("${ZORV_SUITE_PREFIX}${name}" PROPERTIES TIMEOUT ${seconds})
endmacro()

# Suites end in a dot at the line's start, cases are indented; a typed or
# parameterised one carries a comment with its parameter, dropped here.
string(REGEX REPLACE " *#[^\n]*" "" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} "")
  elseif(line MATCHES "^  ([^ ]+)$" AND DEFINED suite)
    list(APPEND cases_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()
foreach(suite IN LISTS suites)
  list(FIND ZORV_SUITE_ALONE "${suite}" alone)
  if(alone GREATER -1)
    foreach(case IN LISTS cases_${suite})
      zorv_suite_test("${suite}.${case}" "${suite}.${case}" 1)
    endforeach()
  else()
    list(LENGTH cases_${suite} count)
    zorv_suite_test("${suite}" "${suite}.*" ${count})
  endif()
endforeach()
