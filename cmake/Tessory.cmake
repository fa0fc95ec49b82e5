# Build conventions shared by every folder.
#
#   tessory_module(NAME [OUTPUT_NAME n] [DEF file.def] SOURCES ... [WIN_SOURCES ...]
#                  [HOST_SOURCES ...] [LIBS ...] [WIN_LIBS ...])
#       A DLL in `win` (exported names as written, C linkage where the header says so),
#       a static library in `host`, `fuzz` and `bench`. WIN_SOURCES/HOST_SOURCES hold the
#       one file per seam that differs between Windows and the native build.
#   tessory_program(NAME [WIN32] SOURCES ... [LIBS ...])
#       A Windows program (win only).
#   tessory_test(NAME SOURCES ... [LIBS ...] [INCLUDES ...] [WIN_ONLY] [HOST_ONLY] [LABELS ...]
#                [TIMEOUT s] [WINDOWS])
#       A GoogleTest executable, registered once with CTest (never once per case).
#       WINDOWS: it opens windows or dialogs; in `win` it runs under the window watchdog
#       (tests/gui/window_watchdog.h), which closes what a test leaves open and fails it;
#       it also gets tests/gui/window_pictures.h for saving what it drew.
#   tessory_gui_test(NAME SCRIPT file.py [ARGS ...] [ENV VAR=value ...] [TIMEOUT s])
#       A window test driven through tests/gui/harness.py under Xvfb (win only).
#   tessory_fuzz(NAME SOURCES ... [LIBS ...] [CORPUS dir] [SECONDS n])
#       In `fuzz`: a libFuzzer target run for SECONDS (default 30) in CTest.
#       In `host`: the same entry point replayed over CORPUS by a plain driver.

# Test scripts use Debian's Python, which has Debian's modules (python3-pefile and the like).
set(TESSORY_PYTHON /usr/bin/python3)
set(Python3_EXECUTABLE ${TESSORY_PYTHON} CACHE FILEPATH "Debian's Python" FORCE)

set(TESSORY_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(TESSORY_ROOT ${TESSORY_ROOT} ABSOLUTE)
# Our Python code is one package tree on one path, the source root: a script imports
# `resources.strings.strings_data` or `tests.gui.harness`, never a folder of its own
# (-P keeps the script's folder off the path, so a sibling import cannot slip in).
# Commands run generators and test scripts through this.
set(TESSORY_PYTHON_RUN ${CMAKE_COMMAND} -E env PYTHONPATH=${TESSORY_ROOT} ${TESSORY_PYTHON} -P)

if(TESSORY_BUILD STREQUAL "win")
  set(TESSORY_WIN ON)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  # libgcc, libstdc++ and winpthread linked in, so every binary stands alone.
  add_link_options(-static -static-libgcc -static-libstdc++)
else()
  set(TESSORY_WIN OFF)
  add_compile_options(-m32 -Wall -Wextra -Wno-unused-parameter)
  add_link_options(-m32)
  if(TESSORY_BUILD STREQUAL "host")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  elseif(TESSORY_BUILD STREQUAL "fuzz")
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  elseif(TESSORY_BUILD STREQUAL "bench")
    add_compile_options(-O2)
  endif()
endif()

function(tessory_module name)
  cmake_parse_arguments(A "" "OUTPUT_NAME;DEF" "SOURCES;WIN_SOURCES;HOST_SOURCES;LIBS;WIN_LIBS;INCLUDES" ${ARGN})
  if(TESSORY_WIN)
    add_library(${name} SHARED ${A_SOURCES} ${A_WIN_SOURCES} ${A_DEF})
    set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
    # Export only our own symbols: the statically linked runtime (libgcc, libstdc++)
    # stays private to each DLL, or programs linking it would see it twice.
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
    target_link_libraries(${name} PUBLIC ${A_LIBS} ${A_WIN_LIBS})
  else()
    add_library(${name} STATIC ${A_SOURCES} ${A_HOST_SOURCES})
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDES})
endfunction()

