# orvex_test(NAME SOURCES sources... LIBS libs... [OFFICE tests...]): one GoogleTest program
# registered with ctest. The tests named under OFFICE ("Suite.Name") open files in LibreOffice;
# they carry the label "office", so a quick run can leave them out (`ctest -LE office`) and
# still run every other test of the program.
function(orvex_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;OFFICE" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  if(T_OFFICE)
    list(JOIN T_OFFICE ":" office)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${office}"
      PROPERTIES TIMEOUT 600)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${office}"
      PROPERTIES TIMEOUT 600 LABELS office)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()
