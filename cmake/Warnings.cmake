# Warning and sanitizer flags shared by every target (through sundral_options).
function(sundral_apply_warnings target)
  target_compile_options(${target} INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
                                             -Wnon-virtual-dtor -Wno-missing-field-initializers)
  if(SUNDRAL_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
  if(SUNDRAL_SANITIZE)
    target_compile_options(${target} INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=all)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
    # GCC 12 with ASan and any optimisation (the -O1 tree of make test-asan) warns that the
    # std::function inside <regex>'s automaton "may be used uninitialized", in the library's own
    # code, wherever a file uses std::regex; the plain build keeps the warning as an error.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} INTERFACE -Wno-maybe-uninitialized)
    endif()
  endif()
  if(SUNDRAL_TSAN)
    target_compile_options(${target} INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} INTERFACE -fsanitize=thread)
  endif()
endfunction()
