# The demo database of the example reports, built from its seeded generator
# so that it is never stale. It is written beside the templates
# (examples/sestavy/demo.sqlite, ignored by git), where the templates find it
# both when run from the source tree and once the folder is copied beside the
# programs. Several build folders may run this at once: the generator writes
# the same bytes and renames a finished file into place.
include_guard(GLOBAL)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(SESTAVA_DEMO_DB ${PROJECT_SOURCE_DIR}/examples/sestavy/demo.sqlite)

add_custom_command(
  OUTPUT ${SESTAVA_DEMO_DB}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/examples/sestavy/make_demo_db.py ${SESTAVA_DEMO_DB}
  DEPENDS ${PROJECT_SOURCE_DIR}/examples/sestavy/make_demo_db.py
  COMMENT "Demo database of the example reports"
  VERBATIM)
add_custom_target(sestava_demo_db ALL DEPENDS ${SESTAVA_DEMO_DB})
