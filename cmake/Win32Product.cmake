# install.exe: the Win32 implementation of the platform layer, the program
# entry and the resources, linked statically so the medium needs no DLLs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Resource scripts are kept in UTF-8 in the tree and compiled as code page
# 1252, the ANSI code page the program's texts are in.
file(GLOB LUMO_RC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/*.rc)
file(GLOB LUMO_RC_ASSETS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/resources/art/*)
set(LUMO_RC_DIR ${CMAKE_BINARY_DIR}/rc)
set(LUMO_RC_CONVERTED)
foreach(rc ${LUMO_RC_SOURCES})
  get_filename_component(name ${rc} NAME)
  add_custom_command(OUTPUT ${LUMO_RC_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMO_RC_DIR}
    COMMAND iconv -f UTF-8 -t CP1252 ${rc} -o ${LUMO_RC_DIR}/${name}
    DEPENDS ${rc} VERBATIM)
  list(APPEND LUMO_RC_CONVERTED ${LUMO_RC_DIR}/${name})
endforeach()

function(lumo_resource_object out top)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${out}
    COMMAND ${CMAKE_RC_COMPILER} -c 1252 -I ${LUMO_RC_DIR}
            -I ${CMAKE_SOURCE_DIR}/src/resources -I ${CMAKE_SOURCE_DIR}/src
            -O coff -i ${LUMO_RC_DIR}/${top} -o ${CMAKE_BINARY_DIR}/${out}
    DEPENDS ${LUMO_RC_CONVERTED} ${LUMO_RC_ASSETS} ${CMAKE_SOURCE_DIR}/src/resources/resource_ids.h
    VERBATIM)
endfunction()

lumo_resource_object(install_res.o install.rc)

file(GLOB LUMO_WIN32_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/win32/*.cpp)
add_executable(lumo_install WIN32 ${CMAKE_SOURCE_DIR}/src/app/winmain.cpp ${LUMO_WIN32_SOURCES}
  ${CMAKE_BINARY_DIR}/install_res.o)
set_target_properties(lumo_install PROPERTIES OUTPUT_NAME install)
target_link_libraries(lumo_install PRIVATE lumo_all version shell32 uuid advapi32 gdi32 user32 kernel32)
target_link_options(lumo_install PRIVATE -static -static-libgcc -static-libstdc++)
target_compile_definitions(lumo_install PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0400 WINVER=0x0400 _WIN32_IE=0x0400)

# Test-only Windows programs (tests/win32/*.cpp, never on a medium): the
# product's code and resources with an entry of their own.
file(GLOB LUMO_WIN32_TEST_PROGRAMS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*.cpp)
foreach(src ${LUMO_WIN32_TEST_PROGRAMS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} WIN32 ${src} ${LUMO_WIN32_SOURCES} ${CMAKE_BINARY_DIR}/install_res.o)
  target_link_libraries(${name} PRIVATE lumo_all version comctl32 shell32 uuid advapi32 gdi32 user32 kernel32)
  target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  target_compile_definitions(${name} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0400 WINVER=0x0400 _WIN32_IE=0x0400)
endforeach()
# The platform cases the native test conformance_tests runs against the
# in-memory platform, here against Windows.
target_sources(conformance_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/conformance/platform_cases.cpp)
target_include_directories(conformance_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests)

# pardrvinst.exe, the parallel-port driver installer: a program of its own
# that shares no code or resources with install.exe, and parstm.sys, the
# driver image it installs. Both are staged with readme.txt as the medium's
# STMDRV folder (build/win32/STMDRV), where the program is named Setup.exe.
set(PARDRV_SRC ${CMAKE_SOURCE_DIR}/src/pardrvinst)
# Compiled against a view of src/ that holds only its own folder, so an
# include of install's code fails the build.
set(PARDRV_VIEW ${CMAKE_BINARY_DIR}/include-views/pardrvinst-only)
file(REMOVE_RECURSE ${PARDRV_VIEW})
file(MAKE_DIRECTORY ${PARDRV_VIEW})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/pardrvinst ${PARDRV_VIEW}/pardrvinst SYMBOLIC)
file(GLOB PARDRV_SOURCES CONFIGURE_DEPENDS ${PARDRV_SRC}/*.cpp ${PARDRV_SRC}/win32/*.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/pardrvinst_res.o
  COMMAND ${CMAKE_RC_COMPILER} -c 1252 -I ${PARDRV_SRC}/res -I ${PARDRV_SRC}
          -O coff -i ${PARDRV_SRC}/res/pardrvinst.rc -o ${CMAKE_BINARY_DIR}/pardrvinst_res.o
  DEPENDS ${PARDRV_SRC}/res/pardrvinst.rc ${PARDRV_SRC}/res/pardrvinst.ico ${PARDRV_SRC}/pardrvinst_ids.h
  VERBATIM)
add_executable(pardrvinst WIN32 ${PARDRV_SOURCES} ${CMAKE_BINARY_DIR}/pardrvinst_res.o)
target_include_directories(pardrvinst PRIVATE ${PARDRV_VIEW})
target_link_libraries(pardrvinst PRIVATE advapi32 user32 kernel32)
target_link_options(pardrvinst PRIVATE -static -static-libgcc -static-libstdc++)
target_compile_definitions(pardrvinst PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0400 WINVER=0x0400)

# The driver: native subsystem, no C library, entry DriverEntry, relocatable.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/parstm.sys
  COMMAND ${CMAKE_C_COMPILER} -std=c99 -Os -Wall -Wextra -ffreestanding -fno-stack-protector -nostdlib
          -Wl,--subsystem,native -Wl,--entry,_DriverEntry@8 -Wl,--image-base,0x10000 -Wl,--dynamicbase -s
          -o ${CMAKE_BINARY_DIR}/bin/parstm.sys ${PARDRV_SRC}/driver/parstm.c
  DEPENDS ${PARDRV_SRC}/driver/parstm.c
  VERBATIM)

set(PARDRV_STAGE ${CMAKE_BINARY_DIR}/STMDRV)
add_custom_command(OUTPUT ${PARDRV_STAGE}/Setup.exe ${PARDRV_STAGE}/parstm.sys ${PARDRV_STAGE}/readme.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PARDRV_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pardrvinst> ${PARDRV_STAGE}/Setup.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/bin/parstm.sys ${PARDRV_STAGE}/parstm.sys
  COMMAND ${CMAKE_COMMAND} -E copy ${PARDRV_SRC}/readme.txt ${PARDRV_STAGE}/readme.txt
  DEPENDS pardrvinst ${CMAKE_BINARY_DIR}/bin/parstm.sys ${PARDRV_SRC}/readme.txt
  VERBATIM)
add_custom_target(pardrv_medium ALL
  DEPENDS ${PARDRV_STAGE}/Setup.exe ${PARDRV_STAGE}/parstm.sys ${PARDRV_STAGE}/readme.txt)

# Test-only: the driver installer's conformance cases against its Win32
# calls (the native test conformance_tests runs them against its fake).
set(PARDRV_PROBE_SOURCES ${PARDRV_SOURCES})
list(FILTER PARDRV_PROBE_SOURCES EXCLUDE REGEX "/win32/main\\.cpp$")
add_executable(driver_conformance_probe ${CMAKE_SOURCE_DIR}/tests/pardrvinst/driver_conformance_probe.cpp
  ${CMAKE_SOURCE_DIR}/tests/conformance/driver_cases.cpp ${PARDRV_PROBE_SOURCES})
target_include_directories(driver_conformance_probe PRIVATE ${PARDRV_VIEW} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(driver_conformance_probe PRIVATE advapi32 user32 kernel32)
target_link_options(driver_conformance_probe PRIVATE -static -static-libgcc -static-libstdc++)
target_compile_definitions(driver_conformance_probe PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0400 WINVER=0x0400)

# Test-only: svcprobe.exe reads and sets up services for the Wine tests.
add_executable(svcprobe ${CMAKE_SOURCE_DIR}/tests/pardrvinst/svcprobe.c)
target_link_libraries(svcprobe PRIVATE advapi32 kernel32)
target_link_options(svcprobe PRIVATE -static -static-libgcc)

# PAVORMV.EXE, the uninstaller the "Pavo Uninstall" shortcut and the uninstall
# entry start: the same platform layer, its own entry and resources.
lumo_resource_object(uninstall_res.o uninstall.rc)
add_executable(lumo_uninstaller WIN32 ${CMAKE_SOURCE_DIR}/src/uninstall/win32/pavormv_main.cpp
  ${LUMO_WIN32_SOURCES} ${CMAKE_BINARY_DIR}/uninstall_res.o)
set_target_properties(lumo_uninstaller PROPERTIES OUTPUT_NAME PAVORMV SUFFIX .EXE)
target_link_libraries(lumo_uninstaller PRIVATE lumo_all version comctl32 shell32 uuid advapi32 gdi32 user32 kernel32)
target_link_options(lumo_uninstaller PRIVATE -static -static-libgcc -static-libstdc++)
target_compile_definitions(lumo_uninstaller PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0400 WINVER=0x0400 _WIN32_IE=0x0400)
