# One static library per folder, its sources found by glob so that adding a file
# needs no edit here. A folder's main.cpp is its program, never part of the library.
function(kvr_library name)
  cmake_parse_arguments(K "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _src)
    set(_stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${_stub}" "// this folder has no sources yet\n")
    set(_src "${_stub}")
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${K_DEPS} PRIVATE ${K_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# A program from the folder's main.cpp, when there is one, installed into DEST.
function(kvr_program name lib dest)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/main.cpp")
    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${lib})
    install(TARGETS ${name} RUNTIME DESTINATION "${dest}")
  endif()
endfunction()

# One test program per folder of tests/: every *_test.cpp in it.
function(kvr_test_folder name)
  cmake_parse_arguments(K "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  if(NOT _src)
    return()
  endif()
  file(GLOB _extra CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp")
  add_executable(${name} ${_src} ${_extra})
  target_link_libraries(${name} PRIVATE kvr_test_main ${K_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KVR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KVR_BINARY_DIR="${CMAKE_BINARY_DIR}"
    KVR_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output")
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  # PROPERTIES takes one value per property (a list here would be split into
  # bogus properties); the locale comes from the caller, scripts/test-all's Spanish.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
