# Fuzz build (clang, libFuzzer, AddressSanitizer and UBSan; scripts/fuzz
# makes it): the platform-neutral code against the fake platform, one
# program per tests/fuzz/*_fuzz.cpp.
file(GLOB LUMO_FAKE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/fake/*.cpp)
add_library(lumo_fake STATIC ${LUMO_FAKE_SOURCES})
target_include_directories(lumo_fake PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)

file(GLOB LUMO_FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${LUMO_FUZZ_TARGETS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE lumo_all lumo_fake)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()

# mkcomponent's manifest reader, with the engine it reads media back with.
add_library(mkcomponent_lib STATIC ${CMAKE_SOURCE_DIR}/tools/mkcomponent/component_writer.cpp
                                   ${CMAKE_SOURCE_DIR}/tools/mkcomponent/host_files.cpp)
target_include_directories(mkcomponent_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools/mkcomponent
                           PRIVATE ${LUMO_INCLUDE_VIEWS}/engine)
target_link_libraries(mkcomponent_lib PUBLIC lumo_engine)
target_link_libraries(manifest_fuzz PRIVATE mkcomponent_lib)
