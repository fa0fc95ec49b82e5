# Configuration and data resources, cursors and images: generated from the readable
# tables and drawings of this folder into ${TESSORY_RC_GEN_DIR}, named by data.rc.
set(_data_dir ${CMAKE_CURRENT_LIST_DIR})
file(GLOB _data_tables CONFIGURE_DEPENDS ${_data_dir}/tables/*.txt)

tessory_rc_outputs(_data_files ${_data_dir}/tools/gen_data.py)
tessory_rc_outputs(_art_files ${_data_dir}/tools/gen_art.py)
list(TRANSFORM _data_files PREPEND ${TESSORY_RC_GEN_DIR}/)
list(TRANSFORM _art_files PREPEND ${TESSORY_RC_GEN_DIR}/)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_data_dir}/tools/gen_data.py ${_data_dir}/tools/gen_art.py ${_data_tables})

tessory_rc_generated(
  OUTPUT ${_data_files}
  COMMAND ${TESSORY_PYTHON_RUN} ${_data_dir}/tools/gen_data.py ${_data_dir}/tables ${TESSORY_RC_GEN_DIR}
  DEPENDS ${_data_dir}/tools/gen_data.py ${_data_tables})
tessory_rc_generated(
  OUTPUT ${_art_files}
  COMMAND ${TESSORY_PYTHON_RUN} ${_data_dir}/tools/gen_art.py ${TESSORY_RC_GEN_DIR}
  DEPENDS ${_data_dir}/tools/gen_art.py ${_data_dir}/tools/raster.py)

if(EXISTS ${_data_dir}/tests/CMakeLists.txt)
  add_subdirectory(${_data_dir}/tests ${CMAKE_CURRENT_BINARY_DIR}/ui_data_tests)
endif()
