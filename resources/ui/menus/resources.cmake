# Toolbox-layer menus (MENU_STR_/MAC_MENU binaries from menu_table.py) and the
# accelerator tables (from accelerators.txt); gen_menus.py --list names its outputs.
set(menus_dir ${CMAKE_CURRENT_LIST_DIR})
set(menus_inputs ${menus_dir}/menu_table.py ${menus_dir}/accelerators.txt
                 ${menus_dir}/accelerators.py ${menus_dir}/gen_menus.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${menus_inputs})
tessory_rc_outputs(menus_outputs ${menus_dir}/gen_menus.py ${TESSORY_RC_GEN_DIR})
tessory_rc_generated(
  OUTPUT ${menus_outputs}
  COMMAND ${TESSORY_PYTHON_RUN} ${menus_dir}/gen_menus.py ${TESSORY_RC_GEN_DIR}
  DEPENDS ${menus_inputs})

if(EXISTS ${menus_dir}/tests/CMakeLists.txt)
  add_subdirectory(${menus_dir}/tests ${CMAKE_CURRENT_BINARY_DIR}/menus_tests)
endif()
