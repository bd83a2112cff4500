# tovix_layer(NAME [FOLDER folder] [INCLUDE_ROOT folder] [USES layers...] [PRIVATE libraries...])
#
# One static library from all sources below a folder (by default the current one). Its headers are named from
# INCLUDE_ROOT (by default the project's root); what it links privately does not show through to its users.
function(tovix_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;INCLUDE_ROOT" "USES;PRIVATE")
    if(NOT arg_INCLUDE_ROOT)
        set(arg_INCLUDE_ROOT ${PROJECT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${arg_FOLDER}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${arg_INCLUDE_ROOT})
    target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
endfunction()
