# Cheaper builds for machines that build everything from nothing, as CI does.
# Neither changes what the code does.

# Line tables are all a sanitizer report or a crash needs to name file:line
# (inlined frames included); the descriptions of types and variables a
# debugger wants make up most of the debug information, and of the time spent
# writing and linking it.
if(TUNEVANE_LINE_TABLES)
  add_compile_options(-g1)
endif()

# lld links the test executables several times faster than the default linker.
if(TUNEVANE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
