# Warning and sanitizer flags for every target of the project.
add_compile_options(-Wall -Wextra)
if(KELVARA_WERROR)
  add_compile_options(-Werror)
endif()
add_compile_definitions(QT_NO_CAST_FROM_BYTEARRAY QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
                        QT_DISABLE_DEPRECATED_BEFORE=0x050F00)

# gold (part of binutils) links the hundred test programs in a fraction of the default
# linker's time. Not for clang's fuzz tree: gold warns about every symbol of its runtime.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=gold KELVARA_HAVE_GOLD)
  if(KELVARA_HAVE_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
endif()

if(KELVARA_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
  # The sanitizer tree is for running the tests: no optimisation and line tables only keep
  # its build short on small CI machines (-O1 cost a third more compile time of the libraries
  # to save an eighth of the tests' processor time), and reports still name file and line.
  add_compile_options(-O0 -g1)
endif()

if(KELVARA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()
