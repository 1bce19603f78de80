# Source lists are globbed per folder so that a new class file needs no edit here.
function(zorv_glob_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One test program per test file: a broken suite never hides the others, and
# `ninja <name>` builds just the suite being worked on.
# Name: the path below tests/ with '/' turned into '_' and the ending dropped.
function(zorv_add_test_files root)
  cmake_parse_arguments(ARG "" "" "FILES;LIBS" ${ARGN})
  foreach(file IN LISTS ARG_FILES)
    file(RELATIVE_PATH rel "${root}" "${file}")
    string(REGEX REPLACE "\\.cpp$" "" rel "${rel}")
    string(REPLACE "/" "_" name "test_${rel}")
    add_executable(${name} "${file}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      TIMEOUT 300)
  endforeach()
endfunction()

# A static library of the given sources, or an interface library while the
# folder has none yet, so that dependents can link it either way.
function(zorv_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  set(ZORV_LIB_SCOPE ${scope} PARENT_SCOPE)
endfunction()
