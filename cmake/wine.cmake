# Tests of the Windows build run under Wine: a prefix inside the build tree, quiet, with no
# installer asked for, and one wineserver kept up for the whole run.
set(ORB_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# No menu entries or file types either: those would go into the home folder.
set(ORB_WINE_ENVIRONMENT "WINEPREFIX=${ORB_WINE_PREFIX}" "WINEDEBUG=-all"
                         "WINEDLLOVERRIDES=mscoree,mshtml=\;winemenubuilder.exe=d")

add_test(NAME wine_start COMMAND sh ${PROJECT_SOURCE_DIR}/tests/wine/start.sh)
add_test(NAME wine_stop COMMAND sh ${PROJECT_SOURCE_DIR}/tests/wine/stop.sh)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${ORB_WINE_ENVIRONMENT}")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${ORB_WINE_ENVIRONMENT}")

# Makes a test of the Windows build run inside the Wine fixture.
function(orb_wine_test name)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine
                                            ENVIRONMENT "${ORB_WINE_ENVIRONMENT}")
endfunction()
