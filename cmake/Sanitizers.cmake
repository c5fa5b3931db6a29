if(TUNEVANE_SANITIZE AND TUNEVANE_TSAN)
  message(FATAL_ERROR "TUNEVANE_SANITIZE and TUNEVANE_TSAN exclude each other: use one build folder each")
endif()
if(TUNEVANE_SANITIZE)
  # GCC leaves float-cast-overflow out of "undefined": a double too large for
  # the whole number it is cast to (a damaged file's claimed length) would
  # pass unseen.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
if(TUNEVANE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
