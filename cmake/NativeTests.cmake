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

# End-to-end tests under Wine. They share one prefix, so they run one at a time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB LUMO_WINE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/test_*.py)
foreach(t ${LUMO_WINE_TESTS})
  get_filename_component(name ${t} NAME_WE)
  string(REGEX REPLACE "^test_" "" short ${name})
  add_test(NAME wine.${short}
    COMMAND ${Python3_EXECUTABLE} -m unittest -v ${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/wine)
  set_tests_properties(wine.${short} PROPERTIES
    RESOURCE_LOCK wineprefix TIMEOUT 1200
    ENVIRONMENT "LUMO_ROOT=${CMAKE_SOURCE_DIR};LUMO_BUILD=${CMAKE_SOURCE_DIR}/build")
endforeach()

# The README's main job, unattended, on a prefix of its own: the sample kit
# installed, its service pack, then removed without a trace.
add_test(NAME demo.unattended COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/demo/run_demo.py)
set_tests_properties(demo.unattended PROPERTIES TIMEOUT 900
  ENVIRONMENT "LUMO_ROOT=${CMAKE_SOURCE_DIR};LUMO_BUILD=${CMAKE_SOURCE_DIR}/build")

# Fuzz targets (built with clang by scripts/fuzz): each test replays the
# target's committed corpus, then fuzzes it for a short, bounded time.
# Longer campaigns: scripts/fuzz [target] [seconds].
file(GLOB LUMO_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${LUMO_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" short ${name})
  add_test(NAME fuzz.${short} COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz ${short} 20)
  set_tests_properties(fuzz.${short} PROPERTIES TIMEOUT 600 RESOURCE_LOCK fuzzbuild)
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
