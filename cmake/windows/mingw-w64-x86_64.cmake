# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The -posix compilers give std::thread and
# std::mutex; libgcc, libstdc++ and winpthread are linked statically so that the plug-in, the Standalone
# and the tools need nothing beside the system's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PLINTH_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PLINTH_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLINTH_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PLINTH_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${PLINTH_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PLINTH_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot and from the prefix the Windows build fills with the
# libraries it builds itself (PLINTH_WINDOWS_PREFIX); programs (juceaide, the shell) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PLINTH_MINGW_TRIPLE} ${PLINTH_WINDOWS_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLINTH_WINDOWS_PREFIX PLINTH_WINE_WRAPPER)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

# Test programs run under Wine, through the wrapper that keeps Wine's prefix inside the build folder.
if(DEFINED PLINTH_WINE_WRAPPER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLINTH_WINE_WRAPPER})
endif()
