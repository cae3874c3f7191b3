# Every target of ours builds with the same warning set; CI turns them into errors.
function(tankarena_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(TANKARENA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Adds every listed sub-folder that has a CMakeLists.txt, so that modules can land one at a time.
macro(tankarena_add_modules)
  foreach(module ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${module}/CMakeLists.txt")
      add_subdirectory(${module})
    endif()
  endforeach()
endmacro()
