# Dialog templates: laid out and written as binary templates by gen_dialogs.py from
# the readable table dialog_table.py; gen_dialogs.py --list names its outputs.
set(dialogs_dir ${CMAKE_CURRENT_LIST_DIR})
set(dialogs_inputs ${dialogs_dir}/dialog_table.py ${dialogs_dir}/dialog_items.py
                   ${dialogs_dir}/gen_dialogs.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dialogs_inputs})
tessory_rc_outputs(dialogs_outputs ${dialogs_dir}/gen_dialogs.py ${TESSORY_RC_GEN_DIR})
tessory_rc_generated(
  OUTPUT ${dialogs_outputs}
  COMMAND ${TESSORY_PYTHON_RUN} ${dialogs_dir}/gen_dialogs.py ${TESSORY_RC_GEN_DIR}
  DEPENDS ${dialogs_inputs})

if(EXISTS ${dialogs_dir}/tests/CMakeLists.txt)
  add_subdirectory(${dialogs_dir}/tests ${CMAKE_CURRENT_BINARY_DIR}/dialogs_tests)
endif()
