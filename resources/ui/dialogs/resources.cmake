# Dialog templates: laid out and written as binary templates by gen_dialogs.py from
# the readable table dialog_table.py.
set(dialogs_dir ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dialogs_dir}/dialog_table.py)
file(STRINGS ${dialogs_dir}/dialog_table.py dialogs_heads REGEX "^    dlg\\(")
set(dialogs_outputs ${TESSORY_RC_GEN_DIR}/dialogs_gen.rc)
foreach(head ${dialogs_heads})
  string(REGEX MATCH "dlg\\(\"?([A-Za-z0-9_]+)\"?," _ "${head}")
  list(APPEND dialogs_outputs ${TESSORY_RC_GEN_DIR}/dialog_${CMAKE_MATCH_1}.bin)
endforeach()
tessory_rc_generated(
  OUTPUT ${dialogs_outputs}
  COMMAND ${TESSORY_PYTHON} ${dialogs_dir}/gen_dialogs.py ${TESSORY_RC_GEN_DIR}
  DEPENDS ${dialogs_dir}/dialog_table.py ${dialogs_dir}/dialog_items.py ${dialogs_dir}/gen_dialogs.py)

if(EXISTS ${dialogs_dir}/tests/CMakeLists.txt)
  add_subdirectory(${dialogs_dir}/tests ${CMAKE_CURRENT_BINARY_DIR}/dialogs_tests)
endif()
