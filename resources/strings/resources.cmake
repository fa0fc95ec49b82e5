# String lists (STR_) and the string table, generated from the readable tables
# lists.txt and stringtable.txt into ${TESSORY_RC_GEN_DIR}.
set(strings_dir ${CMAKE_CURRENT_LIST_DIR})
set(strings_tables ${strings_dir}/lists.txt ${strings_dir}/stringtable.txt)
set(strings_tools ${strings_dir}/gen_strings.py ${strings_dir}/strings_data.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${strings_dir}/lists.txt
             ${strings_tools})

# One binary file per list, each a declared output: the generator names them.
tessory_rc_outputs(strings_outputs ${strings_dir}/gen_strings.py ${TESSORY_RC_GEN_DIR})

tessory_rc_generated(
  OUTPUT ${strings_outputs}
  COMMAND ${TESSORY_PYTHON_RUN} ${strings_dir}/gen_strings.py rc ${TESSORY_RC_GEN_DIR}
  DEPENDS ${strings_tables} ${strings_tools})

# The same texts as a C++ table for the tests (not part of the library).
set(TESSORY_STRINGS_EXPECTED ${TESSORY_RC_GEN_DIR}/strings_expected.h)
add_custom_command(OUTPUT ${TESSORY_STRINGS_EXPECTED}
  COMMAND ${TESSORY_PYTHON_RUN} ${strings_dir}/gen_strings.py expected ${TESSORY_STRINGS_EXPECTED}
  DEPENDS ${strings_tables} ${strings_tools}
  VERBATIM)
add_custom_target(ztrsrc_strings_expected DEPENDS ${TESSORY_STRINGS_EXPECTED})
