# The layers as the compiler sees them. Every library of a layer is built
# with an include path that holds only the folders its layer may include
# (CONVENTIONS.md): a view in the build folder with one link per folder. An
# include that runs up the layers then names a file that is not there, and
# the build stops at that line. Hosts, tests, benchmarks, fuzz targets, the
# board and the tools see the whole source tree.
#
#   zorva_layer_view(LAYER FOLDER...)   the view: sets zorva_view_<LAYER>
#   zorva_add_layer(LAYER FOLDER...)    add_subdirectory(LAYER) built against
#                                       a view of LAYER and FOLDER...
function(zorva_layer_view layer)
  set(view ${PROJECT_BINARY_DIR}/layer-views/${layer})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(folder ${layer} ${ARGN})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  set(zorva_view_${layer} ${view} PARENT_SCOPE)
endfunction()

macro(zorva_add_layer layer)
  zorva_layer_view(${layer} ${ARGN})
  set_property(DIRECTORY PROPERTY INCLUDE_DIRECTORIES ${zorva_view_${layer}})
  add_subdirectory(${layer})
  set_property(DIRECTORY PROPERTY INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR})
endmacro()
