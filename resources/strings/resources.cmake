# String lists (STR_) and the string table, generated from the readable tables
# lists.txt and stringtable.txt into ${TESSORY_RC_GEN_DIR}.
set(strings_dir ${CMAKE_CURRENT_LIST_DIR})
set(strings_tables ${strings_dir}/lists.txt ${strings_dir}/stringtable.txt)
set(strings_tools ${strings_dir}/gen_strings.py ${strings_dir}/strings_data.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${strings_dir}/lists.txt)

# One binary file per list; the ids are read here so that each is a declared output.
file(STRINGS ${strings_dir}/lists.txt strings_headers REGEX "^list [0-9]+ ")
set(strings_outputs ${TESSORY_RC_GEN_DIR}/strings_gen.rc)
foreach(header ${strings_headers})
  string(REGEX MATCH "^list ([0-9]+) " _ "${header}")
  list(APPEND strings_outputs ${TESSORY_RC_GEN_DIR}/str_${CMAKE_MATCH_1}.bin)
endforeach()

tessory_rc_generated(
  OUTPUT ${strings_outputs}
  COMMAND ${TESSORY_PYTHON} ${strings_dir}/gen_strings.py rc ${TESSORY_RC_GEN_DIR}
  DEPENDS ${strings_tables} ${strings_tools})

# The same texts as a C++ table for the tests (not part of the library).
set(TESSORY_STRINGS_EXPECTED ${TESSORY_RC_GEN_DIR}/strings_expected.h)
add_custom_command(OUTPUT ${TESSORY_STRINGS_EXPECTED}
  COMMAND ${TESSORY_PYTHON} ${strings_dir}/gen_strings.py expected ${TESSORY_STRINGS_EXPECTED}
  DEPENDS ${strings_tables} ${strings_tools}
  VERBATIM)
add_custom_target(ztrsrc_strings_expected DEPENDS ${TESSORY_STRINGS_EXPECTED})
