# Small helpers shared by every folder's CMakeLists.

set(QX_PROJECT_TARGETS qxapi_guard qxapi_pool qxapi_foundation qxapi_library qxapi_script qxapi_workspace
    platform_files platform_java platform_engine content content_package_form scenes)

# qx_library(name DEPS ...): a static library of the *.cpp files beside the
# calling CMakeLists.txt, with the project root on the include path. A project
# target named in DEPS must already exist: the root CMakeLists.txt adds the
# folders lowest layer first, so a dependency that points up stops the
# configure. tools/check_includes.sh keeps the includes to these DEPS.
function(qx_library name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  foreach(dep ${Q_DEPS})
    if(dep IN_LIST QX_PROJECT_TARGETS AND NOT TARGET ${dep})
      message(FATAL_ERROR "${name} links ${dep}, which is not added before it in the root "
                          "CMakeLists.txt: a dependency must stand lower in the layers")
    endif()
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${Q_DEPS})
endfunction()

# qx_test_folder(folder LIBS ...): one GoogleTest executable per test folder,
# built from its *_test.cpp files. QX_FIXTURES points at the folder's
# fixtures/, QX_RES at the bundled res/ tree.
function(qx_test_folder folder)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  foreach(lib ${Q_LIBS})
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" exe ${folder})
  set(exe ${exe}_tests)
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${Q_LIBS} GTest::gtest_main GTest::gmock)
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${exe} PRIVATE
    QX_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/fixtures"
    QX_RES="${PROJECT_SOURCE_DIR}/res"
    QX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# qx_bench_folder(folder LIBS ...): one Google Benchmark executable per folder.
function(qx_bench_folder folder)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  foreach(lib ${Q_LIBS})
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_bench.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" exe ${folder})
  add_executable(${exe}_bench ${srcs})
  target_link_libraries(${exe}_bench PRIVATE ${Q_LIBS} benchmark::benchmark_main)
  target_include_directories(${exe}_bench PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${exe}_bench PRIVATE QX_RES="${PROJECT_SOURCE_DIR}/res")
endfunction()

# qx_fuzz_folder(folder LIBS ...): one libFuzzer executable per *_fuzz.cpp.
# Seeds live in fuzz/<folder>/corpus/<name>/.
function(qx_fuzz_folder folder)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  foreach(lib ${Q_LIBS})
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_fuzz.cpp)
  foreach(src ${srcs})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${Q_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  endforeach()
endfunction()
