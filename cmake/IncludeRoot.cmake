# quillmoor_include_root(<target> <folder>...): gives <target> an include root of its own in the
# build tree, holding only links to the named source folders (paths from the project's root).
# Code of the target, and of what links it, includes "<folder name>/<header>"; a folder that
# the target does not link is not there to include, so an upward include fails to compile.
function(quillmoor_include_root target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    get_filename_component(name ${folder} NAME)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
