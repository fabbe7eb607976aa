# The plug-in: one object library that both the module and the unit tests link, so the
# tests exercise the very objects that ship.
set(ORB_PLUGIN_SOURCES
    shell/entry_points.cpp
    shell/host_services.cpp
    shell/window_data.cpp
    shell/plugin_state.cpp
    raster/colour.cpp
    raster/clear_frame.cpp
    raster/draw_line.cpp
    raster/fonts.cpp
    window/window_control.cpp
    display/draw_hook.cpp
    display/reticle.cpp
    instruments/instrument_model.cpp
    instruments/clipper.cpp
    instruments/diagnostic_line.cpp
    instruments/fixed_two_places.cpp
    instruments/horizon.cpp
    instruments/horizon_and_marker.cpp
    instruments/pitch_scale.cpp
    instruments/tapes.cpp
    instruments/scales.cpp)

set(ORB_PLUGIN_LEAN_OPTIONS -fno-exceptions -fno-rtti -fno-threadsafe-statics -ffunction-sections
                            -fno-asynchronous-unwind-tables)

add_library(orb_plugin_objects OBJECT ${ORB_PLUGIN_SOURCES})
target_include_directories(orb_plugin_objects PUBLIC ${PROJECT_SOURCE_DIR})
orb_strict_warnings(orb_plugin_objects)
set_target_properties(orb_plugin_objects PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                    VISIBILITY_INLINES_HIDDEN ON)
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Without unique symbols the module really unloads, and each load starts afresh. Clang
    # makes no unique symbols.
    target_compile_options(orb_plugin_objects PRIVATE -fno-gnu-unique)
endif()

if(ORB_FUZZ)
    # The line walk compares its position with the frame's edges at every pixel: traced,
    # those comparisons cost a callback a pixel and give the fuzzer nothing to solve, while
    # the walk's edges are still counted as coverage.
    set_source_files_properties(raster/draw_line.cpp TARGET_DIRECTORY orb_plugin_objects
                                PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
endif()

add_library(orb_plugin MODULE $<TARGET_OBJECTS:orb_plugin_objects>)
set_target_properties(orb_plugin PROPERTIES OUTPUT_NAME "ORB-1.0" PREFIX "")
if(WIN32)
    set_target_properties(orb_plugin PROPERTIES SUFFIX ".dll")
    # Nothing of the compiler's run-time is left for Windows to find.
    target_link_options(orb_plugin PRIVATE -static-libgcc -static-libstdc++)
    # Only what the plug-in uses: its own operator new, no exceptions or type information
    # (nothing throws or asks a type), statics without the locks of the thread library (the
    # host calls one at a time), and every function and datum in a section of its own, so
    # that the linker drops what nothing reaches. Together they leave a DLL a tenth of the
    # size, which asks Windows for nothing that its oldest supported versions lack.
    target_sources(orb_plugin PRIVATE shell/heap.cpp)
    orb_strict_warnings(orb_plugin)
    target_compile_options(orb_plugin_objects PRIVATE ${ORB_PLUGIN_LEAN_OPTIONS})
    target_compile_options(orb_plugin PRIVATE ${ORB_PLUGIN_LEAN_OPTIONS})
    target_link_options(orb_plugin PRIVATE -Wl,--gc-sections)
    # Where the DLL's bytes come from: bench/dll_size_by_origin.py sums the map by origin.
    target_link_options(orb_plugin PRIVATE -Wl,-Map=$<TARGET_FILE:orb_plugin>.map)
    # The same source gives the same DLL, byte for byte, wherever it is built: no link time
    # in its headers and no folder of the build machine in what the compiler writes. The
    # compiler's working folder, the build folder itself, is written under one name whatever
    # the build folder is called, so that every preset's DLL is the same: the name that the
    # win32 preset's folder has always been written as.
    target_link_options(orb_plugin PRIVATE -Wl,--no-insert-timestamp)
    foreach(target orb_plugin_objects orb_plugin)
        target_compile_options(${target} PRIVATE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                                                 -ffile-prefix-map=${PROJECT_BINARY_DIR}=build/win32
                                                 -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
    endforeach()
    # The DLL a user copies carries no debug sections or symbols; they go to a file beside
    # it, which the DLL names, with its checksum, so that a debugger finds them. Writing a PE
    # file, objcopy puts the time of its run into the headers unless it is given a date: in
    # the debug file that would change the checksum the DLL carries.
    add_custom_command(
        TARGET orb_plugin POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY} --only-keep-debug
                $<TARGET_FILE:orb_plugin> $<TARGET_FILE:orb_plugin>.debug
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY} --strip-all
                --add-gnu-debuglink=$<TARGET_FILE_NAME:orb_plugin>.debug $<TARGET_FILE:orb_plugin>
        WORKING_DIRECTORY $<TARGET_FILE_DIR:orb_plugin>
        VERBATIM)
else()
    target_link_options(orb_plugin PRIVATE -Wl,--no-undefined)
endif()