function(tessory_program name)
  cmake_parse_arguments(A "WIN32" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TESSORY_WIN)
    return()
  endif()
  if(A_WIN32)
    add_executable(${name} WIN32 ${A_SOURCES})
  else()
    add_executable(${name} ${A_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

function(tessory_test name)
  cmake_parse_arguments(A "WIN_ONLY;HOST_ONLY;WINDOWS" "TIMEOUT" "SOURCES;LIBS;LABELS;INCLUDES" ${ARGN})
  if(TESSORY_BUILD STREQUAL "fuzz" OR TESSORY_BUILD STREQUAL "bench")
    return()
  endif()
  if((A_WIN_ONLY AND NOT TESSORY_WIN) OR (A_HOST_ONLY AND TESSORY_WIN))
    return()
  endif()
  if(A_WINDOWS AND TESSORY_WIN)
    # Its own main, which installs the watchdog; gtest_main's is then never linked.
    list(APPEND A_SOURCES ${TESSORY_ROOT}/tests/gui/window_test_main.cpp
                          ${TESSORY_ROOT}/tests/gui/window_watchdog.cpp
                          ${TESSORY_ROOT}/tests/gui/window_pictures.cpp)
    list(APPEND A_INCLUDES ${TESSORY_ROOT}/tests/gui)
    list(APPEND A_LIBS user32 gdi32)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} gmock gtest_main)
  if(A_INCLUDES)
    target_include_directories(${name} PRIVATE ${A_INCLUDES})
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
                       ENVIRONMENT "TESSORY_BUILD_DIR=${CMAKE_BINARY_DIR};TESSORY_SOURCE_DIR=${TESSORY_ROOT}")
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
endfunction()

function(tessory_fuzz name)
  cmake_parse_arguments(A "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SECONDS)
    set(A_SECONDS 30)
  endif()
  if(TESSORY_BUILD STREQUAL "fuzz")
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(corpus_dir ${CMAKE_BINARY_DIR}/corpus/${name})
    set(args -max_total_time=${A_SECONDS} -timeout=10 -rss_limit_mb=1024 -print_final_stats=1)
    if(A_CORPUS)
      set(args ${args} ${corpus_dir} ${CMAKE_CURRENT_SOURCE_DIR}/${A_CORPUS})
    else()
      set(args ${args} ${corpus_dir})
    endif()
    add_test(NAME ${name} COMMAND sh -c "mkdir -p '${corpus_dir}' && exec \"$0\" \"$@\"" $<TARGET_FILE:${name}> ${args})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS fuzz)
  elseif(TESSORY_BUILD STREQUAL "host")
    add_executable(${name}_replay ${A_SOURCES} ${TESSORY_ROOT}/tests/fuzz_replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${A_LIBS})
    if(A_CORPUS)
      add_test(NAME ${name}_replay COMMAND ${name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/${A_CORPUS})
    else()
      add_test(NAME ${name}_replay COMMAND ${name}_replay)
    endif()
  endif()
endfunction()

# A window test driven from outside through tests/gui/harness.py (win only). Each window
# test takes one of the window slots of gui-slots.json (made below): a slot is a Wine prefix
# of its own, so tests in different slots run side by side, each on its own display. A test
# that prints (PRINTS) holds the printer alone: tests find their jobs among the PDF printer's
# files by what is new.
function(tessory_gui_test name)
  cmake_parse_arguments(A "PRINTS" "SCRIPT;TIMEOUT" "ARGS;ENV" ${ARGN})
  if(NOT TESSORY_WIN)
    return()
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${TESSORY_PYTHON_RUN} ${A_SCRIPT} ${A_ARGS}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(env "TESSORY_BUILD_DIR=${CMAKE_BINARY_DIR}" "TESSORY_SOURCE_DIR=${TESSORY_ROOT}" ${A_ENV})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS gui
    RESOURCE_GROUPS "gui:1" ENVIRONMENT "${env}")
  if(A_PRINTS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK pdf_printer)
  endif()
endfunction()

# The window slots the win test preset hands out: a quarter of the cores, one to four.
if(TESSORY_WIN)
  cmake_host_system_information(RESULT _cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR _slots "${_cores} / 4")
  if(_slots LESS 1)
    set(_slots 1)
  elseif(_slots GREATER 4)
    set(_slots 4)
  endif()
  set(_ids "")
  foreach(_i RANGE 1 ${_slots})
    list(APPEND _ids "{\"id\": \"${_i}\", \"slots\": 1}")
  endforeach()
  list(JOIN _ids ", " _ids)
  file(WRITE ${CMAKE_BINARY_DIR}/gui-slots.json
    "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"gui\": [${_ids}]}]}\n")
endif()
