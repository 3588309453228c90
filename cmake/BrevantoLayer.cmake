# One static library per layer, its sources found by glob so that a new
# module needs no edit here. A layer without sources yet is an interface
# library, so later layers can already link it.
function(brevanto_layer name)
  cmake_parse_arguments(L "" "" "PUBLIC_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_DEPS})
    brevanto_precompile(${name})
    # Files compiled eight to a unit: each layer's headers and precompiled
    # header are read once a unit instead of once a file, which takes the
    # layers' build to a third of its time. So names private to a file
    # (its anonymous namespace) are unique within its layer.
    if(BREVANTO_UNITY_BUILD)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_PUBLIC_DEPS})
  endif()
endfunction()

# One test program per layer: every *.cpp in the folder. OWN_MAIN: the
# folder brings its own main() (window tests make a QApplication).
function(brevanto_tests name)
  cmake_parse_arguments(T "OWN_MAIN" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_common GTest::gtest)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE test_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  brevanto_precompile(${name})
  brevanto_test_code(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Test code under the sanitizers is compiled without optimisation: -O1
# keeps the layers under test quick, but on the test files themselves (long
# bodies of GoogleTest assertions) it more than doubles the compile time
# and gains the run almost nothing. The sanitizers stay on.
function(brevanto_test_code target)
  if(BREVANTO_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  endif()
endfunction()
