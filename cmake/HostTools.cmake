# The tools that make sources during the build (quillmoor-art converts the art, quillmoor-font the
# console font, quillmoor-content-check checks the page table) must run on the machine doing the
# building, whatever the build is for. A cross build (the web page) therefore builds them natively
# first: this same tree, configured for the build machine in host/ under the build folder, with
# only those three targets built. The imported targets below stand for them, so the rest of the
# tree names the tools as a native build does.
include(ExternalProject)

set(QUILLMOOR_HOST_CXX g++ CACHE STRING "The compiler of the tools that run during the build")
set(host_dir ${PROJECT_BINARY_DIR}/host)
set(host_tools quillmoor-art quillmoor-font quillmoor-content-check)
set(host_paths ${host_dir}/src/frontend/art/quillmoor-art ${host_dir}/tools/quillmoor-font
               ${host_dir}/tools/quillmoor-content-check)

set(host_args -DCMAKE_CXX_COMPILER=${QUILLMOOR_HOST_CXX} -DCMAKE_BUILD_TYPE=Release
              -DQUILLMOOR_WERROR=${QUILLMOOR_WERROR} -DQUILLMOOR_TESTS=OFF -DQUILLMOOR_BENCH=OFF)
foreach(setting QUILLMOOR_CONTENT_DIR QUILLMOOR_CONSOLE_FONT)
  if(DEFINED ${setting})
    list(APPEND host_args -D${setting}=${${setting}})
  endif()
endforeach()
# Under make the tools build within the outer build's job slots ($(MAKE) shares its jobserver).
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(host_build $(MAKE) ${host_tools})
else()
  set(host_build ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${host_tools})
endif()

ExternalProject_Add(quillmoor_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  CMAKE_ARGS ${host_args}
  BUILD_COMMAND ${host_build}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_paths}
  INSTALL_COMMAND "")

foreach(tool path IN ZIP_LISTS host_tools host_paths)
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${path})
  add_dependencies(${tool} quillmoor_host_tools)
endforeach()
