# Tests of the Windows build run under Wine, set up as scripts/wine.sh sets it up: a prefix
# inside the build tree, and one wineserver kept up for the whole run.
set(ORB_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
execute_process(
    COMMAND sh -c ". \"$0\" && orb_wine_environment \"$1\" && orb_wine_print_environment"
            ${PROJECT_SOURCE_DIR}/scripts/wine.sh ${ORB_WINE_PREFIX}
    OUTPUT_VARIABLE ORB_WINE_ENVIRONMENT OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# One VARIABLE=value a line becomes a list; a semicolon inside a value stays in it.
string(REPLACE ";" "\\;" ORB_WINE_ENVIRONMENT "${ORB_WINE_ENVIRONMENT}")
string(REPLACE "\n" ";" ORB_WINE_ENVIRONMENT "${ORB_WINE_ENVIRONMENT}")

add_test(NAME wine_start COMMAND sh ${PROJECT_SOURCE_DIR}/tests/wine/start.sh ${PROJECT_SOURCE_DIR})
add_test(NAME wine_stop COMMAND sh ${PROJECT_SOURCE_DIR}/tests/wine/stop.sh)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${ORB_WINE_ENVIRONMENT}")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${ORB_WINE_ENVIRONMENT}")

# Makes a test of the Windows build run inside the Wine fixture.
function(orb_wine_test name)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine
                                            ENVIRONMENT "${ORB_WINE_ENVIRONMENT}")
endfunction()
