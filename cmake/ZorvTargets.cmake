# Source lists are globbed per folder so that a new class file needs no edit here.
function(zorv_glob_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One test program per test folder: linking dominates the build, so the files
# of a folder share one program. CTest runs each suite of it on its own, its
# cases in one process: starting a sanitized program costs about a quarter
# second of the processor, which per case was a tenth of the tests' time.
# The suites are listed from the program as CTest starts, and the suite's
# output names a failing case.
# Program: the folder below tests/ with '/' turned into '_', after "test_";
# suites: "<folder>.<Suite>", so `ctest -R engine_codec` runs a folder.
# A new file in a folder needs no edit here.
set(ZORV_SUITE_TESTS "${CMAKE_CURRENT_LIST_DIR}/ZorvSuiteTests.cmake")
# Suites whose cases need a process each: BrowserEvents checks the layer's
# debug output from its start, where earlier cases of the process wrote too.
set(ZORV_SUITE_ALONE BrowserEvents)
function(zorv_add_test_folders root)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB sources CONFIGURE_DEPENDS "${root}/${folder}/*.cpp")
    if(NOT sources)
      continue()
    endif()
    string(REPLACE "/" "_" stem "${folder}")
    add_executable(test_${stem} ${sources})
    target_link_libraries(test_${stem} PRIVATE ${ARG_LIBS} test_main)
    set(suites "${CMAKE_CURRENT_BINARY_DIR}/test_${stem}_suites.cmake")
    file(GENERATE OUTPUT "${suites}" CONTENT
         "set(ZORV_SUITE_PROGRAM \"$<TARGET_FILE:test_${stem}>\")
set(ZORV_SUITE_PREFIX \"${stem}.\")
set(ZORV_SUITE_CASE_SECONDS 300)
set(ZORV_SUITE_ALONE ${ZORV_SUITE_ALONE})
include(\"${ZORV_SUITE_TESTS}\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${suites}")
  endforeach()
endfunction()

# The folders below `root` that hold test files, relative to it.
function(zorv_test_folders out root)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${root}" ${ARGN})
  set(folders "")
  foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# A library of the given sources (static, or shared with ZORV_SHARED_LIBS), or
# an interface library while the folder has none yet, so that dependents can
# link it either way.
function(zorv_library name)
  if(ARGN)
    add_library(${name} ${ZORV_LIB_KIND} ${ARGN})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  set(ZORV_LIB_SCOPE ${scope} PARENT_SCOPE)
endfunction()
