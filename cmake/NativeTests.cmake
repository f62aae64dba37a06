# Host build: unit tests of the platform-neutral logic against a fake
# platform, the medium tools, and the Wine end-to-end tests of install.exe.
enable_testing()
# The 32-bit build of the tests (scripts/test32) compiles GoogleTest from
# Debian's sources with its own flags; Debian ships the library 64-bit only.
option(LUMO_GTEST_FROM_SOURCE "Build GoogleTest from /usr/src/googletest" OFF)
if(LUMO_GTEST_FROM_SOURCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

file(GLOB LUMO_FAKE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/fake/*.cpp)
add_library(lumo_fake STATIC ${LUMO_FAKE_SOURCES})
target_include_directories(lumo_fake PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/unit)

file(GLOB LUMO_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*_test.cpp)
add_executable(unit_tests ${LUMO_UNIT_TESTS})
target_link_libraries(unit_tests PRIVATE lumo_all lumo_fake GTest::gtest_main)
target_compile_definitions(unit_tests PRIVATE LUMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(unit_tests TEST_PREFIX "unit." DISCOVERY_TIMEOUT 60)

# The same unit tests built as a 32-bit program (scripts/test32), as the
# setup runs on Windows: a long of 32 bits shows overflows the host cannot.
if(NOT LUMO_GTEST_FROM_SOURCE)
  add_test(NAME unit32.all COMMAND ${CMAKE_SOURCE_DIR}/scripts/test32)
  set_tests_properties(unit32.all PROPERTIES TIMEOUT 1800)
endif()

# Medium authoring and other host tools.
file(GLOB LUMO_TOOL_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tools/*)
foreach(dir ${LUMO_TOOL_DIRS})
  if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()

# End-to-end tests under Wine, one ctest test per module. Modules run side
# by side: each has a prefix of its own (a copy of one template prefix,
# made afresh when the module starts) with its own wineserver, and its own
# Xvfb display when it shows windows, so no module sees another's state.
# A module whose tests were skipped (unittest ends with "OK (skipped=n)")
# is reported as skipped, not as passed. Running in parallel, ctest starts
# the tests that took longest in its last run first.
#
# The longest modules run one ctest test per test class instead
# (wine.<module>.<Class>, each on a prefix of its own), so that on two
# processors none of them holds the whole run up behind its slowest class.
set(LUMO_WINE_MODULES_BY_CLASS faults environment uninstall registration kit)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB LUMO_WINE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/test_*.py)
foreach(t ${LUMO_WINE_TESTS})
  get_filename_component(name ${t} NAME_WE)
  string(REGEX REPLACE "^test_" "" short ${name})
  set(parts "")
  if(short IN_LIST LUMO_WINE_MODULES_BY_CLASS)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${t})
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/wine_test_classes.py ${t}
      OUTPUT_VARIABLE parts OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(parts STREQUAL "")
    set(parts "-")  # the module as a whole
  endif()
  foreach(part ${parts})
    if(part STREQUAL "-")
      set(test wine.${short})
      set(what ${name})
      set(prefix ${short})
    else()
      set(test wine.${short}.${part})
      set(what ${name}.${part})
      set(prefix ${short}.${part})
    endif()
    add_test(NAME ${test}
      COMMAND ${Python3_EXECUTABLE} -m unittest -v ${what}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/wine)
    set_tests_properties(${test} PROPERTIES
      TIMEOUT 1200
      SKIP_REGULAR_EXPRESSION "\nOK \\(([a-z ]+=[0-9]+, )*skipped=[0-9]+\\)"
      ENVIRONMENT "LUMO_ROOT=${CMAKE_SOURCE_DIR};LUMO_BUILD=${CMAKE_SOURCE_DIR}/build;LUMO_WINEPREFIX=${CMAKE_SOURCE_DIR}/build/wineprefixes/${prefix}"
      ENVIRONMENT_MODIFICATION "LUMO_XVFB_DISPLAY=unset:")
  endforeach()
endforeach()

# The README's main job, unattended, on a prefix of its own: the sample kit
# installed, its service pack, then removed without a trace.
add_test(NAME demo.unattended COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/demo/run_demo.py)
set_tests_properties(demo.unattended PROPERTIES TIMEOUT 900
  ENVIRONMENT "LUMO_ROOT=${CMAKE_SOURCE_DIR};LUMO_BUILD=${CMAKE_SOURCE_DIR}/build")

# The unit tests once more, built with AddressSanitizer and UBSan in
# build/sanitize (scripts/sanitize builds what changed, then runs them).
add_test(NAME sanitize.unit_tests COMMAND ${CMAKE_SOURCE_DIR}/scripts/sanitize)
set_tests_properties(sanitize.unit_tests PROPERTIES TIMEOUT 1500)

# Fuzz targets (built with clang by scripts/fuzz): each test replays the
# target's committed corpus, then fuzzes from it for a short, bounded time
# (5 s, or LUMO_FUZZ_SMOKE_SECONDS), keeping no new inputs, so that its time
# does not grow from run to run. The targets run side by side with the
# rest. Longer campaigns: scripts/fuzz [target] [seconds].
file(GLOB LUMO_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${LUMO_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" short ${name})
  add_test(NAME fuzz.${short} COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz --smoke ${short})
  set_tests_properties(fuzz.${short} PROPERTIES TIMEOUT 600)
endforeach()

# pardrvinst: its platform-neutral logic (src/pardrvinst, without win32/)
# and its own unit tests against an in-memory machine,
# compiled against a view of src/ that holds only its own folder, so an
# include of install's code fails the build.
set(PARDRV_VIEW ${CMAKE_BINARY_DIR}/include-views/pardrvinst-only)
file(REMOVE_RECURSE ${PARDRV_VIEW})
file(MAKE_DIRECTORY ${PARDRV_VIEW})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/pardrvinst ${PARDRV_VIEW}/pardrvinst SYMBOLIC)
file(GLOB PARDRV_LOGIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/pardrvinst/*.cpp)
add_library(pardrv_logic STATIC ${PARDRV_LOGIC_SOURCES})
target_include_directories(pardrv_logic PUBLIC ${PARDRV_VIEW})
file(GLOB PARDRV_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/pardrvinst/*_test.cpp)
add_executable(pardrvinst_tests ${PARDRV_UNIT_TESTS})
target_link_libraries(pardrvinst_tests PRIVATE pardrv_logic GTest::gtest_main)
gtest_discover_tests(pardrvinst_tests TEST_PREFIX "unit." DISCOVERY_TIMEOUT 60)

# The platform's conformance cases against the in-memory platform; the Wine
# test wine.conformance runs the same table against Windows
# (conformance_probe.exe).
file(GLOB LUMO_CONFORMANCE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/conformance/*.cpp)
add_executable(conformance_tests ${LUMO_CONFORMANCE_SOURCES})
target_link_libraries(conformance_tests PRIVATE lumo_all lumo_fake pardrv_logic GTest::gtest_main)
target_include_directories(conformance_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(conformance_tests TEST_PREFIX "conformance.fake." DISCOVERY_TIMEOUT 60)
